/*
 * Checks the multi-channel ring buffer and its sample helpers, mainly by comparing what goes in
 * with what comes out. ReferenceQueue is a simple model that receives the same frames as the ring,
 * and Block supplies channel buffers together with the pointer arrays that Put and Get take.
 * sampleValue gives frames recognisable values, so a misplaced, lost or repeated frame shows up as
 * a wrong number. The tests rely on a reserve of four frames: a ring of size n holds at most n -
 * 4, which keeps a full ring distinct from an empty one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MyRingBuffers.h"

namespace {

// The plain queue the ring is checked against: one first-in first-out list per channel.
class ReferenceQueue {
 public:
  explicit ReferenceQueue(size_t channels) : samples(channels) {}

  // Reads channel 0 for all of them, which holds because push and pop treat the channels alike. At
  // least one channel is required.
  size_t size() const { return samples[0].size() - head; }

  void push(const std::vector<std::vector<float>>& sources, size_t frames) {
    for (size_t c = 0; c < samples.size(); ++c)
      samples[c].insert(samples[c].end(), sources[c].begin(), sources[c].begin() + frames);
  }

  float at(size_t channel, size_t frame) const { return samples[channel][head + frame]; }

  // Popping only moves the head; the stored frames are erased once it passes 65536. The caller
  // must not pop more than size(), or the unsigned difference there would wrap.
  void pop(size_t frames) {
    head += frames;
    if (head > 1 << 16) {
      for (auto& channel : samples) channel.erase(channel.begin(), channel.begin() + head);
      head = 0;
    }
  }

 private:
  std::vector<std::vector<float>> samples;
  size_t head = 0;
};

// Channel buffers of a test, with the pointer arrays the ring takes.
struct Block {
  // The pointers lead into `data`, so the channel vectors must not be resized afterwards, and a
  // copied Block would still point at the buffers of the one it was copied from.
  Block(size_t channels, size_t frames) : data(channels, std::vector<float>(frames, 0.0f)) {
    for (auto& channel : data) pointers.push_back(channel.data());
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
  const float* const* sources() const { return pointers.data(); }
  uint32_t count() const { return static_cast<uint32_t>(pointers.size()); }
};

// Exact float values that tell every frame and channel apart: channel 0 counts up, channel 1
// counts down, the extra channel sits half-way between.
float sampleValue(size_t channel, uint32_t frame) {
  // A float holds whole numbers exactly up to 2^24 and halves up to 2^23, far above the frame
  // numbers used here, so the tests can compare with ==.
  const float f = static_cast<float>(frame);
  return channel == 0 ? f : channel == 1 ? -f : f + 0.5f;
}

TEST(MyRingBuffers, MatchesAPlainQueueThroughWrapsAndTheReserveForEveryBlockLength) {
  constexpr uint32_t ringSize = 2048;
  constexpr uint32_t maxBlock = 4096;
  Block input(3, maxBlock);
  Block output(3, maxBlock + 60);
  for (uint32_t length = 1; length <= maxBlock; ++length) {
    SCOPED_TRACE(length);
    // The `true` adds an extra channel beyond the counted ones, so a channel count of 2 goes with
    // three buffers.
    MyRingBuffers ring(ringSize, true);
    ASSERT_TRUE(ring.SetNumChannels(2));
    ReferenceQueue reference(3);
    uint32_t nextFrame = 0;
    uint32_t step = 0;
    // Three trips round the ring; reads vary in length so that the fill level wanders between
    // empty and full.
    while (nextFrame < 3 * ringSize) {
      // The same four-frame reserve as in the ring: with 2000 frames held, 44 are free, and a
      // longer block is cut to 44.
      const uint32_t free = ringSize - 4 - static_cast<uint32_t>(reference.size());
      ASSERT_EQ(ring.AvailForPut(), static_cast<int32_t>(free));
      for (size_t c = 0; c < 3; ++c)
        for (uint32_t i = 0; i < length; ++i) input.data[c][i] = sampleValue(c, nextFrame + i);
      const uint32_t written = ring.Put(input.sources(), input.count(), length, false);
      ASSERT_EQ(written, std::min(length, free));
      reference.push(input.data, written);
      nextFrame += written;
      ASSERT_EQ(ring.Len(), reference.size());
      if (written > 0) {
        // GetAt counts back from the write position, so 1 is the newest frame.
        ASSERT_EQ(ring.GetAt(1), sampleValue(0, nextFrame - 1));
      }

      // Gives lengths from 1 to 2098, some above the 2044 frames the ring can hold, so that reads
      // of more than is available occur too. For length 1 the sequence begins 2, 391, 780.
      const uint32_t wanted = (step++ * 389 + length) % (ringSize + 50) + 1;
      const uint32_t read = ring.Get(output.pointers.data(), output.count(), wanted, false);
      ASSERT_EQ(read, std::min<size_t>(wanted, reference.size()));
      for (size_t c = 0; c < 3; ++c)
        for (uint32_t i = 0; i < read; ++i) ASSERT_EQ(output.data[c][i], reference.at(c, i));
      reference.pop(read);
      ASSERT_EQ(ring.AvailForGet(), reference.size());
    }
  }
}

TEST(MyRingBuffers, KeepsTheSizesAndReserveTheRendererRelies) {
  EXPECT_EQ(MyRingBuffers(10, false).GetSize(), 64u);
  EXPECT_EQ(MyRingBuffers(65, false).GetSize(), 65u);
  MyRingBuffers ring(2048, false);
  EXPECT_EQ(ring.GetNumChannels(), 1u);
  EXPECT_EQ(ring.AvailForPut(), 2044);
  EXPECT_EQ(ring.Put(0.25f, 5000), 2044u);
  EXPECT_EQ(ring.AvailForPut(), 0);
  EXPECT_EQ(ring.Len(), 2044u) << "a full ring does not read as empty";
  EXPECT_EQ(ring.Put(0.25f, 1), 0u);
}

TEST(MyRingBuffers, APutThatReachesTheEndOfTheBufferContinuesAtItsStart) {
  MyRingBuffers ring(2048, false);
  // Equal positions mean an empty ring, here with 100 slots left before the end. Of the 300 frames
  // put next, 0 to 99 fill those slots and 100 to 299 continue from slot 0.
  ring.Reset(2048 - 100, 2048 - 100);
  Block input(1, 300);
  for (uint32_t i = 0; i < 300; ++i) input.data[0][i] = sampleValue(0, i);
  ASSERT_EQ(ring.Put(input.sources(), 1, 300, false), 300u);
  EXPECT_EQ(ring.GetAt(300), 0.0f);
  EXPECT_EQ(ring.GetAt(201), 99.0f) << "the last frame before the end of the buffer";
  EXPECT_EQ(ring.GetAt(200), 100.0f) << "the first frame at the start of the buffer";
  Block output(1, 300);
  ASSERT_EQ(ring.Get(output.pointers.data(), 1, 300, false), 300u);
  EXPECT_EQ(output.data, input.data);
}

TEST(MyRingBuffers, ANullOrMissingChannelPointerSkipsThatChannelOnly) {
  MyRingBuffers ring(64, false);
  ASSERT_TRUE(ring.SetNumChannels(3));
  // Every slot of the ring holds 0.5 and the write position is back at the start.
  ring.Put(0.5f, 60);
  // The ring never holds more than 60 of its 64 slots, so filling them all takes two rounds: 60
  // frames, then 4 more that bring the write position back to 0.
  ring.Discard(60);
  ring.Put(0.5f, 4);
  ring.Discard(4);
  const std::vector<float> ones(10, 1.0f);
  const float* sources[] = {ones.data(), nullptr};
  // Two entries for three channels: channel 1 is null, channel 2 has no entry at all.
  ASSERT_EQ(ring.Put(sources, 2, 10, false), 10u);
  Block output(3, 10);
  for (auto& channel : output.data) std::fill(channel.begin(), channel.end(), -7.0f);
  output.pointers[1] = nullptr;
  ASSERT_EQ(ring.Get(output.pointers.data(), 3, 10, false), 10u);
  EXPECT_EQ(output.data[0], ones);
  EXPECT_EQ(output.data[1], std::vector<float>(10, -7.0f)) << "null destination untouched";
  EXPECT_EQ(output.data[2], std::vector<float>(10, 0.5f)) << "the old samples stayed";
}

TEST(MyRingBuffers, AForcedPutDropsTheOldestFramesAndNeverWrapsToEmpty) {
  // Traced for {50, 20, 20, 60}: 50 held and 20 new make 70, so the 10 oldest are dropped and 60
  // remain. In {30, 100, 60, 60} the put alone exceeds the capacity and only 60 of its frames are
  // written.
  struct Case {
    uint32_t held;
    uint32_t put;
    uint32_t written;
    uint32_t lenAfter;
  };
  // A 64-frame ring holds at most 60 frames.
  const Case cases[] = {
      {0, 10, 10, 10}, {50, 10, 10, 60}, {50, 20, 20, 60}, {60, 60, 60, 60}, {30, 100, 60, 60}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.held);
    SCOPED_TRACE(test.put);
    MyRingBuffers ring(64, false);
    for (uint32_t i = 0; i < test.held; ++i) {
      const float value = sampleValue(0, i);
      const float* source = &value;
      ring.Put(&source, 1, 1, false);
    }
    Block input(1, test.put);
    for (uint32_t i = 0; i < test.put; ++i) input.data[0][i] = sampleValue(0, test.held + i);
    EXPECT_EQ(ring.Put(input.sources(), 1, test.put, true), test.written);
    ASSERT_EQ(ring.Len(), test.lenAfter);
    Block output(1, 64);
    ring.Get(output.pointers.data(), 1, 64, false);
    // One past the number of the last frame written. For 30 held and 100 put it is 90, so the ring
    // must contain frames 30 to 89, the first 60 of the new block.
    const uint32_t last = test.held + test.written;
    for (uint32_t i = 0; i < test.lenAfter; ++i)
      EXPECT_EQ(output.data[0][i], sampleValue(0, last - test.lenAfter + i)) << "newest kept";
  }
}

TEST(MyRingBuffers, LatestReadsTheNewestHeldFramesAndDiscardStopsAtEmpty) {
  MyRingBuffers ring(64, true);
  Block input(2, 20);
  for (uint32_t i = 0; i < 20; ++i) {
    input.data[0][i] = sampleValue(0, i);
    input.data[1][i] = sampleValue(2, i);
  }
  ring.Put(input.sources(), 2, 20, false);
  Block output(2, 30);
  // With frames 0 to 19 held, the latest five are 15 to 19. The older 15 are skipped for good,
  // which is why the ring is empty afterwards.
  EXPECT_EQ(ring.Get(output.pointers.data(), 2, 5, true), 5u);
  EXPECT_EQ(output.data[0][0], 15.0f);
  EXPECT_EQ(output.data[1][4], 19.5f) << "the extra channel moves with the others";
  EXPECT_EQ(ring.Len(), 0u);
  ring.Put(input.sources(), 2, 20, false);
  EXPECT_EQ(ring.Get(output.pointers.data(), 2, 30, true), 20u) << "never older than held";
  EXPECT_EQ(output.data[0][0], 0.0f);
  ring.Put(0.0f, 8);
  EXPECT_EQ(ring.Discard(100), 8u);
  EXPECT_EQ(ring.Get(output.pointers.data(), 2, 4, false), 0u) << "an empty ring reads nothing";
  ring.Put(2.0f, 3);
  ring.Get(output.pointers.data(), 2, 3, false);
  EXPECT_EQ(output.data[1][0], -1.0f) << "a value put marks the extra channel";
  // Makes ten frames readable without a put, by length alone.
  ring.ForceLenght(10);
  EXPECT_EQ(ring.Len(), 10u);
  ring.ForceLenght(1000);
  EXPECT_EQ(ring.Len(), 60u) << "the reserve holds";
  // Distances 0 and 65 lie outside a 64-frame ring and read as zero.
  EXPECT_EQ(ring.GetAt(0), 0.0f);
  EXPECT_EQ(ring.GetAt(65), 0.0f);
}

// The renderer bridge changes the count while it holds its rebuild lock and then puts and reads
// with the host's channel pointers, which may be more or fewer than the ring's channels. Under
// the address sanitizer this proves that no call reaches a freed or missing channel.
TEST(MyRingBuffers, ChannelCountChangesEmptyTheRingAndLaterCallsTouchOnlyLiveChannels) {
  MyRingBuffers ring(2048, false);
  Block host(64, 256);
  for (size_t c = 0; c < 64; ++c) std::fill(host.data[c].begin(), host.data[c].end(), c + 1.0f);
  Block chunk(65, 256);
  for (const uint32_t count : {2u, 8u, 2u, 64u, 1u, 0u, 70u, 64u, 3u}) {
    SCOPED_TRACE(count);
    // Gives the ring content before each change, so that the length of 0 checked afterwards is the
    // work of SetNumChannels.
    ring.Put(host.sources(), host.count(), 100, false);
    ASSERT_TRUE(ring.SetNumChannels(count));
    const uint32_t live = std::min(count, MyRingBuffers::maxChannels);
    ASSERT_EQ(ring.GetNumChannels(), live);
    EXPECT_EQ(ring.Len(), 0u);
    EXPECT_EQ(ring.AvailForPut(), 2044);
    for (const uint32_t pointers : {0u, 1u, std::min(live, 64u), 64u}) {
      ASSERT_EQ(ring.Put(host.sources(), pointers, 256, false), 256u);
      // Offers one pointer more than the put had, up to the 65 buffers of `chunk`. Reading the
      // same 256 frames empties the ring for the next round; even a put without pointers advances
      // it by 256.
      ASSERT_EQ(ring.Get(chunk.pointers.data(), std::min(pointers + 1, 65u), 256, false), 256u);
      for (uint32_t c = 0; c < std::min(live, pointers); ++c)
        ASSERT_EQ(chunk.data[c][255], c + 1.0f);
    }
  }
  ring.Put(0.5f, 10);
  // The loop ended with a count of 3, so this call changes nothing and must not empty the ring.
  EXPECT_TRUE(ring.SetNumChannels(3));
  EXPECT_EQ(ring.Len(), 10u) << "the same count keeps the content";
}

TEST(MyRingBuffers, SampleHelpersAddCopyWithOverlapAndFill) {
  std::vector<float> a = {1, 2, 3, 4, 5};
  std::vector<float> b = {10, 20, 30, 40, 50};
  AddSamples(a.data(), b.data(), 3);
  EXPECT_EQ(b, (std::vector<float>{11, 22, 33, 40, 50}));
  // Source and destination overlap by three samples. A plain forward loop would read values it had
  // just overwritten and leave {1, 1, 1, 1, 1}.
  CopySamples(a.data(), a.data() + 1, 4);
  EXPECT_EQ(a, (std::vector<float>{1, 1, 2, 3, 4}));
  InitBlock(0.5f, a.data() + 3, 2);
  EXPECT_EQ(a, (std::vector<float>{1, 1, 2, 0.5f, 0.5f}));
}

}  // namespace
