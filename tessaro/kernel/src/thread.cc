/*
 * Wraps POSIX threads behind a record that holds the routine, its argument and a heap-allocated
 * pthread_t, and adds sleep, yield and thread id calls. The new thread receives the record itself,
 * so the record must stay in place until the thread has read it.
 */
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "hx_memory.h"
#include "hx_thread.h"

namespace {

pthread_t system_thread(_HXThread* thread) { return *static_cast<pthread_t*>(thread->handle); }

void* hx_thread_routine(void* record) {
  const auto* thread = static_cast<const _HXThread*>(record);
  thread->routine(thread->argument);
  return nullptr;
}

}  // namespace

int hx_thread_init(_HXThread* thread, HXThreadRoutine routine, const void* argument) {
  // Both fields are set before pthread_create, since the new thread may read them at once.
  thread->routine = routine;
  thread->argument = argument;
  auto* handle = static_cast<pthread_t*>(hx_malloc(sizeof(pthread_t)));
  thread->handle = handle;
  return pthread_create(handle, nullptr, hx_thread_routine, thread);
}

int hx_thread_join(_HXThread* thread) { return pthread_join(system_thread(thread), nullptr); }

int hx_thread_detach(_HXThread* thread) { return pthread_detach(system_thread(thread)); }

void hx_thread_destroy(_HXThread* thread) {
  hx_free(thread->handle);
  thread->handle = nullptr;
}

int hx_thread_sleep(uint64_t microseconds) {
  timespec request;
  request.tv_sec = static_cast<time_t>(microseconds / 1000000u);
  // 1500000 microseconds become 1 second and 500000000 nanoseconds, which keeps tv_nsec below one
  // second.
  request.tv_nsec = static_cast<long>((microseconds % 1000000u) * 1000u);
  return nanosleep(&request, nullptr);
}

int hx_thread_yield(void) { return sched_yield(); }

uint64_t hx_thread_id(void) { return static_cast<uint32_t>(gettid()); }
