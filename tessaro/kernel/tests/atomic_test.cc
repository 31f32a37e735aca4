/*
 * Checks the atomic functions at 8, 16, 32 and 64 bits for wrapping, returned old values and
 * whole-width access. A traits template maps each integer type to the functions of its width, so
 * one typed test body runs on all four. Separate tests cover pointers and neighbouring bytes.
 * Everything runs on a single thread, so it is the results that are tested, not the ordering
 * between threads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "hx_atomic.h"

namespace {

// One table of the nine members per width, so every case runs on all four widths.
template <typename T>
struct Members;

// Pastes the width into each function name and keeps the function pointers as constants, so a test
// can write M::load whatever the type.
#define HX_TEST_MEMBERS(width, type)                                                  \
  template <>                                                                         \
  struct Members<type> {                                                              \
    static constexpr auto load = hx_atomic_load_impl_##width;                         \
    static constexpr auto store = hx_atomic_store_impl_##width;                       \
    static constexpr auto exchange = hx_atomic_exchange_impl_##width;                 \
    static constexpr auto compare_exchange = hx_atomic_compare_exchange_impl_##width; \
    static constexpr auto fetch_add = hx_atomic_fetch_add_impl_##width;               \
    static constexpr auto fetch_sub = hx_atomic_fetch_sub_impl_##width;               \
    static constexpr auto fetch_and = hx_atomic_fetch_and_impl_##width;               \
    static constexpr auto fetch_or = hx_atomic_fetch_or_impl_##width;                 \
    static constexpr auto fetch_xor = hx_atomic_fetch_xor_impl_##width;               \
  };

HX_TEST_MEMBERS(8, uint8_t)
HX_TEST_MEMBERS(16, uint16_t)
HX_TEST_MEMBERS(32, uint32_t)
HX_TEST_MEMBERS(64, uint64_t)

template <typename T>
class AtomicWidth : public ::testing::Test {};

using Widths = ::testing::Types<uint8_t, uint16_t, uint32_t, uint64_t>;
// Instantiates every TYPED_TEST below once per listed type, with the type available as TypeParam.
TYPED_TEST_SUITE(AtomicWidth, Widths);

TYPED_TEST(AtomicWidth, AdditionAndSubtractionWrapAtTheWidth) {
  using T = TypeParam;
  using M = Members<T>;
  const T max = std::numeric_limits<T>::max();
  const T one = 1;
  T object = max;
  T out = 0;
  // At 8 bits 255 + 1 gives 0, and the subtraction below takes 0 back to 255. Operands and results
  // travel by pointer, so even the constant 1 needs a variable.
  M::fetch_add(&object, &out, &one);
  EXPECT_EQ(out, max);
  EXPECT_EQ(object, 0);
  M::fetch_sub(&object, &out, &one);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(object, max);
}

TYPED_TEST(AtomicWidth, CompareExchangeReportsTheValueFoundOnFailure) {
  using T = TypeParam;
  using M = Members<T>;
  T object = 2;
  T expected = 1;
  const T desired = 3;
  // The object holds 2, not the expected 1, so nothing is stored and expected becomes 2. The same
  // call can then succeed without a fresh load, which is what the retry loops of the lock-free
  // stacks depend on.
  EXPECT_FALSE(M::compare_exchange(&object, &expected, &desired));
  EXPECT_EQ(object, 2);
  EXPECT_EQ(expected, 2);
  EXPECT_TRUE(M::compare_exchange(&object, &expected, &desired));
  EXPECT_EQ(object, 3);
  // On success expected keeps its value.
  EXPECT_EQ(expected, 2);
}

TYPED_TEST(AtomicWidth, BitwiseMembersReturnTheOldValue) {
  using T = TypeParam;
  using M = Members<T>;
  const T low = 0x0F;
  const T all = std::numeric_limits<T>::max();
  T object = 0x3C;
  T out = 0;
  // The three steps build on each other: 0x3C and 0x0F give 0x0C, or with 0x0F gives 0x0F, and xor
  // with all ones gives 0xF0 at 8 bits or 0xFFF0 at 16. Each time out receives the value from
  // before the step.
  M::fetch_and(&object, &out, &low);
  EXPECT_EQ(out, 0x3C);
  EXPECT_EQ(object, 0x0C);
  M::fetch_or(&object, &out, &low);
  EXPECT_EQ(out, 0x0C);
  EXPECT_EQ(object, 0x0F);
  M::fetch_xor(&object, &out, &all);
  EXPECT_EQ(out, 0x0F);
  EXPECT_EQ(object, static_cast<T>(all ^ 0x0F));
}

TYPED_TEST(AtomicWidth, LoadStoreAndExchangeMoveWholeValues) {
  using T = TypeParam;
  using M = Members<T>;
  // All bits but the lowest are set, 0xFE at 8 bits, so a load or store that was too narrow would
  // lose the upper bytes and fail the comparison.
  const T high = static_cast<T>(std::numeric_limits<T>::max() - 1);
  T object = 0;
  T out = 0;
  M::store(&object, &high);
  M::load(&object, &out);
  EXPECT_EQ(out, high);
  const T replacement = 7;
  M::exchange(&object, &out, &replacement);
  EXPECT_EQ(out, high);
  EXPECT_EQ(object, 7);
}

TEST(AtomicTest, XorOfTheLowByteWithAllOnesLeavesTheHighByte) {
  uint16_t object = 255;
  uint16_t out = 0;
  const uint16_t all = 0xFFFF;
  hx_atomic_fetch_xor_impl_16(&object, &out, &all);
  // 0x00FF xor 0xFFFF is 0xFF00, which is 65280.
  EXPECT_EQ(object, 65280);
  EXPECT_EQ(out, 255);
}

TEST(AtomicTest, SixtyFourBitExchangeCarriesPointers) {
  int first = 0, second = 0;
  int* object = &first;
  int* out = nullptr;
  int* replacement = &second;
  // The object is itself a pointer, so its address is passed and the eight bytes of the pointer
  // are exchanged. The linked queue and stack move their nodes in the same way.
  hx_atomic_exchange_impl_64(&object, &out, &replacement);
  EXPECT_EQ(out, &first);
  EXPECT_EQ(object, &second);
}

TEST(AtomicTest, NarrowMembersTouchOnlyTheirOwnBytes) {
  uint8_t bytes[4] = {0xAA, 0x00, 0xBB, 0xCC};
  const uint8_t value = 0x11;
  // A store wider than one byte starting here would overwrite the 0xBB that follows.
  hx_atomic_store_impl_8(&bytes[1], &value);
  EXPECT_EQ(bytes[0], 0xAA);
  EXPECT_EQ(bytes[1], 0x11);
  EXPECT_EQ(bytes[2], 0xBB);
}

}  // namespace
