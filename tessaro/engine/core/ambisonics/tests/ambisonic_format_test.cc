/*
 * Pins the channel numbering, the order rules and the object behaviour of AmbisonicFormat. The
 * first tests check the index functions against hand-written values, then by a round trip over
 * every component up to order 12. The later tests build formats and look at channel count,
 * encoding convention and the optional channel-to-SID table. Whether that table exists depends on
 * the class-wide flag UseIndexTable, which outlives a single test, so a test that turns it on has
 * to turn it off again.
 */
#include "ambisonics/ambisonic_format.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tessaro {

namespace {

// One component with its place in both numberings. ACN is n*n + n + m. SID puts the largest |m|
// first and plus before minus: n*n + 2*(n - |m|), plus 1 when m < 0. For n = 2, m = -1 that gives
// 5 and 4 + 2 + 1 = 7.
struct ComponentCase {
  int n;
  int m;
  int acn;
  int sid;
};

class ComponentIndex : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(ComponentIndex, AcnAndSidIndexesOfAComponent) {
  const ComponentCase& c = GetParam();
  EXPECT_EQ(LOCAL_getACNindexFromMN(c.n, c.m), c.acn);
  EXPECT_EQ(LOCAL_getSIDindexFromMN(c.n, c.m), c.sid);
  EXPECT_EQ(LOCAL_getSIDindexFromACN(c.acn), c.sid);
  EXPECT_EQ(LOCAL_getACNindexFromSID(c.sid), c.acn);
  // MNS2Index takes the degree without its sign, so m is split in two; m = 0 goes with sign 1.
  EXPECT_EQ(AmbisonicFormat::MNS2Index(c.n, std::abs(c.m), c.m < 0 ? -1 : 1), c.sid);
}

INSTANTIATE_TEST_SUITE_P(FirstOrders, ComponentIndex,
                         ::testing::Values(ComponentCase{0, 0, 0, 0}, ComponentCase{1, 1, 3, 1},
                                           ComponentCase{1, -1, 1, 2}, ComponentCase{1, 0, 2, 3},
                                           ComponentCase{2, 2, 8, 4}, ComponentCase{2, -2, 4, 5},
                                           ComponentCase{2, 1, 7, 6}, ComponentCase{2, -1, 5, 7},
                                           ComponentCase{2, 0, 6, 8}, ComponentCase{3, -3, 9, 10},
                                           ComponentCase{3, 0, 12, 15},
                                           ComponentCase{12, 12, 168, 144},
                                           ComponentCase{12, 0, 156, 168}));

TEST(AmbisonicIndex, Index2MNSInvertsMNS2IndexForEveryChannelUpToOrderTwelve) {
  std::set<int> seen;
  for (int n = 0; n <= 12; ++n) {
    for (int degree = 0; degree <= n; ++degree) {
      for (int sign : {1, -1}) {
        // Degree 0 has a single component, with sign 1, which leaves 2n + 1 components in order n.
        if (degree == 0 && sign < 0) continue;
        const int index = AmbisonicFormat::MNS2Index(n, degree, sign);
        int order, d, s;
        AmbisonicFormat::Index2MNS(index, order, d, s);
        EXPECT_EQ(order, n);
        EXPECT_EQ(d, degree);
        EXPECT_EQ(s, sign);
        EXPECT_GE(index, n * n);
        EXPECT_LE(index, n * n + 2 * n);
        seen.insert(index);
      }
    }
  }
  // 169 is 13 * 13, the component count up to order 12. With that many distinct values between 0
  // and 168, no index is shared and none is skipped.
  EXPECT_EQ(seen.size(), 169u);
  EXPECT_EQ(*seen.rbegin(), 168);
}

TEST(AmbisonicIndex, Index2MNSExamples) {
  int order, degree, sign;
  AmbisonicFormat::Index2MNS(8, order, degree, sign);
  EXPECT_EQ(order, 2);
  EXPECT_EQ(degree, 0);
  EXPECT_EQ(sign, 1);
  AmbisonicFormat::Index2MNS(5, order, degree, sign);
  EXPECT_EQ(order, 2);
  EXPECT_EQ(degree, 2);
  EXPECT_EQ(sign, -1);
}

TEST(AmbisonicIndex, ChannelCountsOfMixedOrders) {
  EXPECT_EQ(AmbisonicFormat::OrderToChannelCount(1, 1), 4);
  // Orders up to the vertical one are complete; each horizontal order above it adds only two
  // channels. For (3, 1) that is 4 + 2 * 2 = 8.
  EXPECT_EQ(AmbisonicFormat::OrderToChannelCount(3, 1), 8);
  EXPECT_EQ(AmbisonicFormat::OrderToChannelCount(2, 0), 5);
  EXPECT_EQ(AmbisonicFormat::OrderToChannelCount(12, 12), 169);
}

TEST(AmbisonicFormatClass, ConstructorsChooseOrdersAndConvention) {
  const AmbisonicFormat planar(48000, 340);
  EXPECT_EQ(planar.GetHorizontalOrder(), 1);
  EXPECT_EQ(planar.GetVerticalOrder(), 0);
  EXPECT_EQ(planar.GetChannelCount(), 3);
  EXPECT_EQ(planar.GetEncodingConvention(), kEncodingN2D);
  EXPECT_EQ(planar.GetNFCReferenceDistance(), 1.5f);

  const AmbisonicFormat third(44100, 340, 3);
  EXPECT_EQ(third.GetChannelCount(), 16);
  EXPECT_EQ(third.GetEncodingConvention(), kEncodingN2D);

  const struct {
    int format;
    EncodingConventionSpec convention;
  } cases[] = {{AmbisonicFormat::kAcnN3D, kEncodingN3D}, {AmbisonicFormat::kAcnSN3D, kEncodingSN3D},
               {AmbisonicFormat::kSidN3D, kEncodingN3D}, {AmbisonicFormat::kSidSN3D, kEncodingSN3D},
               {AmbisonicFormat::kFuMa, kEncodingN2D},   {17, kEncodingN2D}};
  for (const auto& c : cases) {
    const AmbisonicFormat format(44100, 340, 4, 2, c.format);
    EXPECT_EQ(format.GetEncodingConvention(), c.convention) << c.format;
    // Orders 4 and 2 give 3 * 3 + 2 * 2 = 13 channels whatever the format. The table is null
    // because the flag is off here.
    EXPECT_EQ(format.GetChannelCount(), 13);
    EXPECT_EQ(format.GetChannelToSidTable(), nullptr);
  }
}

// Switches the class-wide index table on for one test, and off again however the test ends.
struct IndexTableOn {
  IndexTableOn() { AmbisonicFormat::UseIndexTable = true; }
  ~IndexTableOn() { AmbisonicFormat::UseIndexTable = false; }
};

TEST(AmbisonicFormatClass, CopiesRecomputeTheCountAndNeverShareTheIndexTable) {
  // Must come before the formats: the flag has to be on when they are constructed.
  IndexTableOn indexTable;
  AmbisonicFormat original(48000, 340, 3, 1, AmbisonicFormat::kSidSN3D);
  original.SetNFCReferenceDistance(2.0f);
  // Orders 0 and 1 are complete (SID 0 to 3). Orders 2 and 3 keep only their |m| = n pair, 4, 5
  // and 9, 10, so 6 to 8 are skipped.
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 9, 10};
  ASSERT_NE(original.GetChannelToSidTable(), nullptr);
  EXPECT_EQ(std::vector<int>(original.GetChannelToSidTable(), original.GetChannelToSidTable() + 8),
            expected);

  AmbisonicFormat copy(original);
  // Starts with another rate, order and convention, so a member that assignment failed to carry
  // over would show.
  AmbisonicFormat assigned(22050, 340, 1);
  assigned = original;
  for (const AmbisonicFormat* f : {&copy, &assigned}) {
    EXPECT_EQ(f->GetSamplingFrequency(), 48000.0f);
    EXPECT_EQ(f->GetNFCReferenceDistance(), 2.0f);
    EXPECT_EQ(f->GetChannelCount(), 8);
    EXPECT_EQ(f->GetEncodingConvention(), kEncodingSN3D);
    ASSERT_NE(f->GetChannelToSidTable(), nullptr);
    EXPECT_NE(f->GetChannelToSidTable(), original.GetChannelToSidTable());
  }
  copy.SetOrder(2, 2);
  EXPECT_EQ(copy.GetChannelCount(), 9);
  // Entry 8 did not exist in the eight-entry table, so this read relies on SetOrder having rebuilt
  // it for nine channels.
  EXPECT_EQ(copy.GetChannelToSidTable()[8], 8);
  // A format that already has a table must lose it when it is reconfigured with the flag off.
  AmbisonicFormat::UseIndexTable = false;
  copy.SetAmbisonicFormat(5, 5, kEncodingN3D);
  EXPECT_EQ(copy.GetChannelToSidTable(), nullptr);
  EXPECT_EQ(copy.GetChannelCount(), 36);
  EXPECT_EQ(copy.GetEncodingConvention(), kEncodingN3D);
}

TEST(AmbisonicFormatClass, StaticChecks) {
  EXPECT_TRUE(AmbisonicFormat::IsValidSamplingFrequency(22050));
  EXPECT_TRUE(AmbisonicFormat::IsValidSamplingFrequency(48000));
  EXPECT_TRUE(AmbisonicFormat::IsValidSamplingFrequency(88200));
  EXPECT_TRUE(AmbisonicFormat::IsValidSamplingFrequency(96000));
  EXPECT_FALSE(AmbisonicFormat::IsValidSamplingFrequency(96001));
  EXPECT_FALSE(AmbisonicFormat::IsValidSamplingFrequency(192000));
  EXPECT_FALSE(AmbisonicFormat::IsValidSamplingFrequency(22049));
  EXPECT_TRUE(AmbisonicFormat::IsValidSoundSpeed(340));
  EXPECT_FALSE(AmbisonicFormat::IsValidSoundSpeed(343));
  // Horizontal orders run from 1 to 12. The vertical order may be 0 but neither negative nor above
  // the horizontal one.
  EXPECT_FALSE(AmbisonicFormat::IsValidOrder(0));
  EXPECT_TRUE(AmbisonicFormat::IsValidOrder(12));
  EXPECT_FALSE(AmbisonicFormat::IsValidOrder(13));
  EXPECT_TRUE(AmbisonicFormat::IsValidOrder(3, 0));
  EXPECT_FALSE(AmbisonicFormat::IsValidOrder(3, 4));
  EXPECT_FALSE(AmbisonicFormat::IsValidOrder(3, -1));
  // FuMa ends at order 3, whose 16 channels use up its letters.
  EXPECT_TRUE(AmbisonicFormat::IsValidFormat(3, AmbisonicFormat::kFuMa));
  EXPECT_FALSE(AmbisonicFormat::IsValidFormat(4, AmbisonicFormat::kFuMa));
  EXPECT_TRUE(AmbisonicFormat::IsValidFormat(12, AmbisonicFormat::kSidN3D));
  EXPECT_TRUE(AmbisonicFormat::IsNormalizedOrSemiNormalized(0));
  EXPECT_TRUE(AmbisonicFormat::IsNormalizedOrSemiNormalized(3));
  EXPECT_FALSE(AmbisonicFormat::IsNormalizedOrSemiNormalized(4));
}

}  // namespace

}  // namespace tessaro
