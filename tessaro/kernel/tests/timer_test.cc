/*
 * Checks the raw clocks and the stopwatch built on them, using sleeps to let wall time pass and a
 * busy loop to consume processor time. Values are in microseconds, the unit that the sleep
 * function takes, so the two can be compared directly.
 */
#include <gtest/gtest.h>

#include "hx_thread.h"
#include "hx_timer.h"

namespace {

TEST(TimerTest, UnknownKindsReadZeroWithAUnitTimeBase) {
  EXPECT_EQ(hx_timer_ticks(7), 0u);
  EXPECT_EQ(hx_timestamp(7), 0u);
  // A base of 1/1 means that ticks need no scaling.
  const _HXTimeBase base = hx_timer_time_base(HX_TIMER_PROCESS);
  EXPECT_EQ(base.numerator, 1u);
  EXPECT_EQ(base.denominator, 1u);
}

TEST(TimerTest, StopwatchStartsAtZeroAndHoldsStillWhenStopped) {
  _HXTimer timer;
  hx_timer_init(&timer, HX_TIMER_MONOTONIC);
  EXPECT_EQ(hx_timer_elapsed(&timer), 0u);
  hx_timer_start(&timer);
  hx_thread_sleep(2000);
  hx_timer_stop(&timer);
  const uint64_t stopped = hx_timer_elapsed(&timer);
  EXPECT_GE(stopped, 2000u);
  hx_thread_sleep(1000);
  EXPECT_EQ(hx_timer_elapsed(&timer), stopped);
  // Stopping again must not add the time that has passed since the first stop.
  hx_timer_stop(&timer);
  EXPECT_EQ(hx_timer_elapsed(&timer), stopped);
  hx_timer_reset(&timer);
  EXPECT_EQ(hx_timer_elapsed(&timer), 0u);
  hx_timer_destroy(&timer);
}

TEST(TimerTest, ASecondStartDoesNotMoveTheStart) {
  _HXTimer timer;
  hx_timer_init(&timer, HX_TIMER_MONOTONIC);
  hx_timer_start(&timer);
  const uint64_t start = timer.start;
  hx_thread_sleep(1000);
  hx_timer_start(&timer);
  // Had the second start replaced the first, the elapsed time would also begin again near 0 and
  // miss the 1000 us below.
  EXPECT_EQ(timer.start, start);
  EXPECT_GE(hx_timer_elapsed(&timer), 1000u);
}

TEST(TimerTest, ResetOfARunningTimerGoesOnFromZero) {
  _HXTimer timer;
  hx_timer_init(&timer, HX_TIMER_MONOTONIC);
  hx_timer_start(&timer);
  // A long sleep makes the value before the reset large, so the few microseconds counted after it
  // stay well below.
  hx_thread_sleep(50000);
  const uint64_t before_reset = hx_timer_elapsed(&timer);
  hx_timer_reset(&timer);
  EXPECT_LT(hx_timer_elapsed(&timer), before_reset);
  EXPECT_EQ(timer.running, 1);
}

TEST(TimestampTest, MonotonicTimeCountsSleepWhileCpuTimeDoesNot) {
  const uint64_t wall = hx_timestamp(HX_TIMER_MONOTONIC);
  const uint64_t process = hx_timestamp(HX_TIMER_PROCESS);
  const uint64_t thread = hx_timestamp(HX_TIMER_THREAD);
  hx_thread_sleep(50000);
  const uint64_t wall_after = hx_timestamp(HX_TIMER_MONOTONIC);
  EXPECT_GE(wall_after - wall, 50000u);
  // The 40 ms bound leaves room for some processor use during the 50 ms sleep, yet fails if the
  // sleep itself is counted.
  EXPECT_LT(hx_timestamp(HX_TIMER_PROCESS) - process, 40000u);
  EXPECT_LT(hx_timestamp(HX_TIMER_THREAD) - thread, 40000u);
  uint64_t previous = wall_after;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t now = hx_timestamp(HX_TIMER_MONOTONIC);
    // Equal readings are allowed, as several calls can fall within one microsecond.
    ASSERT_GE(now, previous);
    previous = now;
  }
}

// Spins until the thread has used 5 ms of processor time; a clock that does not move would
// keep it spinning until the wall-clock limit.
TEST(TimestampTest, ThreadCpuTimeAdvancesWithWork) {
  const uint64_t before = hx_timer_ticks(HX_TIMER_THREAD);
  const uint64_t limit = hx_timestamp(HX_TIMER_MONOTONIC) + 5000000;
  // Volatile keeps the compiler from removing the work in the loop.
  volatile double sink = 0;
  while (hx_timer_ticks(HX_TIMER_THREAD) - before < 5000 &&
         hx_timestamp(HX_TIMER_MONOTONIC) < limit) {
    sink = sink + 1.0;
  }
  EXPECT_GE(hx_timer_ticks(HX_TIMER_THREAD) - before, 5000u);
  EXPECT_GE(hx_timer_ticks(HX_TIMER_PROCESS), hx_timer_ticks(HX_TIMER_THREAD));
}

}  // namespace
