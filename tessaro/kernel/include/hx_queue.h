/* Blocking first-in first-out queue of caller-owned pointers, for any number of pushing and
 * popping threads. A heap record from hx_queue_create, freed by hx_queue_destroy; it never frees
 * the items. */
#ifndef HX_QUEUE_H
#define HX_QUEUE_H

#include "hx_export.h"
#include "hx_pointer_node.h"
#include "hx_thread.h"

HX_EXTERN_C_BEGIN

/* The tail is always a spare node without an item; empty when head equals tail. */
typedef struct _HXQueue {
  _HXMutex mutex;
  _HXWaitCondition condition;
  _HXPointerNode* head;
  _HXPointerNode* tail;
} _HXQueue;

HX_EXPORT _HXQueue* hx_queue_create(void);
/* Null does nothing. No thread may be waiting in a pop. */
HX_EXPORT void hx_queue_destroy(_HXQueue* queue);
/* Wakes every waiting pop. */
HX_EXPORT void hx_queue_push(_HXQueue* queue, const void* item);
/* Waits while the queue is empty, then removes and returns the oldest item. */
HX_EXPORT void* hx_queue_pop(_HXQueue* queue);
/* Never waits: null when empty (a pushed null also comes back as null). */
HX_EXPORT void* hx_queue_try_pop(_HXQueue* queue);

HX_EXTERN_C_END

#endif
