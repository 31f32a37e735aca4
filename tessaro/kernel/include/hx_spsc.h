/* Lock-free containers for exactly one producer thread and one consumer thread.
 *
 * Each is a heap record from its create operation, freed by its destroy operation (null does
 * nothing; no thread may be inside another operation then). Push and write belong to the
 * producer, pop and read to the consumer, for the stacks too. No operation waits, locks or
 * reports errors; after creation only the linked queue and stack allocate, one node per push.
 * None of them frees what its items point to. */
#ifndef HX_SPSC_H
#define HX_SPSC_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "hx_export.h"
#include "hx_pointer_node.h"

HX_EXTERN_C_BEGIN

/* Latest-value double buffer: the reader gets the newest complete message, each at most once;
 * a message overwritten before it was read is dropped. */
typedef struct _HXSpscBuffer {
  size_t message_size;
  unsigned char* slots; /* slot 0, then slot 1, message_size bytes each */
  /* Bit 0: the write slot. Bits 1-2: calls in progress, in steps of 2. Bits 3 and 4: slot 0
   * or 1 holds a published message not read yet. */
  uint8_t state;
} _HXSpscBuffer;

/* Ring of capacity + 1 slots of element_size bytes (one always stays free). */
typedef struct _HXSpscFixedQueue {
  size_t element_size;
  size_t capacity;
  unsigned char* storage;
  size_t read_index;
  size_t write_index;
} _HXSpscFixedQueue;

/* Holds at most capacity - 1 elements; a capacity below 2 holds nothing. */
typedef struct _HXSpscFixedStack {
  size_t element_size;
  size_t capacity;
  unsigned char* storage;
  size_t top;
} _HXSpscFixedStack;

/* The tail is a spare node without an item; empty when head equals tail. */
typedef struct _HXSpscQueue {
  _HXPointerNode* head;
  _HXPointerNode* tail;
} _HXSpscQueue;

typedef struct _HXSpscStack {
  _HXPointerNode* top;
} _HXSpscStack;

HX_EXPORT _HXSpscBuffer* hx_spsc_buffer_create(size_t message_size);
HX_EXPORT void hx_spsc_buffer_destroy(_HXSpscBuffer* buffer);
/* Copies message_size bytes from source and publishes them as the newest message. */
HX_EXPORT void hx_spsc_buffer_write(_HXSpscBuffer* buffer, const void* source);
/* False, destination untouched, when nothing was published since the last successful read. */
HX_EXPORT bool hx_spsc_buffer_read(_HXSpscBuffer* buffer, void* destination);

HX_EXPORT _HXSpscFixedQueue* hx_spsc_fixed_queue_create(size_t element_size, size_t capacity);
HX_EXPORT void hx_spsc_fixed_queue_destroy(_HXSpscFixedQueue* queue);
/* False when capacity elements are stored. */
HX_EXPORT bool hx_spsc_fixed_queue_push(_HXSpscFixedQueue* queue, const void* source);
/* False when empty; otherwise copies the oldest element out and removes it. */
HX_EXPORT bool hx_spsc_fixed_queue_pop(_HXSpscFixedQueue* queue, void* destination);

HX_EXPORT _HXSpscFixedStack* hx_spsc_fixed_stack_create(size_t element_size, size_t capacity);
HX_EXPORT void hx_spsc_fixed_stack_destroy(_HXSpscFixedStack* stack);
/* False when capacity - 1 elements are stored (always, for a capacity below 2). */
HX_EXPORT bool hx_spsc_fixed_stack_push(_HXSpscFixedStack* stack, const void* source);
/* False when empty; otherwise copies the top element out and removes it. */
HX_EXPORT bool hx_spsc_fixed_stack_pop(_HXSpscFixedStack* stack, void* destination);

HX_EXPORT _HXSpscQueue* hx_spsc_queue_create(void);
HX_EXPORT void hx_spsc_queue_destroy(_HXSpscQueue* queue);
HX_EXPORT void hx_spsc_queue_push(_HXSpscQueue* queue, const void* item);
/* Oldest item, or null when empty (a pushed null looks the same). */
HX_EXPORT void* hx_spsc_queue_pop(_HXSpscQueue* queue);

HX_EXPORT _HXSpscStack* hx_spsc_stack_create(void);
HX_EXPORT void hx_spsc_stack_destroy(_HXSpscStack* stack);
HX_EXPORT void hx_spsc_stack_push(_HXSpscStack* stack, const void* item);
/* Newest item, or null when empty. */
HX_EXPORT void* hx_spsc_stack_pop(_HXSpscStack* stack);

HX_EXTERN_C_END

#endif
