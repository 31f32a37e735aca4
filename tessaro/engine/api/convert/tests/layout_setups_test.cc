// Layout set-ups: the worked examples, the dispatch table, and a plane wave carried through
// every ambisonic convention and back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sample_bytes.h"
#include "spherical_harmonic_reference.h"
#include "tessaro_converter.h"

namespace tessaro::convert::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

// Byte order 0 is little-endian. Convert hands std::vector<float> memory straight to the converter
// under this format, so those tests expect a little-endian host.
const Variant kF32{TESSARO_SAMPLE_F32, 0};

// Holds a converter together with vector copies of its map and gains, so that matchers can compare
// whole lists. An empty vector means the converter's pointer was null.
struct Made {
  tessaro_converter* converter;
  std::vector<int32_t> map;
  std::vector<float> gains;
  ~Made() { tessaro_converter_destroy(converter); }
};

// Applies no setter, so the map and gains are exactly what creation derived from the two layouts.
Made Make(uint32_t input_layout, uint32_t input_channels, uint32_t output_layout,
          uint32_t output_channels) {
  Made made{tessaro_converter_create(Format(kF32, input_channels, input_layout),
                                     Format(kF32, output_channels, output_layout)),
            {},
            {}};
  const tessaro_converter* c = made.converter;
  // Map and gains hold one entry per output channel, so the output count is the length to copy,
  // even when the input has more channels.
  if (c->channel_map != nullptr) made.map.assign(c->channel_map, c->channel_map + output_channels);
  if (c->gains != nullptr) made.gains.assign(c->gains, c->gains + output_channels);
  return made;
}

// FuMa starts W X Y Z and ACN starts W Y Z X, so output 1 reads input 2. FuMa's W is lower by
// 1/sqrt(2), which the gain 1.4142135 undoes. In second order the factor is sqrt(3)/2, except for
// the m = 0 component at ACN 6, which keeps 1.
TEST(LayoutSetUpTest, FirstAndSecondOrderFumaToAcnSn3dAsWorkedOut) {
  const Made first = Make(TESSARO_LAYOUT_FUMA, 4, TESSARO_LAYOUT_ACN_SN3D, 4);
  EXPECT_THAT(first.map, ElementsAreArray({0, 2, 3, 1}));
  EXPECT_THAT(first.gains, Pointwise(FloatEq(), {1.4142135f, 1.0f, 1.0f, 1.0f}));

  const Made second = Make(TESSARO_LAYOUT_FUMA, 9, TESSARO_LAYOUT_ACN_SN3D, 9);
  EXPECT_THAT(second.map, ElementsAreArray({0, 2, 3, 1, 8, 6, 4, 5, 7}));
  EXPECT_THAT(std::vector<float>(second.gains.begin() + 4, second.gains.end()),
              Pointwise(FloatEq(), {0.8660254f, 0.8660254f, 1.0f, 0.8660254f, 0.8660254f}));
}

// SID also puts X before Y and Z, hence the same map as for FuMa. Going from SN3D to N3D
// multiplies degree l by sqrt(2l + 1): 1 for W and sqrt(3) for the other three.
TEST(LayoutSetUpTest, FirstOrderSidSn3dToAcnN3dAsWorkedOut) {
  const Made made = Make(TESSARO_LAYOUT_SID_SN3D, 4, TESSARO_LAYOUT_ACN_N3D, 4);
  EXPECT_THAT(made.map, ElementsAreArray({0, 2, 3, 1}));
  EXPECT_THAT(made.gains, Pointwise(FloatEq(), {1.0f, 1.7320508f, 1.7320508f, 1.7320508f}));
}

TEST(LayoutSetUpTest, SmallerOrderDecidesAndMissingChannelsAreSilent) {
  const Made up = Make(TESSARO_LAYOUT_FUMA, 4, TESSARO_LAYOUT_ACN_SN3D, 16);
  std::vector<int32_t> expected = {0, 2, 3, 1};
  // Order 1 fills four outputs and the other twelve get -1, the entry for silence.
  expected.resize(16, -1);
  EXPECT_EQ(up.map, expected);

  const Made down = Make(TESSARO_LAYOUT_ACN_N3D, 16, TESSARO_LAYOUT_SID_N3D, 4);
  EXPECT_THAT(down.map, ElementsAreArray({0, 3, 1, 2}));
  // Both layouts are N3D, so only the order of the channels changes and no gains are made.
  EXPECT_EQ(down.converter->gains, nullptr);
}

TEST(LayoutSetUpTest, ChannelCountsThatAreNotSquaresLeaveNoEntryUndefined) {
  // Five channels hold order 1 plus one spare channel that no component feeds.
  const Made made = Make(TESSARO_LAYOUT_ACN_SN3D, 5, TESSARO_LAYOUT_ACN_N3D, 5);
  EXPECT_THAT(made.map, ElementsAreArray({0, 1, 2, 3, -1}));
  // Equal layouts are copied channel by channel, and outputs past the last input must still get
  // -1.
  const Made copy = Make(TESSARO_LAYOUT_ACN_SN3D, 4, TESSARO_LAYOUT_ACN_SN3D, 9);
  EXPECT_THAT(copy.map, ElementsAreArray({0, 1, 2, 3, -1, -1, -1, -1, -1}));
}

TEST(LayoutSetUpTest, FumaStopsAtThirdOrder) {
  const Made made = Make(TESSARO_LAYOUT_ACN_SN3D, 25, TESSARO_LAYOUT_FUMA, 25);
  // Third order ends at channel (3 + 1)^2 = 16, so from there on the outputs are silent even
  // though the input holds fourth order.
  for (int j = 16; j < 25; ++j) EXPECT_EQ(made.map[j], -1) << j;
  // Third-order FuMa K L M N O P Q read ACN 12 13 11 14 10 15 9.
  EXPECT_THAT(std::vector<int32_t>(made.map.begin() + 9, made.map.begin() + 16),
              ElementsAreArray({12, 13, 11, 14, 10, 15, 9}));
}

// Expected outcome of creation alone. Both flags false means the layouts gave the converter
// neither a map nor gains.
struct DispatchCase {
  uint32_t input_layout;
  uint32_t output_layout;
  uint32_t channels;
  bool has_map;
  bool has_gains;
};

// Equal layouts give a plain map, except custom, which gives nothing. Two ambisonic layouts give a
// map, with gains added only when their weighting differs: SID N3D to ACN N3D only reorders, while
// SID N3D to SID SN3D also scales. A speaker layout paired with an ambisonic one gives nothing.
TEST(LayoutSetUpTest, DispatchTableChoosesCopyAmbisonicOrNothing) {
  const std::vector<DispatchCase> cases = {
      {TESSARO_LAYOUT_STEREO, TESSARO_LAYOUT_STEREO, 2, true, false},
      {TESSARO_LAYOUT_STEREO, TESSARO_LAYOUT_MONO, 2, false, false},
      {TESSARO_LAYOUT_CUSTOM, TESSARO_LAYOUT_CUSTOM, 2, false, false},
      {TESSARO_LAYOUT_MONO, TESSARO_LAYOUT_CUSTOM, 1, false, false},
      {TESSARO_LAYOUT_5_1, TESSARO_LAYOUT_ACN_SN3D, 4, false, false},
      {TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_QUAD, 4, false, false},
      {TESSARO_LAYOUT_FUMA, TESSARO_LAYOUT_FUMA, 4, true, false},
      {TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_SID_SN3D, 4, true, false},
      {TESSARO_LAYOUT_SID_N3D, TESSARO_LAYOUT_ACN_N3D, 4, true, false},
      {TESSARO_LAYOUT_SID_N3D, TESSARO_LAYOUT_SID_SN3D, 4, true, true},
      {TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_FUMA, 4, true, true},
      // Layouts outside the table leave the converter writing nothing.
      {14, TESSARO_LAYOUT_STEREO, 2, false, false},
      {TESSARO_LAYOUT_STEREO, 0xFFFFFFFFu, 2, false, false},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.input_layout << " -> " << c.output_layout);
    const Made made = Make(c.input_layout, c.channels, c.output_layout, c.channels);
    EXPECT_EQ(made.converter->channel_map != nullptr, c.has_map);
    EXPECT_EQ(made.converter->gains != nullptr, c.has_gains);
    // Holds for every row: a matrix is never derived from the layouts.
    EXPECT_EQ(made.converter->channel_matrix, nullptr);
  }
  const Made stereo = Make(TESSARO_LAYOUT_STEREO, 2, TESSARO_LAYOUT_STEREO, 2);
  EXPECT_THAT(stereo.map, ElementsAreArray({0, 1}));
}

// A plane wave's real spherical harmonics in ACN order, SN3D.
std::vector<float> PlaneWaveAcnSn3d(int order, double azimuth, double elevation) {
  std::vector<float> harmonics;
  for (int l = 0; l <= order; ++l) {
    // Running m from -l to l puts each component at index l * l + l + m, which is its ACN number.
    // For example l = 2, m = -1 lands at 5. An order gives (order + 1)^2 values.
    for (int m = -l; m <= l; ++m) {
      harmonics.push_back(
          static_cast<float>(engine_testing::RealHarmonicSN3D(l, m, azimuth, elevation)));
    }
  }
  return harmonics;
}

std::vector<float> Convert(const std::vector<float>& frame, uint32_t from, uint32_t to) {
  const uint32_t channels = static_cast<uint32_t>(frame.size());
  tessaro_converter* converter =
      tessaro_converter_create(Format(kF32, channels, from), Format(kF32, channels, to));
  // 99 is far outside the range of these harmonics, so a channel the converter leaves unwritten
  // fails the comparison.
  std::vector<float> out(channels, 99.0f);
  const void* in = frame.data();
  void* out_ptr = out.data();
  tessaro_converter_process(converter, &out_ptr, &in, 1);
  tessaro_converter_destroy(converter);
  return out;
}

// W comes out as 1/sqrt(2) and X, Y, Z as the direction's unit vector, which checks FuMa against a
// closed formula and not against the converter's own tables.
TEST(LayoutSetUpTest, FirstOrderFumaOfAPlaneWaveIsTheClassicBFormat) {
  const double azimuth = 0.7, elevation = 0.3;
  const std::vector<float> fuma = Convert(PlaneWaveAcnSn3d(1, azimuth, elevation),
                                          TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_FUMA);
  EXPECT_NEAR(fuma[0], 1.0 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(fuma[1], std::cos(azimuth) * std::cos(elevation), 1e-6);
  EXPECT_NEAR(fuma[2], std::sin(azimuth) * std::cos(elevation), 1e-6);
  EXPECT_NEAR(fuma[3], std::sin(elevation), 1e-6);
}

TEST(LayoutSetUpTest, N3dComponentsAreSn3dTimesRootOfTwoLPlusOne) {
  const std::vector<float> sn3d = PlaneWaveAcnSn3d(3, -1.2, 0.4);
  const std::vector<float> n3d = Convert(sn3d, TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_ACN_N3D);
  for (int k = 0; k < 16; ++k) {
    // Truncating the root turns an ACN index into its degree: k = 8 gives 2.83, so l = 2 and the
    // factor is sqrt(5).
    const int l = static_cast<int>(std::sqrt(k));
    EXPECT_NEAR(n3d[k], sn3d[k] * std::sqrt(2.0 * l + 1), 1e-6) << k;
  }
}

// Third order is the highest that FuMa carries, so a higher one would lose channels on the way.
// All 25 pairs are tried, including equal layouts, and the tolerance leaves room for the rounding
// of up to three gain steps.
TEST(LayoutSetUpTest, PlaneWaveThroughEveryConventionAndBackIsUnchanged) {
  const std::vector<float> original = PlaneWaveAcnSn3d(3, 2.1, -0.6);
  const uint32_t layouts[] = {TESSARO_LAYOUT_FUMA, TESSARO_LAYOUT_ACN_SN3D, TESSARO_LAYOUT_ACN_N3D,
                              TESSARO_LAYOUT_SID_SN3D, TESSARO_LAYOUT_SID_N3D};
  for (uint32_t via : layouts) {
    for (uint32_t then : layouts) {
      SCOPED_TRACE(::testing::Message() << via << " then " << then);
      std::vector<float> frame = Convert(original, TESSARO_LAYOUT_ACN_SN3D, via);
      // Each call must name the layout the previous one wrote, since the frame itself carries no
      // record of it.
      frame = Convert(frame, via, then);
      frame = Convert(frame, then, TESSARO_LAYOUT_ACN_SN3D);
      for (size_t k = 0; k < original.size(); ++k) {
        EXPECT_NEAR(frame[k], original[k], 2e-6) << k;
      }
    }
  }
}

}  // namespace
}  // namespace tessaro::convert::testing
