/*
 * Bounded first-in first-out ring that copies fixed-size elements from one producer thread to one
 * consumer thread without blocking either. A push copies its element into the slot at the write
 * index and then stores the advanced index; a pop copies out of the slot at the read index and
 * only then stores that index onward, which hands the slot back. Both allocations happen at
 * creation, and a full or empty ring is reported by returning false.
 */
#include "hx_atomic.h"
#include "hx_memory.h"
#include "hx_spsc.h"

// capacity + 1 slots: one always stays free so that full and empty differ. Only the producer
// stores the write index and only the consumer the read index.
namespace {

size_t load_index(size_t* index) {
  size_t value;
  hx_atomic_load_impl_64(index, &value);
  return value;
}

void store_index(size_t* index, size_t value) { hx_atomic_store_impl_64(index, &value); }

unsigned char* slot(_HXSpscFixedQueue* queue, size_t index) {
  return queue->storage + index * queue->element_size;
}

}  // namespace

_HXSpscFixedQueue* hx_spsc_fixed_queue_create(size_t element_size, size_t capacity) {
  auto* queue = static_cast<_HXSpscFixedQueue*>(hx_malloc(sizeof(_HXSpscFixedQueue)));
  queue->element_size = element_size;
  queue->capacity = capacity;
  queue->storage = static_cast<unsigned char*>(hx_malloc((capacity + 1) * element_size));
  queue->read_index = 0;
  queue->write_index = 0;
  return queue;
}

void hx_spsc_fixed_queue_destroy(_HXSpscFixedQueue* queue) {
  if (queue == nullptr) return;
  hx_free(queue->storage);
  hx_free(queue);
}

bool hx_spsc_fixed_queue_push(_HXSpscFixedQueue* queue, const void* source) {
  const size_t slots = queue->capacity + 1;
  const size_t read = load_index(&queue->read_index);
  const size_t write = load_index(&queue->write_index);
  // With capacity 3 there are 4 slots: write index 3 wraps to 0, and if the read index is 0 the
  // queue is full.
  const size_t next = (write + 1) % slots;
  if (next == read) return false;
  hx_memcpy(slot(queue, write), source, queue->element_size);
  // Stored after the copy, because the consumer may read the slot as soon as it sees the new
  // index.
  store_index(&queue->write_index, next);
  return true;
}

bool hx_spsc_fixed_queue_pop(_HXSpscFixedQueue* queue, void* destination) {
  const size_t slots = queue->capacity + 1;
  const size_t read = load_index(&queue->read_index);
  const size_t write = load_index(&queue->write_index);
  if (write == read) return false;
  hx_memcpy(destination, slot(queue, read), queue->element_size);
  store_index(&queue->read_index, (read + 1) % slots);
  return true;
}
