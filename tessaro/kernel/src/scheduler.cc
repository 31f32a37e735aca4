/*
 * Runs tasks on one worker thread that polls two queues. A task's atomic state links its owner and
 * the worker: running it moves idle to queued, the worker moves queued to running, and a finished
 * task returns to idle, or to queued if it recurs. Cancelling marks a queued task, whose entry
 * stays in place until the worker pops it. The queues hold pointers to the caller's task records,
 * so a record must outlive its entry.
 */
#include "hx_atomic.h"
#include "hx_memory.h"
#include "hx_scheduler.h"

namespace {

int32_t load_state(int32_t* state) {
  int32_t value;
  hx_atomic_load_impl_32(state, &value);
  return value;
}

void store_state(int32_t* state, int32_t value) { hx_atomic_store_impl_32(state, &value); }

// Since from is a copy, the value written back on failure is dropped.
bool exchange_state(int32_t* state, int32_t from, int32_t to) {
  return hx_atomic_compare_exchange_impl_32(state, &from, &to);
}

void hx_scheduler_routine(const void* argument) {
  auto* scheduler = static_cast<_HXScheduler*>(const_cast<void*>(argument));
  for (;;) {
    const int32_t stop = load_state(&scheduler->stop);
    // The recurring queue is tried only when the run queue yields nothing, so newly run tasks go
    // first.
    auto* task = static_cast<_HXTask*>(hx_spsc_queue_pop(scheduler->run_queue));
    if (task == nullptr)
      task = static_cast<_HXTask*>(hx_spsc_queue_pop(scheduler->recurring_queue));
    if (stop != 0) return;
    if (task == nullptr) continue;

    int32_t next_state = HX_TASK_IDLE;
    // Fails for a cancelled task, which skips the routine and is set to idle below.
    if (exchange_state(&task->state, HX_TASK_QUEUED, HX_TASK_RUNNING)) {
      task->routine(task->argument);
      if (task->recurring != 0) {
        hx_spsc_queue_push(scheduler->recurring_queue, task);
        next_state = HX_TASK_QUEUED;
      }
    }
    // For a task that is not requeued this is the worker's last access, so its owner may release
    // the record once it reads idle.
    store_state(&task->state, next_state);
  }
}

}  // namespace

_HXScheduler* hx_scheduler_create(void) {
  auto* scheduler = static_cast<_HXScheduler*>(hx_malloc(sizeof(_HXScheduler)));
  store_state(&scheduler->stop, 0);
  scheduler->run_queue = hx_spsc_queue_create();
  scheduler->recurring_queue = hx_spsc_queue_create();
  // Started last, because the worker reads the stop flag and both queues at once.
  hx_thread_init(&scheduler->worker, hx_scheduler_routine, scheduler);
  return scheduler;
}

void hx_scheduler_destroy(_HXScheduler* scheduler) {
  if (scheduler == nullptr) return;
  store_state(&scheduler->stop, 1);
  // The worker must have ended before the queues it polls are destroyed.
  hx_thread_join(&scheduler->worker);
  hx_thread_destroy(&scheduler->worker);
  hx_spsc_queue_destroy(scheduler->run_queue);
  hx_spsc_queue_destroy(scheduler->recurring_queue);
  hx_free(scheduler);
}

void hx_task_init(_HXTask* task, _HXScheduler* scheduler, HXTaskRoutine routine,
                  const void* argument) {
  task->scheduler = scheduler;
  task->routine = routine;
  task->argument = argument;
  task->recurring = 0;
  store_state(&task->state, HX_TASK_IDLE);
}

// A plain write, so it belongs before hx_task_run, while the worker cannot be reading the field.
void hx_task_set_recurring(_HXTask* task) { task->recurring = 1; }

// Only an idle task is queued: a second queue entry for one task would outlive its cancel and
// let the worker touch a record its owner has already released.
void hx_task_run(_HXTask* task) {
  if (!exchange_state(&task->state, HX_TASK_IDLE, HX_TASK_QUEUED)) return;
  hx_spsc_queue_push(task->scheduler->run_queue, task);
}

// A running task is waited out: it ends up idle, or queued again and can be caught then. A task
// must not cancel itself from its routine, as its state would stay running.
void hx_task_cancel(_HXTask* task) {
  for (;;) {
    const int32_t state = load_state(&task->state);
    if (state == HX_TASK_IDLE) return;
    if (state == HX_TASK_QUEUED &&
        exchange_state(&task->state, HX_TASK_QUEUED, HX_TASK_CANCELLED)) {
      return;
    }
  }
}

// A recurring task never becomes idle by itself, so it has to be cancelled first.
void hx_task_join(_HXTask* task) {
  while (load_state(&task->state) != HX_TASK_IDLE) {
  }
}

// Cancelling alone leaves an entry in the queue; the join waits until the worker has dropped it.
// The scheduler must therefore still be running.
void hx_task_destroy(_HXTask* task) {
  hx_task_cancel(task);
  hx_task_join(task);
}
