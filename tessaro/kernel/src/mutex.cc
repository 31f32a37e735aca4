/*
 * Wraps a heap-allocated pthread mutex behind the pointer in _HXMutex. Init must come before any
 * lock and destroy after the last unlock; lock and unlock return the pthread result, 0 on success.
 */
#include <pthread.h>

#include "hx_memory.h"
#include "hx_thread.h"

namespace {

pthread_mutex_t* system_mutex(_HXMutex* mutex) {
  return static_cast<pthread_mutex_t*>(mutex->mutex);
}

}  // namespace

void hx_mutex_init(_HXMutex* mutex) {
  auto* system = static_cast<pthread_mutex_t*>(hx_malloc(sizeof(pthread_mutex_t)));
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // A thread may lock again a mutex it already holds, and must unlock it as many times.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(system, &attributes);
  pthread_mutexattr_destroy(&attributes);
  mutex->mutex = system;
}

void hx_mutex_destroy(_HXMutex* mutex) {
  pthread_mutex_destroy(system_mutex(mutex));
  hx_free(mutex->mutex);
  mutex->mutex = nullptr;
}

int hx_mutex_lock(_HXMutex* mutex) { return pthread_mutex_lock(system_mutex(mutex)); }

int hx_mutex_unlock(_HXMutex* mutex) { return pthread_mutex_unlock(system_mutex(mutex)); }
