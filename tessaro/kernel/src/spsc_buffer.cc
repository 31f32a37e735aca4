#include "hx_atomic.h"
#include "hx_memory.h"
#include "hx_spsc.h"

// The state byte packs the write-slot bit, a count of calls in progress (in steps of 2) and
// one unread flag per slot. Slots swap roles only while no call is in progress, so the writer
// and the reader never touch the same slot at once.
namespace {

constexpr uint8_t kWriteSlotBit = 1;
constexpr uint8_t kInProgressMask = 6;
constexpr uint8_t kCallStep = 2;

uint8_t unread_flag(uint8_t slot) { return static_cast<uint8_t>(1u << (3 + slot)); }

unsigned char* slot_bytes(_HXSpscBuffer* buffer, uint8_t slot) {
  return buffer->slots + slot * buffer->message_size;
}

uint8_t fetch_add(uint8_t* state, uint8_t delta) {
  uint8_t before;
  hx_atomic_fetch_add_impl_8(state, &before, &delta);
  return before;
}

uint8_t fetch_sub(uint8_t* state, uint8_t delta) {
  uint8_t before;
  hx_atomic_fetch_sub_impl_8(state, &before, &delta);
  return before;
}

}  // namespace

_HXSpscBuffer* hx_spsc_buffer_create(size_t message_size) {
  auto* buffer = static_cast<_HXSpscBuffer*>(hx_malloc(sizeof(_HXSpscBuffer)));
  buffer->message_size = message_size;
  buffer->slots = static_cast<unsigned char*>(hx_malloc(2 * message_size));
  buffer->state = 0;
  return buffer;
}

void hx_spsc_buffer_destroy(_HXSpscBuffer* buffer) {
  if (buffer == nullptr) return;
  hx_free(buffer->slots);
  hx_free(buffer);
}

void hx_spsc_buffer_write(_HXSpscBuffer* buffer, const void* source) {
  const uint8_t entered = fetch_add(&buffer->state, kCallStep);
  const uint8_t write_slot = entered & kWriteSlotBit;
  hx_memcpy(slot_bytes(buffer, write_slot), source, buffer->message_size);

  const uint8_t flag = unread_flag(write_slot);
  const uint8_t publish = (entered & flag) != 0 ? 0 : flag;
  uint8_t left = static_cast<uint8_t>(
      fetch_add(&buffer->state, static_cast<uint8_t>(publish - kCallStep)) + publish - kCallStep);
  if ((left & kInProgressMask) != 0) return;
  // Hand the new message to the reader; the former read slot's unread message is superseded.
  const uint8_t next_write_slot = static_cast<uint8_t>((left & kWriteSlotBit) ^ kWriteSlotBit);
  const uint8_t swapped =
      static_cast<uint8_t>((left ^ kWriteSlotBit) & ~unread_flag(next_write_slot));
  hx_atomic_compare_exchange_impl_8(&buffer->state, &left, &swapped);
}

bool hx_spsc_buffer_read(_HXSpscBuffer* buffer, void* destination) {
  uint8_t state;
  hx_atomic_load_impl_8(&buffer->state, &state);
  if ((state & unread_flag((state & kWriteSlotBit) ^ kWriteSlotBit)) == 0) return false;

  const uint8_t entered = fetch_add(&buffer->state, kCallStep);
  const uint8_t read_slot = (entered & kWriteSlotBit) ^ kWriteSlotBit;
  hx_memcpy(destination, slot_bytes(buffer, read_slot), buffer->message_size);

  const auto leave = static_cast<uint8_t>(unread_flag(read_slot) + kCallStep);
  uint8_t left = static_cast<uint8_t>(fetch_sub(&buffer->state, leave) - leave);
  if ((left & kInProgressMask) == 0) {
    const auto swapped = static_cast<uint8_t>(left ^ kWriteSlotBit);
    hx_atomic_compare_exchange_impl_8(&buffer->state, &left, &swapped);
  }
  return true;
}
