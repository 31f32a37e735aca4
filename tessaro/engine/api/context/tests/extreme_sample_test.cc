// Finite input, however large, gives finite output: one sample of -FLT_MAX or FLT_MAX through
// each kind of input (point source, binaural-direct source, a source in a room, speaker and
// ambisonic beds) leaves every output sample finite and within the limiter's threshold.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "context_test_support.h"

namespace {

using context_test::BoundContextTest;

// Equals the block size BoundContextTest gives its context, so one feed, one process call and one
// read each cover the same 256 frames.
constexpr size_t kFrames = 256;

// One input under test as a pair of closures over raw handles. The caller runs destroy once, after
// the last feed, since feed keeps using the handles that destroy frees.
struct Input {
  // Writes block `block` of the input; the extreme sample is in block 1.
  std::function<void(int block, float extreme)> feed;
  std::function<void()> destroy;
};

struct InputKind {
  const char* name;
  std::function<Input(tessaro_context*)> make;
};

// room is null for the kinds without one; destroy passes it on regardless, as tessaro_room_destroy
// accepts null.
Input SourceInput(tessaro_source* source, tessaro_room* room = nullptr) {
  return {[source](int block, float extreme) {
            std::vector<float> input(kFrames, 0.1f);
            // The extreme arrives after a plain block 0 and in mid-block, so it has ordinary
            // samples of 0.1 on both sides.
            if (block == 1) input[17] = extreme;
            tessaro_source_buffer_reset(source);
            tessaro_source_buffer_write(source, input.data(), kFrames);
          },
          [source, room] {
            tessaro_source_destroy(source);
            tessaro_room_destroy(room);
          }};
}

Input BedInput(tessaro_bed* bed, uint32_t channels) {
  return {[bed, channels](int block, float extreme) {
            std::vector<float> input(channels * kFrames, 0.1f);
            // Samples are interleaved by frame, so this is channel 0 of frame 17: index 102 for 6
            // channels, 272 for 16.
            if (block == 1) input[17 * channels] = extreme;
            tessaro_bed_buffer_write(bed, input.data(), kFrames);
          },
          [bed] { tessaro_bed_destroy(bed); }};
}

const InputKind kKinds[] = {
    {"PointSource",
     [](tessaro_context* context) {
       tessaro_source* source = tessaro_source_create(context);
       tessaro_source_set_position(source, -0.5f, 0.2f, -0.3f);
       return SourceInput(source);
     }},
    {"BinauralDirectSource",
     [](tessaro_context* context) {
       tessaro_source* source = tessaro_source_create(context);
       tessaro_source_set_priority(source, TESSARO_PRIORITY_BINAURAL_DIRECT);
       tessaro_source_set_position(source, 1.0f, 0.0f, 0.0f);
       return SourceInput(source);
     }},
    {"SourceInARoom",
     [](tessaro_context* context) {
       tessaro_room* room = tessaro_room_create(context, 1);
       tessaro_room_set_reverb_mix(room, 0.5f);
       tessaro_source* source = tessaro_source_create(context);
       tessaro_source_set_position(source, 0.0f, 0.0f, -2.0f);
       return SourceInput(source, room);
     }},
    {"SpeakerBed",
     [](tessaro_context* context) {
       return BedInput(tessaro_bed_create(context, 6, TESSARO_LAYOUT_5_1), 6);
     }},
    {"AmbisonicBed",
     [](tessaro_context* context) {
       return BedInput(tessaro_bed_create(context, 16, TESSARO_LAYOUT_ACN_SN3D), 16);
     }},
};

class ExtremeSample : public BoundContextTest, public ::testing::WithParamInterface<InputKind> {};

TEST_P(ExtremeSample, LeavesEveryOutputSampleFiniteAndLimited) {
  const Input input = GetParam().make(context_);
  // Both signs go through the same objects, so the FLT_MAX run starts with whatever state the
  // -FLT_MAX run left behind.
  for (float extreme : {-FLT_MAX, FLT_MAX}) {
    SCOPED_TRACE(extreme);
    std::vector<float> output(2 * kFrames);
    int nonFinite = 0;
    float peak = 0.0f;
    // Block 1 carries the extreme and eight blocks follow it, giving delayed effects time to reach
    // the output.
    for (int block = 0; block < 10; ++block) {
      input.feed(block, extreme);
      tessaro_context_process(context_);
      tessaro_listener_buffer_read(listener_, output.data(), kFrames);
      for (float v : output) {
        // Counted apart from the peak because fmax drops a NaN operand: fmax(0.3, NaN) is 0.3, and
        // a NaN would go unseen.
        if (!std::isfinite(v)) ++nonFinite;
        peak = std::fmax(peak, std::fabs(v));
      }
    }
    EXPECT_EQ(nonFinite, 0);
    EXPECT_LE(peak, 0.9999f);
    // Guards against a pass by silence, since an all-zero output is finite and under the limit
    // too.
    EXPECT_GT(peak, 0.0f);
  }
  input.destroy();
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExtremeSample, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
