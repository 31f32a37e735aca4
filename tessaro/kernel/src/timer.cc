/*
 * Reads process CPU time, calling-thread CPU time or the monotonic clock as microsecond ticks, and
 * builds a stopwatch on them. The stopwatch adds up finished runs and, while running, also counts
 * the time since its last start.
 */
#include <sys/resource.h>
#include <time.h>

#include "hx_timer.h"

namespace {

uint64_t cpu_microseconds(int who) {
  rusage usage;
  getrusage(who, &usage);
  const auto seconds =
      static_cast<uint64_t>(usage.ru_utime.tv_sec) + static_cast<uint64_t>(usage.ru_stime.tv_sec);
  const auto micros =
      static_cast<uint64_t>(usage.ru_utime.tv_usec) + static_cast<uint64_t>(usage.ru_stime.tv_usec);
  // The microsecond sum may pass one million and simply carries: 1.7 s user and 0.6 s system give
  // 1 * 1000000 + 1300000 = 2300000.
  return seconds * 1000000u + micros;
}

// The platform counter runs in nanoseconds, so its ticks (counter / 1000) are microseconds.
uint64_t monotonic_ticks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t counter =
      static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  return counter / 1000u;
}

uint64_t to_microseconds(uint64_t ticks, uint64_t numerator, uint64_t denominator) {
  // Multiplying first keeps the precision: 5 ticks at 3/2 give 7, while dividing first would give
  // 6.
  return ticks * numerator / denominator;
}

}  // namespace

uint64_t hx_timer_ticks(uint32_t kind) {
  switch (kind) {
    case HX_TIMER_PROCESS:
      return cpu_microseconds(RUSAGE_SELF);
    case HX_TIMER_THREAD:
      // This counts the calling thread only, so a timer of this kind has to be started, read and
      // stopped on the same thread.
      return cpu_microseconds(RUSAGE_THREAD);
    case HX_TIMER_MONOTONIC:
      return monotonic_ticks();
    default:
      return 0;
  }
}

_HXTimeBase hx_timer_time_base(uint32_t) { return _HXTimeBase{1, 1}; }

uint64_t hx_timestamp(uint32_t kind) {
  const _HXTimeBase base = hx_timer_time_base(kind);
  return to_microseconds(hx_timer_ticks(kind), base.numerator, base.denominator);
}

void hx_timer_init(_HXTimer* timer, uint32_t kind) {
  const _HXTimeBase base = hx_timer_time_base(kind);
  timer->kind = kind;
  timer->running = 0;
  timer->numerator = base.numerator;
  timer->denominator = base.denominator;
  timer->accumulated = 0;
  timer->start = 0;
}

void hx_timer_destroy(_HXTimer*) {}

void hx_timer_start(_HXTimer* timer) {
  // A second start is ignored, so the run in progress keeps its original start.
  if (timer->running != 0) return;
  timer->start = hx_timer_ticks(timer->kind);
  timer->running = 1;
}

void hx_timer_stop(_HXTimer* timer) {
  if (timer->running == 0) return;
  timer->accumulated += hx_timer_ticks(timer->kind) - timer->start;
  timer->running = 0;
}

void hx_timer_reset(_HXTimer* timer) {
  timer->accumulated = 0;
  timer->start = hx_timer_ticks(timer->kind);
}

uint64_t hx_timer_elapsed(const _HXTimer* timer) {
  uint64_t ticks = timer->accumulated;
  // Runs from 100 to 130 and from 200 on, read at 250, give 30 + 50 = 80 without stopping the
  // timer.
  if (timer->running != 0) ticks += hx_timer_ticks(timer->kind) - timer->start;
  return to_microseconds(ticks, timer->numerator, timer->denominator);
}
