// Early reflections: the image list, the reflection entries, room changes, the rendered delays and
// gains, and the delay lines under large rooms, long frames and rate changes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "mixer_test_support.h"
#include "reverb/reverberation.h"
#include "tessaro_mox_types.h"

namespace tessaro {

namespace {

using mixer_test::SidIndex;

// The braces fill the record by position, so the values must follow its field order. All four
// change flags start true, which makes the first SetReverb apply the whole record.
_MOX_CustomReverb Room(float width, float length, float height, float coefficient, int count,
                       int order) {
  return _MOX_CustomReverb{0,    true, width, length, height, true, coefficient,
                           true, 0.1f, 1,     true,   count,  order};
}

// Fixture for ambisonic Mixers of order 2, whose output interleaves (2 + 1)^2 = 9 channels. They
// need no HRTF set, and the sources a test leaves behind go with the Mixer in TearDown.
class Reflections : public ::testing::Test {
 protected:
  void SetUp() override { mixer_test::InitTables(); }
  void TearDown() override { Mixer::Destroy(mixer_); }

  // An ASSERT in here returns from this helper only; the calling test carries on with a null
  // mixer_.
  void Create(bool attenuation, int frames = 256, float rate = 48000) {
    ASSERT_EQ(Mixer::Create(mixer_, 2, nullptr, rate, MOX_AMBISONIC_FORMAT_SID_N3D, attenuation,
                            MOX_OUTPUT_AMBISONIC, frames, 0),
              0);
  }

  Mixer* mixer_ = nullptr;
};

// What one image must give with the listener at the origin. gain is the value with attenuation on;
// the test derives the other case from it.
struct ExpectedReflection {
  float z, distance, gain, delay, elevation;
};

TEST_F(Reflections, NearestImagesOfASourceInTheRoom) {
  for (bool attenuation : {true, false}) {
    SCOPED_TRACE(attenuation);
    Create(attenuation);
    _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 4, 0);
    ASSERT_EQ(mixer_->SetReverb(&room), 0);
    Source* source = nullptr;
    ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 0, 0, false, 0), 0);
    // The room is centred on the origin, so floor and ceiling lie at z = -1.5 and 1.5 and mirror
    // the source at (2, 0, 0) to z = -3 and 3, then to -6 and 6. For the first, distance is sqrt(4
    // + 9) = 3.6056, delay 3.6056 / 340 and elevation atan2(-3, 2). The gain is the coefficient to
    // the power of the order: 0.5, then 0.25. The nearest side-wall image is 8 m away and misses
    // the four places.
    const ExpectedReflection expected[] = {{-3, 3.6056f, 0.5f, 0.010605f, -0.9828f},
                                           {3, 3.6056f, 0.5f, 0.010605f, 0.9828f},
                                           {-6, 6.3246f, 0.25f, 0.018602f, -1.2490f},
                                           {6, 6.3246f, 0.25f, 0.018602f, 1.2490f}};
    ASSERT_EQ(source->ReflectionCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const ReflectionImage& image = mixer_->ReflectionImages()[i];
      const EarlyReflection* entry = source->GetReflection(i);
      EXPECT_EQ(image.x, 2.0f);
      EXPECT_EQ(image.y, 0.0f);
      EXPECT_EQ(image.z, expected[i].z);
      EXPECT_EQ(image.order, i < 2 ? 1 : 2);
      EXPECT_NEAR(entry->distance, expected[i].distance, 1e-4);
      EXPECT_NEAR(entry->delay, expected[i].delay, 1e-6);
      EXPECT_NEAR(entry->elevation, expected[i].elevation, 1e-4);
      EXPECT_EQ(entry->azimuth, 0.0f);
      // With attenuation off, the entry itself carries the ratio of direct to reflected distance,
      // here 0.5 x 2 / 3.6056 = 0.277. With it on, the entry keeps the bare 0.5 and the distance
      // law is applied in rendering.
      const float gain = attenuation ? expected[i].gain : expected[i].gain * 2 / entry->distance;
      EXPECT_NEAR(entry->gain, gain, 1e-6);
      EXPECT_NE(entry->description, nullptr);
    }
    EXPECT_TRUE(mixer_->IsReverbActiveAndValid());
    EXPECT_NEAR(mixer_->FindDelayLastEarlyReflection(), 0.018602f, 1e-6);
    // Also destroys the source and sets mixer_ to null for the second pass.
    Mixer::Destroy(mixer_);
  }
}

TEST_F(Reflections, ReflectionsArriveDelayedAndScaledInTheStream) {
  Create(true);
  _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 4, 1);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 0, 0, false, 0), 0);
  mixer_test::FillFrame(source, 0.0f);
  mixer_->Mix();
  mixer_->Mix();
  std::vector<float> x;
  const int channel = SidIndex(1, 1);
  // Four frames make 1024 samples, enough for the later arrival at 893. The buffer is cleared each
  // time so that the impulse sounds once.
  for (int frame = 0; frame < 4; ++frame) {
    mixer_test::FillFrame(source, 0.0f);
    if (frame == 0) source->GetFrameBuffer()[0] = 1.0f;
    mixer_->Mix();
    for (int i = 0; i < 256; ++i) x.push_back(mixer_->GetOutputBuffer()[i * 9 + channel]);
  }
  // Channel (1, +1) = 0.5 sqrt(3) cos(elevation) x gain x distance law (1.5 m / d). The images
  // of each order arrive together, at round(d / 340 x 48000) samples.
  const double unit = 0.5 * std::sqrt(3.0);
  const double d1 = std::sqrt(13.0), d2 = std::sqrt(40.0);
  const int t1 = static_cast<int>(std::lround(d1 / 340 * 48000));
  const int t2 = static_cast<int>(std::lround(d2 / 340 * 48000));
  EXPECT_EQ(t1, 509);
  EXPECT_EQ(t2, 893);
  // The direct sound, undelayed: 1.5 / 2 = 0.75 at elevation 0, so about 0.650.
  EXPECT_NEAR(x[0], unit * 0.75, 1e-5);
  // The two images have opposite elevations but equal cosines, 2 / d1, so this horizontal channel
  // adds them up: about 0.200 here, and 0.032 for the second pair.
  EXPECT_NEAR(x[t1], 2 * unit * (2 / d1) * 0.5 * (1.5 / d1), 1e-5);
  EXPECT_NEAR(x[t2], 2 * unit * (2 / d2) * 0.25 * (1.5 / d2), 1e-5);
  // Delays fall on whole samples. A read between samples would spread the impulse to its
  // neighbours and break the exact zero.
  for (size_t i = 1; i < x.size(); ++i) {
    if (static_cast<int>(i) != t1 && static_cast<int>(i) != t2) {
      ASSERT_EQ(x[i], 0.0f) << i;
    }
  }
}

TEST_F(Reflections, ReflectionOrderZeroSoundsInWOnly) {
  Create(true);
  _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 4, 0);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  // Binaural-direct sources have no direct sound in an ambisonic Mixer: only reflections remain.
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 1, 0, true, 0), 0);
  mixer_test::FillFrame(source, 1.0f);
  double w = 0, others = 0;
  // Six frames are 1536 samples, more than the 904 or so of the farthest of the four images, so
  // all of them have arrived by the end.
  for (int frame = 0; frame < 6; ++frame) {
    mixer_->Mix();
    for (int i = 0; i < 256; ++i) {
      w += std::fabs(mixer_->GetOutputBuffer()[i * 9]);
      // Absolute values keep samples of opposite sign from cancelling and hiding a leak into the
      // other channels.
      for (int c = 1; c < 9; ++c) others += std::fabs(mixer_->GetOutputBuffer()[i * 9 + c]);
    }
  }
  EXPECT_GT(w, 0.0);
  EXPECT_EQ(others, 0.0);
}

TEST_F(Reflections, SourceOrListenerOnAWallHasNoReflections) {
  Create(true);
  _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 4, 0);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 5, 0, 0, false, 0), 0);
  // x = 5 is the wall itself, half the 10 m width. The source may stand there or even outside, and
  // merely loses its reflections, whereas a listener on a wall is refused with 2.
  EXPECT_EQ(source->ReflectionCount(), 0);
  ASSERT_EQ(source->SetPosition(4.9f, 0, 0), 0);
  EXPECT_EQ(source->ReflectionCount(), 4);
  EXPECT_EQ(mixer_->SetListenerPosition(0, 4, 0), 2);
  ASSERT_EQ(mixer_->SetListenerPosition(0, 3.9f, 0), 0);
  EXPECT_EQ(source->ReflectionCount(), 4);
  ASSERT_EQ(source->SetPosition(20, 0, 0), 0);
  EXPECT_EQ(source->ReflectionCount(), 0);
  // With the only source outside the room, the reverb no longer counts as active and valid
  // although the record is still attached.
  EXPECT_FALSE(mixer_->IsReverbActiveAndValid());
}

TEST_F(Reflections, RoomChangesRebuildOnlyWhatChanged) {
  Create(true);
  _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 4, 0);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  // SetReverb clears the flags in the caller's own record, so passing it again asks for no further
  // work.
  EXPECT_FALSE(room.dimensionsChanged || room.coefficientChanged || room.intensityChanged ||
               room.reflectionSettingsChanged);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 0, 0, false, 0), 0);
  // The entry's address serves as a marker: as long as it is the same, the reflections were not
  // replaced.
  const EarlyReflection* first = source->GetReflection(0);
  // Same record without a flag: nothing happens.
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  EXPECT_EQ(source->GetReflection(0), first);
  // An equal record without flags only takes the place of the attached one.
  _MOX_CustomReverb twin = room;
  ASSERT_EQ(mixer_->SetReverb(&twin), 0);
  // The Mixer holds the caller's pointer, not a copy, so the record has to stay alive while it is
  // attached.
  EXPECT_EQ(mixer_->GetReverb(), &twin);
  EXPECT_EQ(source->GetReflection(0), first);
  // A new coefficient rebuilds the reflections.
  twin.reflectionCoefficient = 0.8f;
  // The flag has to accompany the new value; the calls above, made without flags, rebuilt nothing.
  twin.coefficientChanged = true;
  ASSERT_EQ(mixer_->SetReverb(&twin), 0);
  // A first-order image hits one wall, so its gain is the new coefficient itself.
  EXPECT_NEAR(source->GetReflection(0)->gain, 0.8f, 1e-6);
  // Intensity alone reaches only the reverberation.
  twin.intensity = 0.3f;
  twin.intensityChanged = true;
  ASSERT_EQ(mixer_->SetReverb(&twin), 0);
  EXPECT_EQ(mixer_->GetReverberation()->Settings().intensity, 0.3f);
  // The pre-delay is still that of the last reflection, 6.3246 / 340 s: the intensity change has
  // left the other settings alone.
  EXPECT_NEAR(mixer_->GetReverberation()->Settings().preDelay, 0.018602f, 1e-6);
  EXPECT_EQ(mixer_->GetReverberation()->Settings().width, 10.0f);
  // Detaching removes every reflection.
  ASSERT_EQ(mixer_->SetReverb(nullptr), 0);
  EXPECT_EQ(source->ReflectionCount(), 0);
  EXPECT_EQ(mixer_->ReflectionCount(), 0);
  EXPECT_EQ(mixer_->GetReverb(), nullptr);
}

TEST_F(Reflections, CountBeyondTheTwentyFourImagesLeavesTheExtraSlotsSilent) {
  Create(true);
  _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 30, 2);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 1, 0.5f, false, 0), 0);
  EXPECT_EQ(mixer_->ReflectionCount(), 30);
  ASSERT_EQ(source->ReflectionCount(), Mixer::kMaxReflectionImages);
  // The Mixer reports the requested 30 while the source stores 24. Asking for an index past those
  // must give false and not read beyond the entries.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(source->HasEarlyReflection(i), i < 24) << i;
  mixer_test::FillFrame(source, 0.1f);
  for (int frame = 0; frame < 8; ++frame) mixer_->Mix();
  ASSERT_EQ(source->SetPosition(-1, 2, -0.5f), 0);
  for (int frame = 0; frame < 8; ++frame) mixer_->Mix();
  EXPECT_TRUE(std::isfinite(mixer_->GetOutputBuffer()[5]));
}

// Any count, however large, stores at most the 24 images and renders exactly what 24 renders.
TEST_F(Reflections, HugeCountsRenderAsTheTwentyFourImages) {
  // Not owned by the fixture, so it is destroyed at the end of the test, together with twin.
  Mixer* reference = nullptr;
  ASSERT_EQ(Mixer::Create(reference, 2, nullptr, 48000, MOX_AMBISONIC_FORMAT_SID_N3D, true,
                          MOX_OUTPUT_AMBISONIC, 256, 0),
            0);
  Create(true);
  // The largest int, so that any size computed from the raw count would overflow or ask for an
  // enormous block.
  _MOX_CustomReverb huge = Room(10, 8, 3, 0.5f, INT_MAX, 2);
  _MOX_CustomReverb exact = Room(10, 8, 3, 0.5f, 24, 2);
  ASSERT_EQ(mixer_->SetReverb(&huge), 0);
  ASSERT_EQ(reference->SetReverb(&exact), 0);
  EXPECT_EQ(mixer_->ReflectionCount(), INT_MAX);
  Source* source = nullptr;
  Source* twin = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 1, 0.5f, false, 0), 0);
  ASSERT_EQ(Source::CreateObject(twin, reference, 256, 2, 1, 0.5f, false, 0), 0);
  EXPECT_EQ(source->ReflectionCount(), Mixer::kMaxReflectionImages);
  int sample = 0;
  for (int step = 0; step < 2; ++step) {
    // sample runs on across frames and steps, which keeps the sine continuous and feeds both
    // Mixers the same signal.
    for (int frame = 0; frame < 8; ++frame, sample += 256) {
      for (int i = 0; i < 256; ++i) {
        source->GetFrameBuffer()[i] = twin->GetFrameBuffer()[i] = std::sin(0.01f * (sample + i));
      }
      mixer_->Mix();
      reference->Mix();
    }
    const float* output = mixer_->GetOutputBuffer();
    const float* expected = reference->GetOutputBuffer();
    // Compared exactly, with no tolerance: the stored images and the order of summing must be the
    // same, not just close.
    for (int i = 0; i < 9 * 256; ++i) ASSERT_EQ(output[i], expected[i]) << step << " " << i;
    ASSERT_EQ(source->SetPosition(-1, 2, -0.5f), 0);
    ASSERT_EQ(twin->SetPosition(-1, 2, -0.5f), 0);
  }
  Mixer::Destroy(reference);
}

TEST_F(Reflections, DelayLinesHoldEveryImageOfALargeRoom) {
  Create(true, 256, 22050);
  _MOX_CustomReverb room = Room(200, 150, 40, 0.7f, 12, 1);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  // Source and listener stand near opposite corners, about 250 m apart. The direct path alone is
  // some 16200 samples at 22050 Hz, and every image lies farther, so the 8192 floor cannot hide a
  // line that is too short.
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 99, -74, 19, false, 0), 0);
  ASSERT_EQ(mixer_->SetListenerPosition(-99, 74, -19), 0);
  const int longest = static_cast<int>(std::ceil(mixer_->FindDelayLastEarlyReflection() * 22050));
  // One frame on top of the longest delay, because a block of 256 samples is written as well as
  // read.
  EXPECT_GE(mixer_->DelayLineLength(), longest + 256);
  mixer_test::FillFrame(source, 0.1f);
  for (int frame = 0; frame < 3; ++frame) mixer_->Mix();
  // Raising the rate turns the same delays into more samples: the lines grow with it.
  ASSERT_EQ(mixer_->SetSamplingRate(48000), 0);
  EXPECT_GE(mixer_->DelayLineLength(),
            static_cast<int>(std::ceil(mixer_->FindDelayLastEarlyReflection() * 48000)) + 256);
  EXPECT_EQ(source->DelayLineLength(), mixer_->DelayLineLength());
  for (int frame = 0; frame < 3; ++frame) mixer_->Mix();
}

TEST_F(Reflections, UnboundedRoomKeepsBoundedDelayLines) {
  Create(true);
  _MOX_CustomReverb room = Room(INFINITY, 8, 3, 0.5f, 4, 0);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  // An infinite width gives the largest int as length, and adding a frame to that would overflow.
  // The Mixer caps the room's part at 2^22 samples first.
  EXPECT_EQ(mixer_->DelayLineLength(), (1 << 22) + 256);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 2, 0, 0, false, 0), 0);
  mixer_->Mix();
}

TEST_F(Reflections, FramesLongerThanTheMinimumDelayLine) {
  Create(true, 10000);
  _MOX_CustomReverb room = Room(10, 8, 3, 0.5f, 4, 1);
  ASSERT_EQ(mixer_->SetReverb(&room), 0);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 10000, 2, 0, 0, false, 0), 0);
  // A frame of 10000 alone would overrun the 8192 floor; the line has to hold both.
  EXPECT_GE(source->DelayLineLength(), 10000 + 8192);
  mixer_test::FillFrame(source, 0.0f);
  mixer_->Mix();
  source->GetFrameBuffer()[0] = 1.0f;
  mixer_->Mix();
  // The first-order pair at 509 samples in the same frame.
  EXPECT_NE(mixer_->GetOutputBuffer()[509 * 9 + SidIndex(1, 1)], 0.0f);
  ASSERT_EQ(mixer_->SetFrameLength(20000), 0);
  EXPECT_GE(source->DelayLineLength(), 20000 + 8192);
  mixer_test::FillFrame(source, 0.2f);
  for (int frame = 0; frame < 2; ++frame) mixer_->Mix();
}

}  // namespace

}  // namespace tessaro
