/*
 * Tests the scheduler with tasks whose shared routine reports into a Probe. A test usually sets
 * hold to park the worker inside a run, then queues, cancels or destroys while it is parked, and
 * clears hold to let it go on. The counters and flags that both threads use during a run are
 * atomic. Probes and tasks are locals of the test, so a routine must not still be using them when
 * the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "hx_scheduler.h"
#include "watchdog.h"

namespace {

// What a routine saw: how often it ran, on which thread, and a shared order of runs.
struct Probe {
  std::atomic<int> runs{0};
  std::atomic<uint64_t> thread{0};
  std::atomic<bool> hold{false};     // while set, the routine waits inside its run
  std::atomic<bool> inside{false};   // the routine is in its run right now
  std::atomic<bool> holding{false};  // the routine has seen hold and is waiting on it
  const Probe* peek = nullptr;       // another probe whose run count this one records
  std::atomic<int> peeked_runs{-1};
  char name = '?';
  // Set together with order: the routine tests order alone and then locks this mutex.
  std::mutex* order_mutex = nullptr;
  std::vector<char>* order = nullptr;
};

void Routine(const void* argument) {
  // The scheduler passes the argument as a pointer to const. The probes themselves are not const,
  // so writing through the cast is allowed.
  auto* probe = static_cast<Probe*>(const_cast<void*>(argument));
  probe->inside = true;
  probe->thread = hx_thread_id();
  // Read at the start of the run, before any waiting, so it tells how many runs the other task had
  // finished when this one began.
  if (probe->peek != nullptr) probe->peeked_runs = probe->peek->runs.load();
  if (probe->order != nullptr) {
    std::lock_guard<std::mutex> lock(*probe->order_mutex);
    probe->order->push_back(probe->name);
  }
  while (probe->hold.load()) {
    probe->holding = true;
    std::this_thread::yield();
  }
  probe->holding = false;
  // Counted after the wait, so runs holds finished runs only and does not include one that is
  // parked.
  ++probe->runs;
  probe->inside = false;
}

// The worker may change the state at the same moment, so it is read atomically.
int32_t StateOf(_HXTask* task) { return __atomic_load_n(&task->state, __ATOMIC_SEQ_CST); }

// Has no time limit of its own, so callers use it inside RunWithWatchdog. Yielding lets the worker
// make progress on a single core.
void WaitFor(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::yield();
}

class SchedulerTest : public ::testing::Test {
 protected:
  void TearDown() override { hx_scheduler_destroy(scheduler_); }
  _HXScheduler* scheduler_ = hx_scheduler_create();
};

TEST_F(SchedulerTest, ATaskNeverRunReturnsAtOnceFromCancelJoinAndDestroy) {
  Probe probe;
  _HXTask task;
  hx_task_init(&task, scheduler_, Routine, &probe);
  hx_test::RunWithWatchdog([&] {
    hx_task_cancel(&task);
    hx_task_join(&task);
    hx_task_destroy(&task);
  });
  EXPECT_EQ(probe.runs.load(), 0);
}

TEST_F(SchedulerTest, AOneShotTaskRunsOnceOnTheWorkerAndReturnsToIdle) {
  Probe probe;
  _HXTask task;
  hx_task_init(&task, scheduler_, Routine, &probe);
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task);
    hx_task_join(&task);
  });
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_NE(probe.thread.load(), hx_thread_id());
  EXPECT_EQ(StateOf(&task), HX_TASK_IDLE);
  hx_task_destroy(&task);
}

TEST_F(SchedulerTest, TasksRunInTheOrderTheyWereQueued) {
  std::mutex order_mutex;
  std::vector<char> order;
  Probe a, b;
  a.name = 'A';
  b.name = 'B';
  for (Probe* probe : {&a, &b}) {
    probe->order_mutex = &order_mutex;
    probe->order = &order;
  }
  // Hold the worker in A's run so that B is surely queued behind it.
  a.hold = true;
  _HXTask task_a, task_b;
  hx_task_init(&task_a, scheduler_, Routine, &a);
  hx_task_init(&task_b, scheduler_, Routine, &b);
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task_a);
    hx_task_run(&task_b);
    a.hold = false;
    hx_task_join(&task_a);
    hx_task_join(&task_b);
  });
  EXPECT_EQ(order, (std::vector<char>{'A', 'B'}));
}

// Once cancel has returned the task sits cancelled in its queue, so no run starts after that.
// (While cancel spins on a running task, the worker may start one further run first.)
TEST_F(SchedulerTest, ARecurringTaskRepeatsUntilCancelledAndNeverRunsAfterTheCancel) {
  Probe probe;
  _HXTask task;
  hx_task_init(&task, scheduler_, Routine, &probe);
  hx_task_set_recurring(&task);
  int runs_at_cancel = 0;
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task);
    // Three runs from a single hx_task_run show that the task is queued again after a run.
    WaitFor([&] { return probe.runs.load() >= 3; });
    hx_task_cancel(&task);
    runs_at_cancel = probe.runs.load();
    // Cancel can return with the task still in its queue; join waits until it has been taken out,
    // which the idle check below relies on.
    hx_task_join(&task);
  });
  // Gives a stray run time to happen before the count is compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(probe.runs.load(), runs_at_cancel);
  EXPECT_EQ(StateOf(&task), HX_TASK_IDLE);
}

TEST_F(SchedulerTest, CancelWaitsForTheRunUnderWayOfAOneShotTask) {
  Probe probe;
  probe.hold = true;
  _HXTask task;
  hx_task_init(&task, scheduler_, Routine, &probe);
  std::atomic<bool> cancelled{false};
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task);
    WaitFor([&] { return probe.inside.load(); });
    // Cancel blocks until the run ends, and the run ends only when this thread clears hold.
    // Calling cancel from here would therefore deadlock.
    std::thread canceller([&] {
      hx_task_cancel(&task);
      cancelled = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(cancelled.load()) << "cancel returned while the routine ran";
    probe.hold = false;
    canceller.join();
  });
  EXPECT_EQ(probe.runs.load(), 1);
  // There is no join here: for a one-shot task the state must be idle by the time cancel returns.
  EXPECT_EQ(StateOf(&task), HX_TASK_IDLE);
}

TEST_F(SchedulerTest, ARecurringTaskCancelledDuringItsRunIsDroppedOnceCancelReturns) {
  Probe probe;
  probe.hold = true;
  _HXTask task;
  hx_task_init(&task, scheduler_, Routine, &probe);
  hx_task_set_recurring(&task);
  std::atomic<int> runs_at_cancel{0};
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task);
    WaitFor([&] { return probe.inside.load(); });
    std::thread canceller([&] {
      hx_task_cancel(&task);
      runs_at_cancel = probe.runs.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(runs_at_cancel.load(), 0) << "cancel returned while the routine ran";
    probe.hold = false;
    canceller.join();
    hx_task_destroy(&task);
  });
  // The parked run is counted only when it ends, so at least 1 shows that cancel waited for it.
  // The count is not exact, because one further run may start before the cancel takes effect.
  EXPECT_GE(runs_at_cancel.load(), 1);
  EXPECT_EQ(probe.runs.load(), runs_at_cancel.load());
  EXPECT_EQ(StateOf(&task), HX_TASK_IDLE);
}

TEST_F(SchedulerTest, AOneShotTaskRunsRightAfterTheCurrentRecurringRun) {
  Probe recurring, one_shot;
  one_shot.peek = &recurring;
  _HXTask task_r, task_t;
  hx_task_init(&task_r, scheduler_, Routine, &recurring);
  hx_task_set_recurring(&task_r);
  hx_task_init(&task_t, scheduler_, Routine, &one_shot);
  int runs_before_release = 0;
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task_r);
    WaitFor([&] { return recurring.runs.load() >= 2; });
    recurring.hold = true;
    // Waiting for inside would not do: a run can be inside and already past its check of hold.
    // holding proves that this run is parked, so the count read next cannot move.
    WaitFor([&] { return recurring.holding.load(); });
    runs_before_release = recurring.runs.load();
    hx_task_run(&task_t);
    recurring.hold = false;
    hx_task_join(&task_t);
    // task_r is still recurring at this point and has to be stopped here, because its probe is a
    // local of this test.
    hx_task_destroy(&task_r);
  });
  EXPECT_EQ(one_shot.runs.load(), 1);
  // Only the held run ended before T started.
  EXPECT_EQ(one_shot.peeked_runs.load(), runs_before_release + 1);
}

TEST_F(SchedulerTest, RunningATaskThatIsAlreadyQueuedQueuesItOnce) {
  Probe blocker, probe;
  blocker.hold = true;
  _HXTask task_block, task;
  hx_task_init(&task_block, scheduler_, Routine, &blocker);
  hx_task_init(&task, scheduler_, Routine, &probe);
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task_block);
    // With the worker parked in the blocker, both calls below find the task not yet started.
    // Otherwise the first run could be over before the second call, which would then rightly start
    // another.
    WaitFor([&] { return blocker.inside.load(); });
    hx_task_run(&task);
    hx_task_run(&task);
    blocker.hold = false;
    hx_task_join(&task);
    hx_task_join(&task_block);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(probe.runs.load(), 1);
}

TEST(SchedulerLifetimeTest, DestroyReturnsOnlyAfterTheRoutineUnderWayHasFinished) {
  // This test creates its own scheduler, because it destroys it partway through and a fixture
  // would destroy it again.
  _HXScheduler* scheduler = hx_scheduler_create();
  Probe probe;
  probe.hold = true;
  _HXTask task;
  hx_task_init(&task, scheduler, Routine, &probe);
  std::atomic<bool> destroyed{false};
  hx_test::RunWithWatchdog([&] {
    hx_task_run(&task);
    WaitFor([&] { return probe.inside.load(); });
    // Destroy has to wait for the parked run, which this thread releases, so it needs a thread of
    // its own.
    std::thread destroyer([&] {
      hx_scheduler_destroy(scheduler);
      destroyed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(destroyed.load());
    probe.hold = false;
    destroyer.join();
  });
  EXPECT_EQ(probe.runs.load(), 1);
  hx_scheduler_destroy(nullptr);
}

}  // namespace
