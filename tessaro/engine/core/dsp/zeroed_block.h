// Owned blocks of zeroed elements from the engine's allocator (hx_malloc, freed with hx_free).
// An owner frees its block when it goes unless the block was handed on with Release, so that a
// set-up which fails half-way frees what it had built by itself and leaves its object as it was.
// Elements are trivial types (samples, pointers, indices). A request for no elements still gets
// a block and one that cannot be sized gets none, so a null block always means no memory.
#ifndef TESSARO_ENGINE_CORE_DSP_ZEROED_BLOCK_H_
#define TESSARO_ENGINE_CORE_DSP_ZEROED_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "hx_memory.h"

namespace tessaro {

// An int count as an element count: a negative one asks for none.
inline size_t ElementCount(int count) { return count > 0 ? static_cast<size_t>(count) : 0; }

// A raw zeroed block for an owner that keeps a plain pointer; null when memory runs out.
template <typename T>
T* AllocateZeroed(size_t count) {
  static_assert(std::is_trivial<T>::value, "zeroed blocks hold trivial elements");
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  const size_t bytes = sizeof(T) * (count > 0 ? count : 1);
  T* block = static_cast<T*>(hx_malloc(bytes));
  if (block != nullptr) hx_memset(block, 0, bytes);
  return block;
}

template <typename T>
class ZeroedBlock {
 public:
  ZeroedBlock() = default;
  explicit ZeroedBlock(size_t count) : data_(AllocateZeroed<T>(count)) {}
  ~ZeroedBlock() { hx_free(data_); }
  ZeroedBlock(ZeroedBlock&& other) noexcept : data_(other.Release()) {}
  ZeroedBlock& operator=(ZeroedBlock&& other) noexcept {
    if (this != &other) {
      hx_free(data_);
      data_ = other.Release();
    }
    return *this;
  }
  ZeroedBlock(const ZeroedBlock&) = delete;
  ZeroedBlock& operator=(const ZeroedBlock&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  T* get() const { return data_; }
  T& operator[](size_t index) const { return data_[index]; }
  // Hands the block to a new owner, which frees it with hx_free.
  T* Release() {
    T* block = data_;
    data_ = nullptr;
    return block;
  }

 private:
  T* data_ = nullptr;
};

// Channels of one zeroed block, channel c at c x capacity, with their table of pointers.
class ChannelBlock {
 public:
  ChannelBlock() = default;
  ChannelBlock(int channels, int capacity)
      : samples_(static_cast<size_t>(channels) * static_cast<size_t>(capacity)),
        table_(static_cast<size_t>(channels)) {
    if (!samples_ || !table_) {
      samples_ = ZeroedBlock<float>();
      table_ = ZeroedBlock<float*>();
      return;
    }
    for (int c = 0; c < channels; ++c)
      table_[c] = samples_.get() + static_cast<size_t>(c) * capacity;
  }

  explicit operator bool() const { return static_cast<bool>(table_); }
  float** get() const { return table_.get(); }
  float* operator[](int channel) const { return table_[channel]; }

 private:
  ZeroedBlock<float> samples_;
  ZeroedBlock<float*> table_;
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_ZEROED_BLOCK_H_
