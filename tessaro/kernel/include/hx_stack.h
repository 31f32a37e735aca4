/* Blocking last-in first-out stack of caller-owned pointers, for any number of pushing and
 * popping threads. A heap record from hx_stack_create, freed by hx_stack_destroy; it never frees
 * the items. */
#ifndef HX_STACK_H
#define HX_STACK_H

#include "hx_export.h"
#include "hx_pointer_node.h"
#include "hx_thread.h"

HX_EXTERN_C_BEGIN

typedef struct _HXStack {
  _HXMutex mutex;
  _HXWaitCondition condition;
  _HXPointerNode* top;
} _HXStack;

HX_EXPORT _HXStack* hx_stack_create(void);
/* Null does nothing. No thread may be waiting in a pop. */
HX_EXPORT void hx_stack_destroy(_HXStack* stack);
/* Wakes every waiting pop. */
HX_EXPORT void hx_stack_push(_HXStack* stack, const void* item);
/* Waits while the stack is empty, then removes and returns the newest item. */
HX_EXPORT void* hx_stack_pop(_HXStack* stack);
/* Never waits: null when empty. */
HX_EXPORT void* hx_stack_try_pop(_HXStack* stack);

HX_EXTERN_C_END

#endif
