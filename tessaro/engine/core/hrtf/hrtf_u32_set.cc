/*
 * Keeps a set of 32-bit values in a hash table with linear probing; a separate used_ array marks
 * occupied slots, so zero can be stored like any other value. Insert grows the table before
 * probing, which guarantees a free slot to end the probe. The capacity is zero or a power of two,
 * as masking the hash requires.
 */
#include "hrtf/hrtf_u32_set.h"

#include "hx_memory.h"

namespace tessaro::hrtf {
namespace {

uint32_t Hash(uint32_t value) {
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  return value ^ (value >> 16);
}

}  // namespace

U32Set::~U32Set() { Clear(); }

void U32Set::Clear() {
  hx_free(slots_);
  hx_free(used_);
  slots_ = nullptr;
  used_ = nullptr;
  capacity_ = count_ = 0;
}

bool U32Set::Grow() {
  const uint32_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
  // Doubling 2^31 wraps to 0, which is reported as a failure.
  if (capacity == 0) return false;
  uint32_t* slots = static_cast<uint32_t*>(hx_malloc(sizeof(uint32_t) * capacity));
  bool* used = static_cast<bool*>(hx_malloc(sizeof(bool) * capacity));
  if (!slots || !used) {
    hx_free(slots);
    hx_free(used);
    return false;
  }
  hx_memset(used, 0, sizeof(bool) * capacity);
  // A slot depends on the capacity, so each value must be placed anew.
  for (uint32_t i = 0; i < capacity_; ++i) {
    if (!used_[i]) continue;
    uint32_t slot = Hash(slots_[i]) & (capacity - 1);
    while (used[slot]) slot = (slot + 1) & (capacity - 1);
    used[slot] = true;
    slots[slot] = slots_[i];
  }
  hx_free(slots_);
  hx_free(used_);
  slots_ = slots;
  used_ = used;
  capacity_ = capacity;
  return true;
}

// With capacity 16, the ninth value triggers growth to 32, because 2 * 9 exceeds 16.
bool U32Set::Insert(uint32_t value, bool& added) {
  added = false;
  // Kept at most half full, so that probes stay short.
  if (2 * (count_ + 1) > capacity_ && !Grow()) return false;
  uint32_t slot = Hash(value) & (capacity_ - 1);
  while (used_[slot]) {
    if (slots_[slot] == value) return true;
    slot = (slot + 1) & (capacity_ - 1);
  }
  used_[slot] = true;
  slots_[slot] = value;
  ++count_;
  added = true;
  return true;
}

}  // namespace tessaro::hrtf
