#include "hrtf/hrtf_u32_set.h"

#include <gtest/gtest.h>

#include <set>

namespace tessaro {

namespace {

TEST(U32Set, ReportsEachValueNewExactlyOnceAcrossGrowth) {
  hrtf::U32Set set;
  std::set<uint32_t> reference;
  for (uint32_t i = 0; i < 5000; ++i) {
    // Multiples of 4096 collide in the low bits, repeats of earlier values must not be new.
    const uint32_t value = (i % 3 == 0) ? (i / 3) * 4096u : i % 1000;
    bool added = false;
    ASSERT_TRUE(set.Insert(value, added));
    EXPECT_EQ(added, reference.insert(value).second) << value;
  }
  set.Clear();
  bool added = false;
  ASSERT_TRUE(set.Insert(0, added));
  EXPECT_TRUE(added);
  ASSERT_TRUE(set.Insert(0xFFFFFFFFu, added));
  EXPECT_TRUE(added);
}

}  // namespace

}  // namespace tessaro
