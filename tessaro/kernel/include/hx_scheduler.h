/* A lock-free task runner: one worker thread per scheduler runs queued tasks one at a time.
 *
 * The worker polls without sleeping for as long as the scheduler exists, so it keeps one
 * processor busy. Tasks are the caller's records; a task's scheduler must outlive every task
 * queued, running or cancelled on it, so cancel or destroy tasks before the scheduler.
 * hx_task_run for one scheduler is called from one thread at a time (the run queue has a single
 * producer); cancel, join and destroy may be called from any thread and busy-wait. A routine
 * must not join or destroy its own task. */
#ifndef HX_SCHEDULER_H
#define HX_SCHEDULER_H

#include <stdint.h>

#include "hx_export.h"
#include "hx_spsc.h"
#include "hx_thread.h"

HX_EXTERN_C_BEGIN

typedef struct _HXScheduler {
  int32_t stop;                  /* 0 run, 1 stop; atomic */
  _HXSpscQueue* run_queue;       /* fed by hx_task_run */
  _HXSpscQueue* recurring_queue; /* fed and drained by the worker */
  _HXThread worker;
} _HXScheduler;

typedef void (*HXTaskRoutine)(const void* argument);

/* Task states. */
#define HX_TASK_IDLE 0
#define HX_TASK_QUEUED 1
#define HX_TASK_RUNNING 2
#define HX_TASK_CANCELLED 3

typedef struct _HXTask {
  _HXScheduler* scheduler;
  HXTaskRoutine routine;
  const void* argument;
  unsigned char recurring;
  int32_t state; /* atomic */
} _HXTask;

/* Starts the worker. */
HX_EXPORT _HXScheduler* hx_scheduler_create(void);
/* Null does nothing. Returns after the routine under way, if any, has finished; tasks still
 * queued are neither run nor touched. */
HX_EXPORT void hx_scheduler_destroy(_HXScheduler* scheduler);

/* An idle, one-shot task. */
HX_EXPORT void hx_task_init(_HXTask* task, _HXScheduler* scheduler, HXTaskRoutine routine,
                            const void* argument);
/* From now on the task is queued again after each run, until it is cancelled. */
HX_EXPORT void hx_task_set_recurring(_HXTask* task);
/* Queues an idle task; tasks queued this way run before any recurring task. A task that is
 * queued, running or cancelled is left as it is, so it never sits in a queue twice. */
HX_EXPORT void hx_task_run(_HXTask* task);
/* Marks a queued task cancelled, waiting while its routine runs; an idle task is left alone. */
HX_EXPORT void hx_task_cancel(_HXTask* task);
/* Waits until the task is idle. */
HX_EXPORT void hx_task_join(_HXTask* task);
/* Cancels the task and waits until the scheduler no longer holds it; frees nothing. */
HX_EXPORT void hx_task_destroy(_HXTask* task);

HX_EXTERN_C_END

#endif
