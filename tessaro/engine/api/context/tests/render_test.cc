// Renders through the top interface with the measured default set and checks what reaches the
// ears: each bed speaker and an ambisonic bed on the side they come from, a binaural-direct
// source, a disabled source, the output gain, non-finite places and a room's reverberation tail.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "context_test_support.h"

namespace {

using context_test::BoundContextTest;

struct Ears {
  double left = 0.0, right = 0.0;
  double late = 0.0;  // energy of both ears from the fifth block on
};

class RenderTest : public BoundContextTest {
 protected:
  // Runs `blocks` cycles; `feed` writes block b's input. Block 0 carries nothing so that the
  // renderer's gains have settled on the new places before the signal starts.
  Ears Render(int blocks, const std::function<void(int)>& feed) {
    Ears ears;
    std::vector<float> output(2 * 256);
    for (int block = 0; block < blocks; ++block) {
      feed(block);
      tessaro_context_process(context_);
      tessaro_listener_buffer_read(listener_, output.data(), 256);
      for (int i = 0; i < 256; ++i) {
        const double l = output[2 * i], r = output[2 * i + 1];
        ears.left += l * l;
        ears.right += r * r;
        if (block >= 5) ears.late += l * l + r * r;
      }
    }
    return ears;
  }

  // An impulse in block 1, silence elsewhere, for a mono source.
  std::function<void(int)> Impulse(tessaro_source* source) {
    return [source](int block) {
      std::vector<float> input(256, 0.0f);
      if (block == 1) input[0] = 1.0f;
      tessaro_source_buffer_reset(source);
      tessaro_source_buffer_write(source, input.data(), 256);
    };
  }
};

TEST_F(RenderTest, EachBedSpeakerSoundsFromItsSide) {
  tessaro_bed* bed = tessaro_bed_create(context_, 2, TESSARO_LAYOUT_STEREO);
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    const Ears ears = Render(6, [bed, channel](int block) {
      std::vector<float> input(2 * 256, 0.0f);
      if (block == 1) input[channel] = 1.0f;
      tessaro_bed_buffer_write(bed, input.data(), 256);
    });
    const double near = channel == 0 ? ears.left : ears.right;
    const double far = channel == 0 ? ears.right : ears.left;
    EXPECT_GT(near, 1.5 * far);
  }
  tessaro_bed_destroy(bed);
}

// First order, ACN/SN3D: W = 1 and Y = 1 is a cardioid aimed at the left (+y in the renderer).
TEST_F(RenderTest, AnAmbisonicBedAimedLeftIsLouderAtTheLeft) {
  tessaro_bed* bed = tessaro_bed_create(context_, 4, TESSARO_LAYOUT_ACN_SN3D);
  const Ears ears = Render(6, [bed](int block) {
    std::vector<float> input(4 * 256, 0.0f);
    if (block == 1) input[0] = input[1] = 0.5f;
    tessaro_bed_buffer_write(bed, input.data(), 256);
  });
  EXPECT_GT(ears.left, 1.5 * ears.right);
  tessaro_bed_destroy(bed);
}

TEST_F(RenderTest, ABinauralDirectSourceAtTheRightIsLouderAtTheRight) {
  if (!MOX_hrtfIsBinauralDirectSupported(hrtf_->descriptor, nullptr)) {
    GTEST_SKIP() << "the default set has no measured speakers";
  }
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_priority(source, TESSARO_PRIORITY_BINAURAL_DIRECT);
  tessaro_source_set_position(source, 1.0f, 0.0f, 0.0f);
  const Ears ears = Render(6, Impulse(source));
  EXPECT_GT(ears.right, 2.0 * ears.left);
  tessaro_source_destroy(source);
}

TEST_F(RenderTest, DisabledSourcesAreSilentAndTheOutputGainScales) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_position(source, -1.0f, 0.0f, -1.0f);
  const Ears full = Render(6, Impulse(source));
  ASSERT_GT(full.left, 0.0);
  tessaro_listener_set_output_gain(listener_, 0.5f);
  const Ears half = Render(6, Impulse(source));
  EXPECT_NEAR(half.left / full.left, 0.25, 0.01);
  tessaro_source_set_enabled(source, false);
  const Ears muted = Render(6, Impulse(source));
  EXPECT_EQ(muted.left + muted.right, 0.0);
  tessaro_source_destroy(source);
}

// A host that hands over a NaN or infinite place or orientation keeps a finite mix: the
// renderer refuses the values and renders from the last finite ones.
TEST_F(RenderTest, NonFinitePlacesKeepTheMixFinite) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_position(source, -1.0f, 0.0f, 0.0f);
  const Ears before = Render(6, Impulse(source));
  const float nan = std::nanf("");
  const float infinity = INFINITY;
  tessaro_source_set_position(source, nan, 0.0f, 0.0f);
  tessaro_listener_set_position(listener_, 0.0f, infinity, 0.0f);
  tessaro_listener_set_orientation(listener_, nan, nan, nan, nan);
  const Ears after = Render(6, Impulse(source));
  ASSERT_TRUE(std::isfinite(after.left) && std::isfinite(after.right));
  EXPECT_GT(after.left, 2.0 * after.right);
  EXPECT_NEAR(after.left, before.left, 1e-6 * before.left);
  tessaro_source_destroy(source);
}

TEST_F(RenderTest, ARoomAddsAReverberationTail) {
  tessaro_source* source = tessaro_source_create(context_);
  tessaro_source_set_position(source, 0.0f, 0.0f, -2.0f);
  const Ears dry = Render(12, Impulse(source));
  tessaro_room* room = tessaro_room_create(context_, 1);
  tessaro_room_set_reverb_mix(room, 0.5f);
  const Ears wet = Render(12, Impulse(source));
  EXPECT_GT(wet.late, 10.0 * dry.late + 1e-9);
  tessaro_room_set_enabled(room, false);
  Render(40, Impulse(source));  // lets the tail die away
  const Ears dry_again = Render(12, Impulse(source));
  EXPECT_LT(dry_again.late, 0.1 * wet.late);
  tessaro_room_destroy(room);
  tessaro_source_destroy(source);
}

}  // namespace
