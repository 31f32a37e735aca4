// Kernel hand-over paths, each beside the standard-library construct a caller would otherwise
// use: the single-producer queues against a mutex-guarded deque, the once fast path against
// std::call_once, and a log call below the threshold against an empty out-of-line call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <mutex>

#include "hx_log.h"
#include "hx_spsc.h"
#include "hx_thread.h"

namespace {

void BM_SpscFixedQueuePushPop(benchmark::State& state) {
  // Push and pop alternate on one thread, so at most one of the 64 slots is in use: the figure is
  // the uncontended cost, with no full queue and no waiting.
  _HXSpscFixedQueue* queue = hx_spsc_fixed_queue_create(sizeof(uint64_t), 64);
  uint64_t value = 1, out = 0;
  for (auto _ : state) {
    hx_spsc_fixed_queue_push(queue, &value);
    hx_spsc_fixed_queue_pop(queue, &out);
    benchmark::DoNotOptimize(out);
  }
  hx_spsc_fixed_queue_destroy(queue);
}
BENCHMARK(BM_SpscFixedQueuePushPop);

void BM_SpscLinkedQueuePushPop(benchmark::State& state) {
  _HXSpscQueue* queue = hx_spsc_queue_create();
  // Declared outside the loop so that the pushed address stays valid until the matching pop.
  int item = 0;
  for (auto _ : state) {
    hx_spsc_queue_push(queue, &item);
    benchmark::DoNotOptimize(hx_spsc_queue_pop(queue));
  }
  hx_spsc_queue_destroy(queue);
}
BENCHMARK(BM_SpscLinkedQueuePushPop);

void BM_SpscQueue_MutexDequeReference(benchmark::State& state) {
  std::mutex mutex;
  std::deque<uint64_t> queue;
  uint64_t out = 0;
  for (auto _ : state) {
    {
      // Push and pop each take the lock in a scope of their own, as two separate threads would
      // have to, so an iteration pays for two lock and unlock pairs.
      std::lock_guard<std::mutex> lock(mutex);
      queue.push_back(1);
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      // front() needs a non-empty deque; the push just above guarantees one element.
      out = queue.front();
      queue.pop_front();
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SpscQueue_MutexDequeReference);

void Nothing() {}

void BM_ThreadOnceAfterTheFirstRun(benchmark::State& state) {
  // Static because the library may call this function several times with growing iteration counts;
  // the flag stays set between those calls, so later ones time only the fast path.
  static _HXOnceFlag flag = HX_ONCE_INIT;
  for (auto _ : state) hx_thread_once(&flag, Nothing);
}
BENCHMARK(BM_ThreadOnceAfterTheFirstRun);

void BM_ThreadOnce_CallOnceReference(benchmark::State& state) {
  static std::once_flag flag;
  for (auto _ : state) std::call_once(flag, Nothing);
}
BENCHMARK(BM_ThreadOnce_CallOnceReference);

void BM_LogBelowTheThreshold(benchmark::State& state) {
  tessaro_set_log_level(0);
  for (auto _ : state) hx_log_impl(__FILE__, __LINE__, HX_LOG_LEVEL_DEBUG, "frame %d", 1);
}
BENCHMARK(BM_LogBelowTheThreshold);

// noinline keeps a real call in the loop, and DoNotOptimize makes both arguments count as used, so
// they must still be passed.
__attribute__((noinline)) void EmptyCall(const char* format, int value) {
  benchmark::DoNotOptimize(format);
  benchmark::DoNotOptimize(value);
}

void BM_LogBelowTheThreshold_EmptyCallReference(benchmark::State& state) {
  for (auto _ : state) EmptyCall("frame %d", 1);
}
BENCHMARK(BM_LogBelowTheThreshold_EmptyCallReference);

}  // namespace
