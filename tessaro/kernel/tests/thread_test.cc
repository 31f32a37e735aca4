/*
 * Exercises the mutex, wait condition, thread-local slot, thread, sleep, once and atomic functions
 * with real threads. Bodies that could block forever run under the watchdog, which executes them
 * on a separate runner thread and aborts the program on a timeout. The thread-local destructor and
 * the once routine are plain functions without a user argument, so they report through atomics at
 * namespace scope, which the tests reset before counting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "hx_atomic.h"
#include "hx_thread.h"
#include "watchdog.h"

namespace {

TEST(MutexTest, IsRecursiveAndFreeOnlyAfterMatchingUnlocks) {
  _HXMutex mutex;
  hx_mutex_init(&mutex);
  std::atomic<bool> other_locked{false};
  hx_test::RunWithWatchdog([&] {
    // Both locks and both unlocks happen on the watchdog's runner thread, as a recursive mutex
    // belongs to the thread that locked it. A failed ASSERT leaves only this lambda, and does so
    // before the second thread exists.
    ASSERT_EQ(hx_mutex_lock(&mutex), 0);
    ASSERT_EQ(hx_mutex_lock(&mutex), 0);
    std::thread other([&] {
      hx_mutex_lock(&mutex);
      other_locked = true;
      hx_mutex_unlock(&mutex);
    });
    EXPECT_EQ(hx_mutex_unlock(&mutex), 0);
    // Gives the other thread time to reach its lock call; after one of two unlocks it must still
    // be waiting there.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(other_locked.load()) << "one unlock of two released the mutex";
    EXPECT_EQ(hx_mutex_unlock(&mutex), 0);
    other.join();
  });
  EXPECT_TRUE(other_locked.load());
  hx_mutex_destroy(&mutex);
}

TEST(WaitConditionTest, AWaiterWakesWhenTheStateChanges) {
  _HXMutex mutex;
  _HXWaitCondition condition;
  hx_mutex_init(&mutex);
  ASSERT_EQ(hx_wait_condition_init(&condition), 0);
  // A plain bool is enough because it is read and written only with the mutex held. The waiter
  // tests it in a loop, which covers both spurious wake-ups and a change made before it began to
  // wait.
  bool ready = false;
  hx_test::RunWithWatchdog([&] {
    std::thread waiter([&] {
      hx_mutex_lock(&mutex);
      while (!ready) hx_wait_condition_wait(&condition, &mutex);
      hx_mutex_unlock(&mutex);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    hx_mutex_lock(&mutex);
    ready = true;
    hx_mutex_unlock(&mutex);
    EXPECT_EQ(hx_wait_condition_wake_one(&condition), 0);
    waiter.join();
  });
  // Waking with no waiters left is still a success.
  EXPECT_EQ(hx_wait_condition_wake_all(&condition), 0);
  hx_wait_condition_destroy(&condition);
  hx_mutex_destroy(&mutex);
}

std::atomic<int> g_destructor_calls{0};
std::atomic<const void*> g_destroyed_value{nullptr};
void CountDestruction(const void* value) {
  ++g_destructor_calls;
  g_destroyed_value = value;
}

TEST(ThreadLocalTest, EachThreadSeesItsOwnValueAndItsDestructorRunsAtExit) {
  _HXThreadLocal slot;
  ASSERT_EQ(hx_thread_local_init(&slot, CountDestruction), 0);
  EXPECT_EQ(hx_thread_local_get(&slot), nullptr);
  int mine = 0, theirs = 0;
  ASSERT_EQ(hx_thread_local_set(&slot, &mine), 0);
  // Reset after this thread has stored its value, so that only destructor calls made from here on
  // are counted.
  g_destructor_calls = 0;
  // Starts out non-null, so the null expected later proves that the other thread really read an
  // empty slot.
  void* seen_by_other = &mine;
  std::thread other([&] {
    seen_by_other = hx_thread_local_get(&slot);
    hx_thread_local_set(&slot, &theirs);
  });
  other.join();
  EXPECT_EQ(seen_by_other, nullptr);
  EXPECT_EQ(g_destructor_calls.load(), 1);
  EXPECT_EQ(g_destroyed_value.load(), &theirs);
  EXPECT_EQ(hx_thread_local_get(&slot), &mine);

  // Neither a thread that stores null nor one that never touches the slot may trigger the
  // destructor, so the count stays at 1.
  std::thread sets_null([&] { hx_thread_local_set(&slot, nullptr); });
  sets_null.join();
  std::thread sets_nothing([] {});
  sets_nothing.join();
  EXPECT_EQ(g_destructor_calls.load(), 1);
  hx_thread_local_set(&slot, nullptr);
  hx_thread_local_destroy(&slot);
}

struct ThreadProbe {
  std::atomic<uint64_t> id{0};
  std::atomic<int> runs{0};
};

void Probe(const void* argument) {
  auto* probe = static_cast<ThreadProbe*>(const_cast<void*>(argument));
  // The id is stored before the run count goes up, so whoever sees a non-zero count also sees the
  // id. The increment is the last access to the probe.
  probe->id = hx_thread_id();
  ++probe->runs;
}

TEST(ThreadTest, RunsTheRoutineOnItsOwnThreadAndJoins) {
  ThreadProbe probe;
  _HXThread thread;
  hx_test::RunWithWatchdog([&] {
    ASSERT_EQ(hx_thread_init(&thread, Probe, &probe), 0);
    // Joining a thread whose routine has already returned comes back at once.
    while (probe.runs.load() == 0) hx_thread_yield();
    EXPECT_EQ(hx_thread_join(&thread), 0);
  });
  hx_thread_destroy(&thread);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_NE(probe.id.load(), 0u);
  EXPECT_NE(probe.id.load(), hx_thread_id());
  EXPECT_EQ(hx_thread_id(), hx_thread_id());
}

TEST(ThreadTest, ADetachedThreadRunsToTheEnd) {
  ThreadProbe probe;
  _HXThread thread;
  ASSERT_EQ(hx_thread_init(&thread, Probe, &probe), 0);
  EXPECT_EQ(hx_thread_detach(&thread), 0);
  hx_thread_destroy(&thread);
  // With no join available, waiting for the run count is what keeps the probe on this stack alive
  // until the detached thread has finished with it.
  hx_test::RunWithWatchdog([&] {
    while (probe.runs.load() == 0) hx_thread_yield();
  });
}

// Both halves of the request count: 1 000 500 us is one second and 500 000 ns.
TEST(ThreadSleepTest, SleepsForTheSecondsAndTheRemainderRequested) {
  // 20 000 us has no whole second and leaves 20 000 000 ns. Only a lower bound is checked, since a
  // sleep may overrun.
  for (const uint64_t microseconds : {20000ull, 1000500ull}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(hx_thread_sleep(microseconds), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(microseconds));
  }
  EXPECT_EQ(hx_thread_sleep(0), 0);
  EXPECT_EQ(hx_thread_yield(), 0);
}

std::atomic<int> g_once_runs{0};
std::atomic<bool> g_once_finished{false};
void SlowOnce() {
  ++g_once_runs;
  // The pause widens the gap between start and finish, so a caller that returns without waiting
  // for the running routine sees the finished flag still false.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  g_once_finished = true;
}

TEST(ThreadOnceTest, RunsOnceUnderContentionAndNoCallerReturnsEarly) {
  _HXOnceFlag flag = HX_ONCE_INIT;
  g_once_runs = 0;
  g_once_finished = false;
  std::atomic<int> early_returns{0};
  hx_test::RunWithWatchdog([&] {
    std::vector<std::thread> callers;
    for (int i = 0; i < 6; ++i) {
      callers.emplace_back([&] {
        hx_thread_once(&flag, SlowOnce);
        if (!g_once_finished.load()) ++early_returns;
      });
    }
    for (auto& caller : callers) caller.join();
  });
  EXPECT_EQ(g_once_runs.load(), 1);
  EXPECT_EQ(early_returns.load(), 0);
  hx_thread_once(&flag, SlowOnce);
  EXPECT_EQ(g_once_runs.load(), 1);
  // 2 is the flag's value once the routine has completed; the test below expects the same value
  // after starting from 7.
  EXPECT_EQ(flag, 2);
}

TEST(ThreadOnceTest, AFlagWithAnUnknownValueCountsAsNotRun) {
  _HXOnceFlag flag = 7;
  g_once_runs = 0;
  hx_thread_once(&flag, SlowOnce);
  EXPECT_EQ(g_once_runs.load(), 1);
  EXPECT_EQ(flag, 2);
}

TEST(AtomicContentionTest, ConcurrentAdditionsAreNeverLost) {
  uint32_t counter = 0;
  constexpr int kThreads = 4;
  constexpr int kAdds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // The operands are local to each thread, leaving the counter as the only shared data. Four
      // threads adding 1 20 000 times must give exactly 80 000.
      const uint32_t one = 1;
      uint32_t old = 0;
      for (int i = 0; i < kAdds; ++i) hx_atomic_fetch_add_impl_32(&counter, &old, &one);
    });
  }
  for (auto& thread : threads) thread.join();
  uint32_t total = 0;
  hx_atomic_load_impl_32(&counter, &total);
  EXPECT_EQ(total, static_cast<uint32_t>(kThreads * kAdds));
}

}  // namespace
