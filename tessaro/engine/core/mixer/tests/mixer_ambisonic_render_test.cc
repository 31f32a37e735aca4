// The frame render of an ambisonic Mixer, checked against real spherical harmonics computed
// independently (std::assoc_legendre) and against the conventions' own input.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ambisonics/ambisonic_tables.h"
#include "mixer_test_support.h"

namespace tessaro {

namespace {

using mixer_test::RealHarmonicN3D;
using mixer_test::SidIndex;

// Renders known signals through an ambisonic Mixer and compares the interleaved output with values
// worked out apart from it. The fixture owns one Mixer per test, and most tests create a source,
// fill its frame, call Mix once or twice and read single samples or whole frames. The output is
// half the encoded signal, so expected values carry a factor of 0.5. Gain and rotation changes
// fade in, so samples are read either late in the first frame or in a following one.
constexpr double kPi = 3.14159265358979323846;

class AmbisonicRender : public ::testing::Test {
 protected:
  void SetUp() override { mixer_test::InitTables(); }
  // Also runs after a test that has destroyed its Mixer itself, so it relies on Destroy accepting
  // the handle which that leaves behind.
  void TearDown() override { Mixer::Destroy(mixer_); }

  void Create(int order, _MOX_Ambisonic_Format format, int frames = 256) {
    ASSERT_EQ(
        Mixer::Create(mixer_, order, nullptr, 48000, format, true, MOX_OUTPUT_AMBISONIC, frames, 0),
        0);
  }
  // Samples are interleaved by channel: at order 2, with 9 channels, Out(17, 3) reads element 17 *
  // 9 + 3 = 156.
  float Out(int frame, int channel) const {
    return mixer_->GetOutputBuffer()[frame * mixer_->ChannelCount() + channel];
  }

  Mixer* mixer_ = nullptr;
};

TEST_F(AmbisonicRender, InputInEachConventionComesOutHalvedInTheSameConvention) {
  const _MOX_Ambisonic_Format formats[] = {
      MOX_AMBISONIC_FORMAT_ACN_N3D, MOX_AMBISONIC_FORMAT_ACN_SN3D, MOX_AMBISONIC_FORMAT_SID_N3D,
      MOX_AMBISONIC_FORMAT_SID_SN3D, MOX_AMBISONIC_FORMAT_FUMA};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-1, 1);
  for (_MOX_Ambisonic_Format format : formats) {
    SCOPED_TRACE(format);
    Create(3, format);
    Source* input = nullptr;
    ASSERT_EQ(Source::CreateHoa(input, mixer_, 256, 3, format), 0);
    // Order 3 has (3 + 1)^2 = 16 channels, so the random values fill every channel of every frame.
    const int count = 256 * 16;
    for (int i = 0; i < count; ++i) input->GetFrameBuffer()[i] = uniform(random);
    // N3D conventions pass through with unit gains: bit-exact. The others are scaled in and out
    // by reciprocal factors, exact up to rounding.
    const bool n3d =
        format == MOX_AMBISONIC_FORMAT_ACN_N3D || format == MOX_AMBISONIC_FORMAT_SID_N3D;
    // The second pass must give the same values again, which shows that the output is rewritten
    // for each frame and not added to the previous one.
    for (int frame = 0; frame < 2; ++frame) {
      mixer_->Mix();
      for (int i = 0; i < count; ++i) {
        const float expected = 0.5f * input->GetFrameBuffer()[i];
        if (n3d) {
          ASSERT_EQ(mixer_->GetOutputBuffer()[i], expected) << i;
        } else {
          ASSERT_FLOAT_EQ(mixer_->GetOutputBuffer()[i], expected) << i;
        }
      }
    }
    // The next Create stores a new Mixer in mixer_, so the current one has to go first.
    Mixer::Destroy(mixer_);
  }
}

TEST_F(AmbisonicRender, MutedAndScaledInputStillSoundsUnchanged) {
  Create(2, MOX_AMBISONIC_FORMAT_ACN_N3D);
  Source* input = nullptr;
  ASSERT_EQ(Source::CreateHoa(input, mixer_, 256, 1, MOX_AMBISONIC_FORMAT_ACN_N3D), 0);
  mixer_test::FillFrame(input, 0.25f);
  input->Mute(true);
  input->SetGain(3.0f);
  mixer_->SetOutputGain(2.0f);
  mixer_->Mix();
  // Only the halving and the output gain act on this input: 0.25 * 0.5 * 2 = 0.25, with no trace
  // of its mute or its gain of 3. An order-1 input has 4 channels, so channels 4 to 8 stay 0.
  for (int c = 0; c < 9; ++c) EXPECT_FLOAT_EQ(Out(17, c), c < 4 ? 0.25f : 0.0f) << c;
  // Unlike the source's mute, the Mixer's own mute does silence ambisonic input.
  mixer_->Mute(true);
  mixer_->Mix();
  EXPECT_EQ(Out(17, 0), 0.0f);
}

struct Direction {
  double azimuth, elevation;
};

// Angles are in radians, with azimuth 0 ahead and positive towards the left (+y).
const Direction kDirections[] = {{0, 0},      {kPi / 2, 0}, {-2.0, 0.4},
                                 {3.0, -1.2}, {0.7, 1.2},   {-0.3, -0.6}};

// Output after the 100-sample gain fade for a unit constant source at `direction`, metres 1.
void ExpectEncoded(const std::vector<float>& out, int channels, int order, int frame,
                   const Direction& d, float scale) {
  // Starts at degree 1 because W also carries the reverberation. At order 4 this checks the 24
  // channels above W.
  for (int n = 1; n <= order; ++n) {
    for (int m = -n; m <= n; ++m) {
      const int sid = SidIndex(n, m);
      EXPECT_NEAR(out[frame * channels + sid],
                  scale * 0.5 * RealHarmonicN3D(n, m, d.azimuth, d.elevation), 2e-5)
          << "n " << n << " m " << m;
    }
  }
}

TEST_F(AmbisonicRender, ObjectSourceGivesHalfTheN3DHarmonicsOfItsDirection) {
  Create(4, MOX_AMBISONIC_FORMAT_SID_N3D);
  for (const Direction& d : kDirections) {
    SCOPED_TRACE(d.azimuth);
    Source* source = nullptr;
    const float x = std::cos(d.elevation) * std::cos(d.azimuth);
    const float y = std::cos(d.elevation) * std::sin(d.azimuth);
    const float z = std::sin(d.elevation);
    ASSERT_EQ(Source::CreateObject(source, mixer_, 256, x, y, z, false, 0), 0);
    mixer_test::FillFrame(source, 1.0f);
    mixer_->Mix();
    std::vector<float> out(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + 256 * 25);
    // Sample 200 lies past the fade, so one Mix is enough. The source is 1 m away, hence the scale
    // of 1.
    ExpectEncoded(out, 25, 4, 200, d, 1.0f);
    // W passes through the default reverberation, which an object source always switches on.
    Source::Destroy(source);
  }
}

TEST_F(AmbisonicRender, RotatedStreamEqualsTheEncodingOfTheRotatedDirection) {
  Create(3, MOX_AMBISONIC_FORMAT_SID_N3D);
  const Direction d{0.9, 0.3};
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, std::cos(d.elevation) * std::cos(d.azimuth),
                                 std::cos(d.elevation) * std::sin(d.azimuth), std::sin(d.elevation),
                                 false, 0),
            0);
  mixer_test::FillFrame(source, 1.0f);
  struct Angles {
    float a, b, c;
  };
  // The second set of angles follows the first without a reset, while the expected direction is
  // built from the second set alone: new angles replace the old ones and do not add up.
  for (const Angles& angles : {Angles{0.5f, 0.0f, 0.0f}, Angles{-1.1f, 0.4f, 0.2f}}) {
    mixer_->SetEulerAngles(angles.a, angles.b, angles.c);
    mixer_->Mix();  // the 128-sample rotation fade
    mixer_->Mix();
    RotationMatrix rotation(angles.a, angles.b, angles.c);
    float x = std::cos(d.elevation) * std::cos(d.azimuth);
    float y = std::cos(d.elevation) * std::sin(d.azimuth);
    float z = std::sin(d.elevation);
    rotation.RotateVector(x, y, z);
    // asin(z) gives the elevation only because the vector has unit length, which the rotation
    // keeps.
    const Direction rotated{std::atan2(y, x), std::asin(z)};
    std::vector<float> out(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + 256 * 16);
    ExpectEncoded(out, 16, 3, 10, rotated, 1.0f);
  }
  // A pure yaw about the up axis of the top interface (a quaternion) turns a source on the left
  // to the front: the listener faced it.
  Source::Destroy(source);
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 0, 2, 0, false, 0), 0);
  mixer_test::FillFrame(source, 1.0f);
  // A quaternion holds half the angle, so the sine and cosine of 45 degrees make a quarter turn.
  const float s = std::sin(kPi / 4), c = std::cos(kPi / 4);
  mixer_->SetQuaternion(0, s, 0, c);
  mixer_->Mix();
  mixer_->Mix();
  std::vector<float> out(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + 256 * 16);
  // Inverse-distance law: 1.5 m / 2 m.
  ExpectEncoded(out, 16, 3, 10, Direction{0, 0}, 0.75f);
}

// The quaternion arrives in the top interface's frame (x right, y up, -z ahead) and turns the
// listener's head: a quarter turn about each of its axes brings another source ahead or above.
TEST_F(AmbisonicRender, QuaternionTurnsTheHeadAboutEachAxisOfTheTopInterface) {
  Create(3, MOX_AMBISONIC_FORMAT_SID_N3D);
  const float s = std::sin(kPi / 4), c = std::cos(kPi / 4);
  struct Turn {
    const char* name;
    float qx, qy, qz, qw;
    float x, y, z;  // source, renderer frame, 1 m away
    Direction heard;
  };
  const Turn turns[] = {
      {"yaw left faces the left source", 0, s, 0, c, 0, 1, 0, {0, 0}},
      {"pitch up faces the source above", s, 0, 0, c, 0, 0, 1, {0, 0}},
      {"roll left lifts the left source overhead", 0, 0, s, c, 0, 1, 0, {0, kPi / 2}},
      {"pitch up puts the front source below", s, 0, 0, c, 1, 0, 0, {0, -kPi / 2}},
  };
  // The orientation of one turn is still set when the next begins. The first Mix takes up both the
  // rotation fade and the new source's gain fade, so sample 10 of the second is settled.
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.name);
    Source* source = nullptr;
    ASSERT_EQ(Source::CreateObject(source, mixer_, 256, turn.x, turn.y, turn.z, false, 0), 0);
    mixer_test::FillFrame(source, 1.0f);
    mixer_->SetQuaternion(turn.qx, turn.qy, turn.qz, turn.qw);
    mixer_->Mix();
    mixer_->Mix();
    std::vector<float> out(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + 256 * 16);
    ExpectEncoded(out, 16, 3, 10, turn.heard, 1.0f);
    Source::Destroy(source);
  }
}

TEST_F(AmbisonicRender, FrameLongerThanAnEncoderChunkHoldsEverySourceInBothChunks) {
  const int frames = 20000;
  Create(2, MOX_AMBISONIC_FORMAT_SID_N3D, frames);
  Source* a = nullptr;
  Source* b = nullptr;
  ASSERT_EQ(Source::CreateObject(a, mixer_, frames, 1, 0, 0, false, 0), 0);
  ASSERT_EQ(Source::CreateObject(b, mixer_, frames, 0, 1, 0, false, 0), 0);
  mixer_test::FillFrame(a, 3.0f);
  mixer_test::FillFrame(b, 1.0f);
  mixer_->Mix();
  // The first frame held 3, so any sample left over from it would show up as three times the
  // expected value.
  mixer_test::FillFrame(a, 1.0f);
  b->SetGain(2.0f);
  mixer_->Mix();
  const float* out = mixer_->GetOutputBuffer();
  // Channel (1, +1) sees only a (ahead), (1, -1) only b (left), both at sqrt(3) / 2.
  const float half = 0.5f * std::sqrt(3.0f);
  // The indices include both ends of the frame and both sides of sample 16384. Source b is
  // expected at 0.866 * 2 = 1.732 from sample 0 on, so its new gain has to act at once, without a
  // fade.
  for (int i : {0, 101, 16383, 16384, 16385, 19999}) {
    EXPECT_NEAR(out[i * 9 + SidIndex(1, 1)], half * 1.0f, 1e-5) << i;
    EXPECT_NEAR(out[i * 9 + SidIndex(1, -1)], half * 2.0f, 1e-5) << i;
    EXPECT_NEAR(out[i * 9 + SidIndex(1, 0)], 0.0f, 1e-5) << i;
  }
}

TEST_F(AmbisonicRender, LowOrderSourceFirstLeavesHigherOrdersToTheLaterSource) {
  Create(4, MOX_AMBISONIC_FORMAT_SID_N3D);
  Source* low = nullptr;
  Source* full = nullptr;
  // The last argument limits this source to order 1, that is channels 0 to 3; the 0 given to the
  // second source leaves it at the Mixer's order.
  ASSERT_EQ(Source::CreateObject(low, mixer_, 256, 1, 0, 0, false, 1), 0);
  ASSERT_EQ(Source::CreateObject(full, mixer_, 256, 0, 1, 0, false, 0), 0);
  mixer_test::FillFrame(low, 1.0f);
  mixer_test::FillFrame(full, 1.0f);
  mixer_->Mix();
  mixer_test::FillFrame(full, 0.0f);
  mixer_->Mix();
  // Orders 2 to 4 hold only the (now silent) second source, nothing of the first or of the
  // previous frame.
  for (int c = 4; c < 25; ++c) EXPECT_EQ(Out(150, c), 0.0f) << c;
  EXPECT_NEAR(Out(150, SidIndex(1, 1)), 0.5f * std::sqrt(3.0f), 1e-5);
}

TEST_F(AmbisonicRender, MutedObjectSourceCountsAsEncodedAndGivesSilence) {
  Create(2, MOX_AMBISONIC_FORMAT_ACN_N3D);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 1, 0, 0, false, 0), 0);
  mixer_test::FillFrame(source, 1.0f);
  source->Mute(true);
  mixer_->Mix();
  mixer_->Mix();
  // W is checked too: the reverberation has had only silence as its input, so it has to stay at
  // exactly 0.
  for (int i = 0; i < 256 * 9; ++i) ASSERT_EQ(mixer_->GetOutputBuffer()[i], 0.0f) << i;
}

TEST_F(AmbisonicRender, AnObjectSourceSwitchesTheReverberationOnW) {
  Create(1, MOX_AMBISONIC_FORMAT_SID_N3D);
  Source* input = nullptr;
  ASSERT_EQ(Source::CreateHoa(input, mixer_, 256, 1, MOX_AMBISONIC_FORMAT_SID_N3D), 0);
  mixer_test::FillFrame(input, 0.0f);
  // Element 0 is channel W of sample 0, so the input is a single impulse. The object source stays
  // silent and serves only to switch the reverberation on.
  input->GetFrameBuffer()[0] = 1.0f;
  Source* object = nullptr;
  ASSERT_EQ(Source::CreateObject(object, mixer_, 256, 1, 0, 0, false, 0), 0);
  mixer_test::FillFrame(object, 0.0f);
  mixer_->Mix();
  // The input's W impulse is followed by the default room's tail.
  double tail = 0;
  // Starts at sample 1 to leave out the impulse itself, so whatever is summed here comes from the
  // room.
  for (int i = 1; i < 256; ++i) tail += std::fabs(Out(i, 0));
  EXPECT_NEAR(Out(0, 0), 0.5f, 0.05f);
  EXPECT_GT(tail, 0.0);
  // The reverberation reaches W alone; the first-order channels stay exactly 0.
  EXPECT_EQ(Out(1, 1), 0.0f);
}

TEST_F(AmbisonicRender, MixerWithoutSourcesWritesSilence) {
  Create(1, MOX_AMBISONIC_FORMAT_FUMA);
  mixer_->Mix();
  for (int i = 0; i < 256 * 4; ++i) ASSERT_EQ(mixer_->GetOutputBuffer()[i], 0.0f);
}

TEST_F(AmbisonicRender, HoaOrderChangeReencodesSourcesAtTheirPositions) {
  Create(2, MOX_AMBISONIC_FORMAT_SID_N3D);
  Source* source = nullptr;
  ASSERT_EQ(Source::CreateObject(source, mixer_, 256, 0.6f, 0.8f, 0, false, 0), 0);
  mixer_test::FillFrame(source, 1.0f);
  mixer_->Mix();
  // Order 5 gives (5 + 1)^2 = 36 channels. The source is neither recreated nor moved, so the next
  // frame shows whether it was encoded anew at its old position.
  ASSERT_EQ(mixer_->SetHOAOrder(5), 0);
  EXPECT_EQ(mixer_->ChannelCount(), 36);
  mixer_->Mix();
  std::vector<float> out(mixer_->GetOutputBuffer(), mixer_->GetOutputBuffer() + 256 * 36);
  ExpectEncoded(out, 36, 5, 200, Direction{std::atan2(0.8, 0.6), 0}, 1.0f);
  // Setting the order already in use is accepted and returns 0 as well.
  EXPECT_EQ(mixer_->SetHOAOrder(5), 0);
}

}  // namespace

}  // namespace tessaro
