/*
 * Tests containers meant for one writing and one reading side: a buffer that keeps the newest
 * message, a fixed queue and stack, and a linked queue and stack. The first tests use a single
 * thread to settle order, capacity and the answers when full or empty. The stress tests then run
 * one producer thread against a consumer in the test body, which keeps to one thread per side. The
 * buffer and the fixed containers copy elements of a given size, so there Message reveals torn
 * copies; the linked ones carry pointers made by Item.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "hx_spsc.h"
#include "watchdog.h"

namespace {

// The tests start at 1, since a null pointer from a linked pop means that nothing was there.
void* Item(uintptr_t value) { return reinterpret_cast<void*>(value); }

TEST(SpscBufferTest, ReadsOnlyTheNewestMessageAndEachOnlyOnce) {
  _HXSpscBuffer* buffer = hx_spsc_buffer_create(sizeof(int));
  int out = -1;
  EXPECT_FALSE(hx_spsc_buffer_read(buffer, &out));
  // A read that finds nothing must leave the caller's variable as it was.
  EXPECT_EQ(out, -1);
  const int a = 1, b = 2, c = 3;
  hx_spsc_buffer_write(buffer, &a);
  // Replaces the unread first message, which the reader therefore never sees.
  hx_spsc_buffer_write(buffer, &b);
  EXPECT_TRUE(hx_spsc_buffer_read(buffer, &out));
  EXPECT_EQ(out, 2);
  EXPECT_FALSE(hx_spsc_buffer_read(buffer, &out));
  hx_spsc_buffer_write(buffer, &c);
  EXPECT_TRUE(hx_spsc_buffer_read(buffer, &out));
  EXPECT_EQ(out, 3);
  EXPECT_FALSE(hx_spsc_buffer_read(buffer, &out));
  hx_spsc_buffer_destroy(buffer);
  hx_spsc_buffer_destroy(nullptr);
}

TEST(SpscFixedQueueTest, HoldsExactlyItsCapacityAcrossTheWrapPoint) {
  _HXSpscFixedQueue* queue = hx_spsc_fixed_queue_create(sizeof(int), 3);
  int next_in = 0, next_out = 0;
  // Shift both indices around the four slots several times, checking fullness at each offset.
  for (int round = 0; round < 9; ++round) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(hx_spsc_fixed_queue_push(queue, &next_in)) << round;
      ++next_in;
    }
    // next_in does not advance on a refused push, so the same value is offered again and the
    // sequence has no gap.
    EXPECT_FALSE(hx_spsc_fixed_queue_push(queue, &next_in)) << round;
    for (int i = 0; i < 2; ++i) {
      int out = -1;
      ASSERT_TRUE(hx_spsc_fixed_queue_pop(queue, &out));
      EXPECT_EQ(out, next_out++);
    }
    // A round moves 3 + 2 = 5 elements through the four slots, so the next one starts one slot
    // further on. Nine rounds start at every offset at least twice.
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(hx_spsc_fixed_queue_push(queue, &next_in));
      ++next_in;
    }
    EXPECT_FALSE(hx_spsc_fixed_queue_push(queue, &next_in)) << round;
    int out = -1;
    while (hx_spsc_fixed_queue_pop(queue, &out)) EXPECT_EQ(out, next_out++);
    EXPECT_EQ(next_out, next_in);
  }
  hx_spsc_fixed_queue_destroy(queue);
}

// Such a queue is full and empty at once, so both operations must refuse without touching a slot.
TEST(SpscFixedQueueTest, CapacityZeroIsAlwaysFull) {
  _HXSpscFixedQueue* queue = hx_spsc_fixed_queue_create(sizeof(int), 0);
  const int value = 1;
  int out = 0;
  EXPECT_FALSE(hx_spsc_fixed_queue_push(queue, &value));
  EXPECT_FALSE(hx_spsc_fixed_queue_pop(queue, &out));
  hx_spsc_fixed_queue_destroy(queue);
}

TEST(SpscFixedStackTest, HoldsOneLessThanItsCapacityNewestFirst) {
  _HXSpscFixedStack* stack = hx_spsc_fixed_stack_create(sizeof(int), 3);
  const int a = 1, b = 2;
  EXPECT_TRUE(hx_spsc_fixed_stack_push(stack, &a));
  EXPECT_TRUE(hx_spsc_fixed_stack_push(stack, &b));
  // Capacity 3 leaves room for two elements here, whereas the fixed queue above takes three.
  EXPECT_FALSE(hx_spsc_fixed_stack_push(stack, &a));
  int out = 0;
  EXPECT_TRUE(hx_spsc_fixed_stack_pop(stack, &out));
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(hx_spsc_fixed_stack_pop(stack, &out));
  EXPECT_EQ(out, 1);
  EXPECT_FALSE(hx_spsc_fixed_stack_pop(stack, &out));
  hx_spsc_fixed_stack_destroy(stack);
}

TEST(SpscFixedStackTest, CapacitiesBelowTwoRefuseEveryPush) {
  // Capacity 1 leaves room for none. Capacity 0 is a case of its own, because subtracting one from
  // an unsigned zero would wrap to a huge limit.
  for (size_t capacity : {0u, 1u}) {
    _HXSpscFixedStack* stack = hx_spsc_fixed_stack_create(sizeof(int), capacity);
    const int value = 1;
    EXPECT_FALSE(hx_spsc_fixed_stack_push(stack, &value)) << capacity;
    hx_spsc_fixed_stack_destroy(stack);
  }
}

TEST(SpscLinkedTest, QueueKeepsPushOrderAndStackReversesIt) {
  _HXSpscQueue* queue = hx_spsc_queue_create();
  _HXSpscStack* stack = hx_spsc_stack_create();
  for (uintptr_t value : {1, 2, 3}) {
    hx_spsc_queue_push(queue, Item(value));
    hx_spsc_stack_push(stack, Item(value));
  }
  for (uintptr_t value : {1, 2, 3}) EXPECT_EQ(hx_spsc_queue_pop(queue), Item(value));
  for (uintptr_t value : {3, 2, 1}) EXPECT_EQ(hx_spsc_stack_pop(stack), Item(value));
  EXPECT_EQ(hx_spsc_queue_pop(queue), nullptr);
  EXPECT_EQ(hx_spsc_stack_pop(stack), nullptr);
  // Destroying with items left frees only the nodes.
  int item = 5;
  hx_spsc_queue_push(queue, &item);
  hx_spsc_stack_push(stack, &item);
  hx_spsc_queue_destroy(queue);
  hx_spsc_stack_destroy(stack);
  EXPECT_EQ(item, 5);
  hx_spsc_queue_destroy(nullptr);
  hx_spsc_stack_destroy(nullptr);
}

// A message that shows whether it was copied whole: every word carries the sequence number.
struct Message {
  uint64_t sequence;
  uint64_t words[7];
};

// Multiplying by an odd number modulo 2^64 maps different sequences to different words. A copy
// that mixes words of two messages therefore fails IsWhole.
Message MakeMessage(uint64_t sequence) {
  Message message{sequence, {}};
  for (uint64_t& word : message.words) word = sequence * 0x9E3779B97F4A7C15ull;
  return message;
}

bool IsWhole(const Message& message) {
  for (uint64_t word : message.words) {
    if (word != message.sequence * 0x9E3779B97F4A7C15ull) return false;
  }
  return true;
}

// Sequences run from 1 to this value, which leaves 0 free to mean that nothing has been received
// yet.
constexpr uint64_t kMessages = 200000;

// Both sides must be on a processor for each hand-over, which a loaded machine or a sanitizer
// slows by far more than it slows a plain test; a lost message still fails in bounded time.
void RunStress(const std::function<void()>& body) {
  hx_test::RunWithWatchdog(body, std::chrono::seconds(60));
}

// How a side that finds its structure full or empty waits for the other: it spins a little,
// which hands over fast while both sides run, then yields, so that on a busy or single core the
// other side gets the processor.
class Backoff {
 public:
  void Miss() {
    // The first 64 misses in a row spin; the 65th and later ones yield until a hit resets the
    // count.
    if (++misses_ > 64) std::this_thread::yield();
  }
  void Hit() { misses_ = 0; }

 private:
  int misses_ = 0;
};

TEST(SpscStressTest, DoubleBufferHandsOverWholeMessagesInOrderEndingWithTheLast) {
  _HXSpscBuffer* buffer = hx_spsc_buffer_create(sizeof(Message));
  std::atomic<bool> writer_done{false};
  uint64_t torn = 0, backwards = 0, last = 0;
  RunStress([&] {
    std::thread writer([&] {
      for (uint64_t sequence = 1; sequence <= kMessages; ++sequence) {
        const Message message = MakeMessage(sequence);
        // The writer never waits for the reader, so messages may be skipped. The test asks only
        // that sequences rise and that the last one arrives.
        hx_spsc_buffer_write(buffer, &message);
      }
      writer_done = true;
    });
    Message message{};
    for (;;) {
      // The flag must be read before the buffer is drained. Read afterwards, it could turn true
      // just after the final message was written, and the loop would end without that message.
      const bool done = writer_done.load();
      while (hx_spsc_buffer_read(buffer, &message)) {
        if (!IsWhole(message)) ++torn;
        // An equal sequence counts as well, since it means that one message was read twice.
        if (message.sequence <= last) ++backwards;
        last = message.sequence;
      }
      if (done) break;
    }
    writer.join();
  });
  EXPECT_EQ(torn, 0u);
  EXPECT_EQ(backwards, 0u);
  EXPECT_EQ(last, kMessages);
  hx_spsc_buffer_destroy(buffer);
}

TEST(SpscStressTest, FixedQueueDeliversEveryMessageWholeAndInOrder) {
  _HXSpscFixedQueue* queue = hx_spsc_fixed_queue_create(sizeof(Message), 7);
  uint64_t expected = 1, faults = 0;
  RunStress([&] {
    std::thread producer([&] {
      for (uint64_t sequence = 1; sequence <= kMessages; ++sequence) {
        const Message message = MakeMessage(sequence);
        // Starts afresh for each message, so the producer has no need to call Hit.
        Backoff backoff;
        while (!hx_spsc_fixed_queue_push(queue, &message)) backoff.Miss();
      }
    });
    Message message{};
    Backoff backoff;
    while (expected <= kMessages) {
      if (!hx_spsc_fixed_queue_pop(queue, &message)) {
        backoff.Miss();
        continue;
      }
      backoff.Hit();
      if (!IsWhole(message) || message.sequence != expected) ++faults;
      // Goes on from the message received, so one gap counts as one fault: after 5, a 7 adds a
      // single fault and 8 is expected next.
      expected = message.sequence + 1;
    }
    producer.join();
  });
  EXPECT_EQ(faults, 0u);
  hx_spsc_fixed_queue_destroy(queue);
}

TEST(SpscStressTest, FixedStackLosesAndTearsNothing) {
  _HXSpscFixedStack* stack = hx_spsc_fixed_stack_create(sizeof(Message), 5);
  uint64_t sum = 0, received = 0, torn = 0;
  RunStress([&] {
    std::thread producer([&] {
      for (uint64_t sequence = 1; sequence <= kMessages; ++sequence) {
        const Message message = MakeMessage(sequence);
        Backoff backoff;
        while (!hx_spsc_fixed_stack_push(stack, &message)) backoff.Miss();
      }
    });
    Message message{};
    Backoff backoff;
    // Pops mix with pushes, so no fixed order can be expected from the stack. The number received
    // and the sum, 200000 * 200001 / 2 = 20000100000, stand in for it.
    while (received < kMessages) {
      if (!hx_spsc_fixed_stack_pop(stack, &message)) {
        backoff.Miss();
        continue;
      }
      backoff.Hit();
      if (!IsWhole(message)) ++torn;
      sum += message.sequence;
      ++received;
    }
    producer.join();
  });
  EXPECT_EQ(torn, 0u);
  EXPECT_EQ(sum, kMessages * (kMessages + 1) / 2);
  hx_spsc_fixed_stack_destroy(stack);
}

TEST(SpscStressTest, LinkedQueueKeepsOrderAndLinkedStackLosesNothing) {
  _HXSpscQueue* queue = hx_spsc_queue_create();
  _HXSpscStack* stack = hx_spsc_stack_create();
  uint64_t out_of_order = 0, stack_sum = 0;
  RunStress([&] {
    std::thread producer([&] {
      for (uintptr_t sequence = 1; sequence <= kMessages; ++sequence) {
        hx_spsc_queue_push(queue, Item(sequence));
        hx_spsc_stack_push(stack, Item(sequence));
      }
    });
    uintptr_t expected = 1;
    uint64_t from_stack = 0;
    Backoff backoff;
    // Runs until both containers are finished; either may run dry while the other still has items
    // to deliver.
    while (expected <= kMessages || from_stack < kMessages) {
      bool took = false;
      if (void* item = hx_spsc_queue_pop(queue)) {
        if (reinterpret_cast<uintptr_t>(item) != expected) ++out_of_order;
        expected = reinterpret_cast<uintptr_t>(item) + 1;
        took = true;
      }
      if (void* item = hx_spsc_stack_pop(stack)) {
        stack_sum += reinterpret_cast<uintptr_t>(item);
        ++from_stack;
        took = true;
      }
      // Only a pass that finds both containers empty counts as a miss, so the consumer does not
      // yield while one of them still delivers.
      if (took) {
        backoff.Hit();
      } else {
        backoff.Miss();
      }
    }
    // The producer must have ended before the containers it pushes to are destroyed below.
    producer.join();
  });
  EXPECT_EQ(out_of_order, 0u);
  EXPECT_EQ(stack_sum, kMessages * (kMessages + 1) / 2);
  hx_spsc_queue_destroy(queue);
  hx_spsc_stack_destroy(stack);
}

}  // namespace
