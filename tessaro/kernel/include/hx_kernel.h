/* The whole runtime kernel in one include. */
#ifndef HX_KERNEL_H
#define HX_KERNEL_H

#include "hx_array.h"
#include "hx_assert.h"
#include "hx_atomic.h"
#include "hx_error.h"
#include "hx_export.h"
#include "hx_hashmap.h"
#include "hx_list.h"
#include "hx_log.h"
#include "hx_memory.h"
#include "hx_pointer_node.h"
#include "hx_quaternion.h"
#include "hx_queue.h"
#include "hx_scheduler.h"
#include "hx_spsc.h"
#include "hx_stack.h"
#include "hx_string.h"
#include "hx_thread.h"
#include "hx_timer.h"
#include "hx_variant.h"
#include "hx_version.h"

#endif
