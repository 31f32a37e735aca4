// The containers meant for real-time producers, and the log's quiet path, allocate nothing once
// they exist. Measured with the C library's own heap statistics, which the sanitizers replace,
// so these checks run only in plain builds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>

#include "hx_log.h"
#include "hx_spsc.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapStatisticsAvailable = false;
#else
constexpr bool kHeapStatisticsAvailable = true;
#endif

// Counts bytes in blocks still allocated, so memory that is allocated and freed again between two
// readings does not show.
size_t BytesInUse() { return mallinfo2().uordblks; }

TEST(AllocationTest, FixedContainersAndTheDoubleBufferAllocateNothingAfterCreation) {
  if (!kHeapStatisticsAvailable) GTEST_SKIP() << "heap statistics replaced by a sanitizer";
  _HXSpscFixedQueue* queue = hx_spsc_fixed_queue_create(sizeof(uint64_t), 8);
  _HXSpscFixedStack* stack = hx_spsc_fixed_stack_create(sizeof(uint64_t), 8);
  _HXSpscBuffer* buffer = hx_spsc_buffer_create(sizeof(uint64_t));
  // The baseline comes after the three creations, so their own memory is not counted.
  const size_t before = BytesInUse();
  // Each round pushes one element and pops it again, so neither fixed container fills up, and 1000
  // rounds take the queue's nine slots round more than a hundred times.
  for (uint64_t i = 0; i < 1000; ++i) {
    uint64_t out = 0;
    hx_spsc_fixed_queue_push(queue, &i);
    hx_spsc_fixed_queue_pop(queue, &out);
    hx_spsc_fixed_stack_push(stack, &i);
    hx_spsc_fixed_stack_pop(stack, &out);
    hx_spsc_buffer_write(buffer, &i);
    hx_spsc_buffer_read(buffer, &out);
  }
  const size_t after = BytesInUse();
  EXPECT_EQ(after, before);
  hx_spsc_fixed_queue_destroy(queue);
  hx_spsc_fixed_stack_destroy(stack);
  hx_spsc_buffer_destroy(buffer);
}

TEST(AllocationTest, LogAllocatesOnlyForTheThreadsFirstLine) {
  if (!kHeapStatisticsAvailable) GTEST_SKIP() << "heap statistics replaced by a sanitizer";
  FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  tessaro_set_log_output(stream);
  tessaro_set_log_level(2);
  // Whatever the first line sets up once is allocated before the baseline is read.
  hx_log_impl("/x/tessaro/a.c", 1, 1, "first line %d", 1);
  const size_t before = BytesInUse();
  for (int i = 0; i < 100; ++i) {
    hx_log_impl("/x/tessaro/a.c", 2, 2, "written %d", i);
    hx_log_impl("/x/tessaro/a.c", 3, 4, "above the threshold %d", i);
  }
  // Read before the stream is closed, since fclose frees the stream's memory and would lower the
  // count.
  const size_t after = BytesInUse();
  // The log lets go of the stream before it is closed, so no later line can reach a closed file.
  tessaro_set_log_output(nullptr);
  tessaro_set_log_level(0);
  std::fclose(stream);
  EXPECT_EQ(after, before);
}

}  // namespace
