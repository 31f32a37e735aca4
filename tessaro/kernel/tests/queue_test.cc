/*
 * Runs one set of typed tests on both the blocking queue and the blocking stack. QueueOps and
 * StackOps give the two C interfaces the same member names, and the fixture creates and destroys
 * the container through them. Items are mostly small integers cast to pointers, so there is no
 * memory to manage. The threaded tests run under the watchdog, since a pop that is never woken
 * would otherwise hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "hx_queue.h"
#include "hx_stack.h"
#include "watchdog.h"

namespace {

// Values start at 1, because Item(0) would be a null pointer, which is also try_pop's answer for
// an empty container.
void* Item(uintptr_t value) { return reinterpret_cast<void*>(value); }

// The same behaviours hold for both blocking containers; only the order differs.
struct QueueOps {
  using Container = _HXQueue;
  static constexpr auto create = hx_queue_create;
  static constexpr auto destroy = hx_queue_destroy;
  static constexpr auto push = hx_queue_push;
  static constexpr auto pop = hx_queue_pop;
  static constexpr auto try_pop = hx_queue_try_pop;
  static constexpr bool first_in_first_out = true;
};

struct StackOps {
  using Container = _HXStack;
  static constexpr auto create = hx_stack_create;
  static constexpr auto destroy = hx_stack_destroy;
  static constexpr auto push = hx_stack_push;
  static constexpr auto pop = hx_stack_pop;
  static constexpr auto try_pop = hx_stack_try_pop;
  static constexpr bool first_in_first_out = false;
};

template <typename Ops>
class BlockingContainer : public ::testing::Test {
 protected:
  void TearDown() override { Ops::destroy(container_); }
  typename Ops::Container* container_ = Ops::create();
};

using Kinds = ::testing::Types<QueueOps, StackOps>;
TYPED_TEST_SUITE(BlockingContainer, Kinds);

TYPED_TEST(BlockingContainer, PopsInItsOwnOrderThenTryPopIsEmpty) {
  // The base class depends on the template parameter, so its members must be reached through this.
  for (uintptr_t value : {1, 2, 3}) TypeParam::push(this->container_, Item(value));
  const std::vector<uintptr_t> expected = TypeParam::first_in_first_out
                                              ? std::vector<uintptr_t>{1, 2, 3}
                                              : std::vector<uintptr_t>{3, 2, 1};
  std::vector<uintptr_t> popped;
  for (int i = 0; i < 3; ++i)
    popped.push_back(reinterpret_cast<uintptr_t>(TypeParam::pop(this->container_)));
  EXPECT_EQ(popped, expected);
  EXPECT_EQ(TypeParam::try_pop(this->container_), nullptr);
}

TYPED_TEST(BlockingContainer, ABlockedPopReturnsAfterAnotherThreadPushes) {
  std::atomic<bool> popped{false};
  void* received = nullptr;
  hx_test::RunWithWatchdog([&] {
    std::thread consumer([&] {
      received = TypeParam::pop(this->container_);
      popped = true;
    });
    // Give the consumer time to block on the empty container first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // If the consumer starts late this still passes; a slow machine weakens the check but cannot
    // make it fail.
    EXPECT_FALSE(popped.load());
    TypeParam::push(this->container_, Item(42));
    consumer.join();
  });
  // received is a plain variable; the join above is what makes reading it here valid.
  EXPECT_EQ(received, Item(42));
}

TYPED_TEST(BlockingContainer, ManyProducersAndConsumersLoseNoItem) {
  constexpr uintptr_t kPerProducer = 2000;
  constexpr int kThreads = 3;
  std::atomic<uint64_t> sum{0};
  hx_test::RunWithWatchdog([&] {
    std::vector<std::thread> threads;
    for (int p = 0; p < kThreads; ++p) {
      threads.emplace_back([&] {
        for (uintptr_t i = 1; i <= kPerProducer; ++i) TypeParam::push(this->container_, Item(i));
      });
      threads.emplace_back([&] {
        // Three consumers take 2000 items each, exactly what three producers push, so no pop is
        // left waiting. The sum comes to 3 * 2000 * 2001 / 2 = 6003000.
        for (uintptr_t i = 0; i < kPerProducer; ++i) {
          sum += reinterpret_cast<uintptr_t>(TypeParam::pop(this->container_));
        }
      });
    }
    for (auto& thread : threads) thread.join();
  });
  EXPECT_EQ(sum.load(), kThreads * kPerProducer * (kPerProducer + 1) / 2);
  EXPECT_EQ(TypeParam::try_pop(this->container_), nullptr);
}

TYPED_TEST(BlockingContainer, DestroyWithItemsLeftLeavesTheItemsAlone) {
  int item = 7;
  TypeParam::push(this->container_, &item);
  // A null item can be pushed as well, and destroying must cope with it.
  TypeParam::push(this->container_, nullptr);
  TypeParam::destroy(this->container_);
  // TearDown destroys whatever container_ holds, so it has to be null to avoid a second destroy.
  this->container_ = nullptr;
  EXPECT_EQ(item, 7);
  TypeParam::destroy(nullptr);
}

}  // namespace
