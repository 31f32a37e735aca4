/*
 * Wraps a heap-allocated pthread condition variable whose calls pass on the pthread result codes,
 * except for destroy, which returns nothing.
 */
#include <pthread.h>

#include "hx_memory.h"
#include "hx_thread.h"

namespace {

pthread_cond_t* system_condition(_HXWaitCondition* condition) {
  return static_cast<pthread_cond_t*>(condition->condition);
}

}  // namespace

int hx_wait_condition_init(_HXWaitCondition* condition) {
  condition->condition = hx_malloc(sizeof(pthread_cond_t));
  return pthread_cond_init(system_condition(condition), nullptr);
}

void hx_wait_condition_destroy(_HXWaitCondition* condition) {
  pthread_cond_destroy(system_condition(condition));
  hx_free(condition->condition);
  condition->condition = nullptr;
}

// The caller must hold the mutex; it is released during the sleep and held again on return.
// Wakeups can be spurious, so callers retest their condition in a loop.
int hx_wait_condition_wait(_HXWaitCondition* condition, _HXMutex* mutex) {
  return pthread_cond_wait(system_condition(condition),
                           static_cast<pthread_mutex_t*>(mutex->mutex));
}

int hx_wait_condition_wake_one(_HXWaitCondition* condition) {
  return pthread_cond_signal(system_condition(condition));
}

int hx_wait_condition_wake_all(_HXWaitCondition* condition) {
  return pthread_cond_broadcast(system_condition(condition));
}
