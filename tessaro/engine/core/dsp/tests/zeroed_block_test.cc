// The owner of zeroed blocks: contents, the one-element block for an empty request, no attempt
// at a size that cannot be expressed, hand-over by move and Release, and channel layout.
#include "dsp/zeroed_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "allocation_hook.h"

namespace tessaro {

namespace {

TEST(ZeroedBlock, HoldsZeroedElementsAndAnEmptyRequestStillGetsABlock) {
  ZeroedBlock<float> samples(1000);
  ASSERT_TRUE(samples);
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(samples[i], 0.0f) << i;
  ZeroedBlock<float*> none(0);
  // An empty request still yields a block, so a false owner can stand for failure alone.
  EXPECT_TRUE(none);
  EXPECT_EQ(ElementCount(-5), 0u);
}

TEST(ZeroedBlock, ASizeBeyondAnyMemoryIsRefusedWithoutAnAllocation) {
  allocation_hook::ForgetLargest();
  const long before = allocation_hook::Count();
  // This many doubles take about twice SIZE_MAX bytes, so the product would wrap round to a
  // smaller number if it were computed unchecked.
  ZeroedBlock<double> huge(SIZE_MAX / 4);
  EXPECT_FALSE(huge);
  EXPECT_EQ(allocation_hook::Count(), before);
}

TEST(ZeroedBlock, AFailedAllocationGivesAnEmptyOwner) {
  allocation_hook::FailOne(0);
  ZeroedBlock<float> block(16);
  allocation_hook::Reset();
  EXPECT_FALSE(block);
  EXPECT_EQ(block.get(), nullptr);
}

TEST(ZeroedBlock, MovingAndReleasingHandTheBlockOn) {
  ZeroedBlock<int16_t> first(8);
  int16_t* block = first.get();
  ZeroedBlock<int16_t> second(std::move(first));
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_EQ(second.get(), block);
  ZeroedBlock<int16_t> third(4);
  // The target already owns a block of 4, which the assignment has to replace with the one handed
  // over.
  third = std::move(second);
  EXPECT_EQ(third.get(), block);
  int16_t* released = third.Release();
  EXPECT_EQ(released, block);
  EXPECT_FALSE(third);
  // After Release the block belongs to the caller, who has to free it with hx_free.
  hx_free(released);
}

TEST(ChannelBlock, ChannelsFollowEachOtherInOneZeroedBlock) {
  ChannelBlock channels(3, 5);
  ASSERT_TRUE(channels);
  for (int c = 0; c < 3; ++c) {
    // Channels lie 5 floats apart, so channel 2 starts 10 floats after channel 0.
    EXPECT_EQ(channels[c], channels[0] + 5 * c);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(channels.get()[c][i], 0.0f);
  }
  allocation_hook::FailOne(1);
  ChannelBlock failed(3, 5);
  allocation_hook::Reset();
  // After a failed allocation the owner is empty as a whole, including the array of channel
  // pointers.
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.get(), nullptr);
}

}  // namespace

}  // namespace tessaro
