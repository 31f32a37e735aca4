// Write and read positions through the block cycle: rewinding by process and by a new buffer
// size, disabled objects, transfers cut to what fits, and a cycle that allocates nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "allocation_hook.h"
#include "context_test_support.h"

namespace {

using context_test::BoundContextTest;

// No listener has an HRTF set here, so no renderer exists and the test sees only how the positions
// are counted.
TEST(BufferPositions, ProcessRewindsEnabledWritersAndTheEnabledListener) {
  tessaro_context* context = tessaro_context_create(48000, 256);
  tessaro_source* enabled = tessaro_source_create(context);
  tessaro_source* disabled = tessaro_source_create(context);
  tessaro_bed* bed = tessaro_bed_create(context, 2, TESSARO_LAYOUT_STEREO);
  tessaro_bed* quiet_bed = tessaro_bed_create(context, 2, TESSARO_LAYOUT_STEREO);
  tessaro_source_set_enabled(disabled, false);
  tessaro_bed_set_enabled(quiet_bed, false);
  EXPECT_EQ(tessaro_source_buffer_space(enabled), 256u);

  // Without a renderer, writes store nothing and only advance.
  std::vector<float> samples(2 * 256, 0.5f);
  tessaro_source_buffer_write(enabled, samples.data(), 100);
  // A disabled object still accepts writes; being disabled only affects whether process rewinds
  // it.
  tessaro_source_buffer_write_silence(disabled, 100);
  tessaro_bed_buffer_write(bed, samples.data(), 100);
  tessaro_bed_buffer_write_silence(quiet_bed, 100);
  EXPECT_EQ(tessaro_source_buffer_space(enabled), 156u);
  EXPECT_EQ(tessaro_bed_buffer_space(bed), 156u);

  // No listener: the writers still rewind.
  tessaro_context_process(context);
  EXPECT_EQ(tessaro_source_buffer_space(enabled), 256u);
  EXPECT_EQ(tessaro_bed_buffer_space(bed), 256u);
  // The disabled source and bed keep their 100 written frames, so 156 of 256 stay free.
  EXPECT_EQ(tessaro_source_buffer_space(disabled), 156u);
  EXPECT_EQ(tessaro_bed_buffer_space(quiet_bed), 156u);

  tessaro_listener* listener = tessaro_listener_create(context, 2, TESSARO_LAYOUT_STEREO);
  // A new listener has nothing to read until the first process call offers it a full block.
  EXPECT_EQ(tessaro_listener_buffer_size(listener), 0u);
  tessaro_context_process(context);
  EXPECT_EQ(tessaro_listener_buffer_size(listener), 256u);
  tessaro_listener_buffer_read(listener, samples.data(), 56);
  // Reading 56 of the 256 frames leaves 200.
  EXPECT_EQ(tessaro_listener_buffer_size(listener), 200u);
  tessaro_listener_set_enabled(listener, false);
  tessaro_source_buffer_write(enabled, samples.data(), 10);
  tessaro_context_process(context);
  // The disabled listener keeps its unread 200 frames instead of getting a new block, while the
  // enabled source still rewinds.
  EXPECT_EQ(tessaro_listener_buffer_size(listener), 200u);
  EXPECT_EQ(tessaro_source_buffer_space(enabled), 256u);

  // A disabled source that is never reset loses its space and stays at 0.
  for (int block = 0; block < 3; ++block) {
    tessaro_source_buffer_write(disabled, samples.data(), 100);
    tessaro_context_process(context);
  }
  EXPECT_EQ(tessaro_source_buffer_space(disabled), 0u);
  tessaro_source_buffer_reset(disabled);
  EXPECT_EQ(tessaro_source_buffer_space(disabled), 256u);

  // A new buffer size rewinds everything, enabled or not.
  tessaro_source_buffer_write(disabled, samples.data(), 10);
  tessaro_bed_buffer_write(quiet_bed, samples.data(), 10);
  // Without the rewind the source would offer 502 frames and the bed 402.
  tessaro_context_set_buffer_size(context, 512);
  EXPECT_EQ(tessaro_source_buffer_space(disabled), 512u);
  EXPECT_EQ(tessaro_bed_buffer_space(quiet_bed), 512u);

  // Resetting a listener leaves nothing to read, whereas resetting a source gives it back its full
  // space.
  tessaro_listener_buffer_reset(listener);
  EXPECT_EQ(tessaro_listener_buffer_size(listener), 0u);

  tessaro_listener_destroy(listener);
  tessaro_bed_destroy(quiet_bed);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(disabled);
  tessaro_source_destroy(enabled);
  tessaro_context_destroy(context);
}

TEST_F(BoundContextTest, WritesLandAtTheWritePosition) {
  tessaro_source* source = tessaro_source_create(context_);
  std::vector<float> ramp(256);
  // Fractions of 256 are exact in a float, so the comparison below can ask for equality.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 256.0f;
  tessaro_source_buffer_write(source, ramp.data(), 100);
  tessaro_source_buffer_write_silence(source, 6);
  // Starts at element 106 so that value and frame index agree again after 100 samples and 6 silent
  // frames.
  tessaro_source_buffer_write(source, ramp.data() + 106, 150);
  const float* frame = MOX_sourceGetFrame(source->renderer_source, nullptr);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(frame[i], i >= 100 && i < 106 ? 0.0f : ramp[i]) << i;
  }
  tessaro_source_destroy(source);
}

TEST_F(BoundContextTest, TransfersStopAtTheEndOfTheBuffer) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_bed* bed = tessaro_bed_create(context_, 4, TESSARO_LAYOUT_SID_N3D);
  std::vector<float> samples(4 * 300, 0.25f);
  tessaro_source_buffer_write(source, samples.data(), 300);
  tessaro_bed_buffer_write(bed, samples.data(), 300);
  // Of the 300 frames offered 256 fit; the other 44 are dropped.
  EXPECT_EQ(tessaro_source_buffer_space(source), 0u);
  EXPECT_EQ(tessaro_bed_buffer_space(bed), 0u);
  // Writing to a full buffer must change nothing, not even by a single frame.
  tessaro_source_buffer_write(source, samples.data(), 1);
  tessaro_bed_buffer_write_silence(bed, 1);
  EXPECT_EQ(tessaro_source_buffer_space(source), 0u);

  tessaro_context_process(context_);
  // A marker value fills the output, with room for 300 frames, to show exactly where the read
  // stops.
  std::vector<float> output(2 * 300, -7.0f);
  tessaro_listener_buffer_read(listener_, output.data(), 300);
  EXPECT_EQ(tessaro_listener_buffer_size(listener_), 0u);
  // Frame 255 is the last one read, so its right sample has been overwritten; the first sample of
  // frame 256 below still holds the marker.
  EXPECT_NE(output[2 * 255 + 1], -7.0f);
  EXPECT_EQ(output[2 * 256], -7.0f);

  // A buffer size the renderer refuses keeps its larger frames; transfers still fit.
  tessaro_context_set_buffer_size(context_, 100);
  EXPECT_EQ(MOX_mixerGetFrameLength(Renderer(), nullptr), 256);
  tessaro_source_buffer_write(source, samples.data(), 300);
  EXPECT_EQ(tessaro_source_buffer_space(source), 0u);
  tessaro_bed_destroy(bed);
  tessaro_source_destroy(source);
}

// Sizes beyond the longest frame are refused before anything is allocated for them, and every
// object goes on offering the frames that are rendered.
TEST_F(BoundContextTest, BufferSizesAboveTheLongestFrameAreRefusedWithoutAllocatingForThem) {
  tessaro_source* source = tessaro_source_create(context_);
  constexpr size_t kMegabyte = size_t{1} << 20;
  // Begins one above the longest accepted length, 65536, and goes on to the largest 32-bit number
  // and the largest size_t.
  for (size_t size : {size_t{65537}, size_t{100000000}, size_t{4294967295u}, SIZE_MAX}) {
    SCOPED_TRACE(size);
    // Clears the recorded maximum, so that each size is judged by its own allocations. A single
    // buffer of 100000000 floats would take 400 MB, far beyond the limit of one megabyte.
    allocation_hook::ForgetLargest();
    tessaro_context_set_buffer_size(context_, size);
    EXPECT_LT(allocation_hook::Largest(), kMegabyte);
    // The context reports the size it was asked for, although the renderer stays at 256 frames and
    // the source's space follows the renderer.
    EXPECT_EQ(tessaro_context_buffer_size(context_), size);
    EXPECT_EQ(MOX_mixerGetFrameLength(Renderer(), nullptr), 256);
    EXPECT_EQ(tessaro_source_buffer_space(source), 256u);
    tessaro_context_process(context_);
    EXPECT_EQ(tessaro_listener_buffer_size(listener_), 256u);
  }
  // The limit itself is accepted, and the source then offers the whole new length.
  tessaro_context_set_buffer_size(context_, 65536);
  EXPECT_EQ(MOX_mixerGetFrameLength(Renderer(), nullptr), 65536);
  EXPECT_EQ(tessaro_source_buffer_space(source), 65536u);
  tessaro_source_destroy(source);

  // A listener of a context of such a size gets no renderer, and nothing is allocated for one.
  tessaro_context* huge = tessaro_context_create(48000, 100000000);
  tessaro_listener* listener = tessaro_listener_create(huge, 2, TESSARO_LAYOUT_STEREO);
  allocation_hook::ForgetLargest();
  // The set is valid and has served the fixture's own listener, so the refusal comes from the
  // context's size.
  tessaro_listener_set_hrtf(listener, hrtf_);
  EXPECT_EQ(listener->renderer, nullptr);
  EXPECT_LT(allocation_hook::Largest(), kMegabyte);
  tessaro_listener_destroy(listener);
  tessaro_context_destroy(huge);
}

TEST_F(BoundContextTest, TheBlockCycleAllocatesNothing) {
  std::vector<tessaro_source*> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(tessaro_source_create(context_));
  tessaro_bed* bed = tessaro_bed_create(context_, 6, TESSARO_LAYOUT_5_1);
  std::vector<float> input(6 * 256, 0.1f);
  std::vector<float> output(2 * 256);
  // The sine of 22.5 degrees; with the cosine, 0.9238795, as w it makes a turn of 45 degrees about
  // the vertical axis.
  const float quarter = 0.38268343f;
  for (int block = 0; block < 4; ++block) {
    // Counted after the objects and vectors are made, and afresh for each block, so that only the
    // cycle itself is measured.
    const long before = allocation_hook::Count();
    // Alternates between two orientations so that each block after the first brings a real change,
    // which must not allocate either.
    tessaro_listener_set_orientation(listener_, 0.0f, block % 2 ? quarter : 0.0f, 0.0f,
                                     block % 2 ? 0.9238795f : 1.0f);
    for (tessaro_source* source : sources) {
      // Repeats what process has done for enabled sources, to include the call in the measured
      // cycle.
      tessaro_source_buffer_reset(source);
      tessaro_source_buffer_write(source, input.data(), tessaro_source_buffer_space(source));
    }
    tessaro_bed_buffer_write(bed, input.data(), tessaro_bed_buffer_space(bed));
    tessaro_context_process(context_);
    tessaro_listener_buffer_read(listener_, output.data(), tessaro_listener_buffer_size(listener_));
    EXPECT_EQ(allocation_hook::Count(), before) << "block " << block;
  }
  tessaro_bed_destroy(bed);
  for (tessaro_source* source : sources) tessaro_source_destroy(source);
}

}  // namespace
