// Reference-counted platform objects. An object's address is its handle: the bridge hands raw
// pointers to the plain objects and retains and releases them through Retain and Release.
// Delegates are held weakly; a weak reference yields a strong one only while the object lives.
#ifndef TESSARO_BLE_CENTRAL_OBJECT_H
#define TESSARO_BLE_CENTRAL_OBJECT_H

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

namespace tessaro::ble::central {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Only a holder of a strong reference may retain.
  void Retain() { references_.fetch_add(1, std::memory_order_relaxed); }
  // The last release destroys the object on the calling thread.
  void Release();

  // Objects alive in the process, for leak checks in tests.
  static size_t LiveCount();

 protected:
  Object();
  virtual ~Object();

 private:
  template <class T>
  friend class WeakRef;

  // Shared between the object and its weak references. Dropping the last strong reference and
  // promoting a weak one both happen under its mutex, so a dying object is never revived.
  struct Control {
    std::mutex mutex;
    Object* object = nullptr;
  };

  std::atomic<long> references_{1};
  std::shared_ptr<Control> control_;
};

// Strong reference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Retains object (may be null).
  explicit Ref(T* object) : object_(object) {
    if (object_ != nullptr) object_->Retain();
  }
  // Takes over the reference a new object starts with.
  static Ref Adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
  Ref& operator=(Ref other) {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_ != nullptr) object_->Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ref& other) const { return object_ == other.object_; }
  bool operator!=(const Ref& other) const { return object_ != other.object_; }

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

// Weak reference: does not keep the object alive and reads as null once it is gone.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  explicit WeakRef(T* object)
      : control_(object != nullptr ? static_cast<Object*>(object)->control_ : nullptr),
        object_(object) {}

  Ref<T> Lock() const {
    if (!control_) return nullptr;
    std::lock_guard<std::mutex> lock(control_->mutex);
    if (control_->object == nullptr) return nullptr;
    object_->Retain();
    return Ref<T>::Adopt(object_);
  }
  // Identity of the object referred to, alive or not; never dereference it.
  const void* address() const { return object_; }

 private:
  std::shared_ptr<Object::Control> control_;
  T* object_ = nullptr;
};

}  // namespace tessaro::ble::central

#endif
