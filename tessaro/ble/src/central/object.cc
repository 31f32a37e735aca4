/*
 * Keeps the count of live objects and ends an object's life when its last strong reference goes.
 */
#include "central/object.h"

namespace tessaro::ble::central {
namespace {

std::atomic<size_t> live_objects{0};

}  // namespace

Object::Object() : control_(std::make_shared<Control>()) {
  control_->object = this;
  live_objects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() { live_objects.fetch_sub(1, std::memory_order_relaxed); }

void Object::Release() {
  std::unique_lock<std::mutex> lock(control_->mutex);
  if (references_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  control_->object = nullptr;
  // The object may own the last reference to the control block, so its mutex must be unlocked
  // before delete.
  lock.unlock();
  delete this;
}

size_t Object::LiveCount() { return live_objects.load(std::memory_order_relaxed); }

}  // namespace tessaro::ble::central
