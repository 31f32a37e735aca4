/* Threads, recursive mutexes, wait conditions, thread-local slots, sleeping and a once-only
 * initialiser over the platform's threads.
 *
 * Each record is owned by the caller (usually embedded in its own structure) and holds a
 * pointer to a system object that init allocates and destroy frees; destroy needs a record that
 * was set up by init. Operations with an int result return the platform's code unchanged
 * (0 on success); none of them writes the error slot. Any thread may call any operation. */
#ifndef HX_THREAD_H
#define HX_THREAD_H

#include <stdint.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

/* Recursive: the holder may lock again and must unlock as often as it locked. */
typedef struct _HXMutex {
  void* mutex;
} _HXMutex;

typedef struct _HXWaitCondition {
  void* condition;
} _HXWaitCondition;

/* Each thread sees its own pointer under the slot, null until it sets one. */
typedef struct _HXThreadLocal {
  void* key;
} _HXThreadLocal;

typedef void (*HXThreadRoutine)(const void* argument);
typedef void (*HXThreadLocalDestructor)(const void* value);
typedef void (*HXOnceRoutine)(void);

/* The started thread reads routine and argument from this record: keep it in place until
 * join or detach. */
typedef struct _HXThread {
  void* handle;
  HXThreadRoutine routine;
  const void* argument;
} _HXThread;

/* Once flag: one statically zeroed byte. 0 not run, 1 running, 2 done; any other value counts
 * as not run. */
typedef unsigned char _HXOnceFlag;
#define HX_ONCE_INIT 0

HX_EXPORT void hx_mutex_init(_HXMutex* mutex);
HX_EXPORT void hx_mutex_destroy(_HXMutex* mutex);
HX_EXPORT int hx_mutex_lock(_HXMutex* mutex);
HX_EXPORT int hx_mutex_unlock(_HXMutex* mutex);

HX_EXPORT int hx_wait_condition_init(_HXWaitCondition* condition);
HX_EXPORT void hx_wait_condition_destroy(_HXWaitCondition* condition);
/* The caller holds mutex exactly once; it is released while waiting and held again on return.
 * A wake-up does not prove the awaited state: test it in a loop around the wait. */
HX_EXPORT int hx_wait_condition_wait(_HXWaitCondition* condition, _HXMutex* mutex);
HX_EXPORT int hx_wait_condition_wake_one(_HXWaitCondition* condition);
HX_EXPORT int hx_wait_condition_wake_all(_HXWaitCondition* condition);

/* destructor (may be null) is called at the exit of every thread whose value is not null. */
HX_EXPORT int hx_thread_local_init(_HXThreadLocal* slot, HXThreadLocalDestructor destructor);
/* Deletes the key; destructors are not called for values still set. */
HX_EXPORT void hx_thread_local_destroy(_HXThreadLocal* slot);
HX_EXPORT void* hx_thread_local_get(_HXThreadLocal* slot);
HX_EXPORT int hx_thread_local_set(_HXThreadLocal* slot, const void* value);

/* Starts a joinable thread running routine(argument); 0 when the thread runs. */
HX_EXPORT int hx_thread_init(_HXThread* thread, HXThreadRoutine routine, const void* argument);
HX_EXPORT int hx_thread_join(_HXThread* thread);
HX_EXPORT int hx_thread_detach(_HXThread* thread);
/* Frees the handle only: call it after join or detach. */
HX_EXPORT void hx_thread_destroy(_HXThread* thread);
/* One sleep request; an interrupted sleep is not resumed (-1). */
HX_EXPORT int hx_thread_sleep(uint64_t microseconds);
HX_EXPORT int hx_thread_yield(void);
/* The calling thread's kernel thread number. */
HX_EXPORT uint64_t hx_thread_id(void);

/* Runs routine exactly once per flag across all threads; every caller returns only after it
 * has finished (losers spin). routine must not use its own flag. */
HX_EXPORT void hx_thread_once(_HXOnceFlag* flag, HXOnceRoutine routine);

HX_EXTERN_C_END

#endif
