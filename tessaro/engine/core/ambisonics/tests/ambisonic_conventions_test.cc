// The convention table: each channel order numbers the components of a full stream once and
// back again, and the normalisations carry the factors the formats are defined by.
#include "ambisonics/ambisonic_conventions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tessaro {

namespace {

struct OrderCase {
  ChannelOrder order;
  int maxOrder;
};

TEST(AmbisonicConventions, EveryChannelOrderNumbersEachComponentOnceAndBack) {
  for (const OrderCase c : {OrderCase{ChannelOrder::kAcn, 12}, OrderCase{ChannelOrder::kSid, 12},
                            OrderCase{ChannelOrder::kFuMa, 3}}) {
    SCOPED_TRACE(static_cast<int>(c.order));
    std::set<int> channels;
    for (int n = 0; n <= c.maxOrder; ++n) {
      for (int m = -n; m <= n; ++m) {
        const int channel = ChannelIndex(c.order, n, m);
        channels.insert(channel);
        int backN = -1, backM = -99;
        ComponentOfChannel(c.order, channel, backN, backM);
        EXPECT_EQ(backN, n) << "channel " << channel;
        EXPECT_EQ(backM, m) << "channel " << channel;
      }
    }
    const int count = (c.maxOrder + 1) * (c.maxOrder + 1);
    EXPECT_EQ(static_cast<int>(channels.size()), count);
    EXPECT_EQ(*channels.rbegin(), count - 1);
  }
}

TEST(AmbisonicConventions, ChannelsOfTheFirstOrderFollowEachOrdersDefinition) {
  // ACN: W Y Z X; SID: W X Y Z; FuMa: W X Y Z. (1, 1) is X, (1, -1) is Y, (1, 0) is Z.
  EXPECT_EQ(ChannelIndex(ChannelOrder::kAcn, 1, -1), 1);
  EXPECT_EQ(ChannelIndex(ChannelOrder::kAcn, 1, 1), 3);
  EXPECT_EQ(ChannelIndex(ChannelOrder::kSid, 1, 1), 1);
  EXPECT_EQ(ChannelIndex(ChannelOrder::kSid, 1, 0), 3);
  EXPECT_EQ(ChannelIndex(ChannelOrder::kFuMa, 1, 1), 1);
  EXPECT_EQ(ChannelIndex(ChannelOrder::kFuMa, 1, -1), 2);
}

TEST(AmbisonicConventions, NormalisationsAndTheInternalChannelOfEachFormat) {
  EXPECT_DOUBLE_EQ(FactorFromSN3D(Normalisation::kN3D, 3, -2), std::sqrt(7.0));
  EXPECT_DOUBLE_EQ(FactorFromSN3D(Normalisation::kSN3D, 5, 4), 1.0);
  EXPECT_NEAR(FactorFromSN3D(Normalisation::kFuMa, 0, 0), std::sqrt(0.5), 1e-7);
  EXPECT_NEAR(FactorFromSN3D(Normalisation::kFuMa, 2, 1), 2.0 / std::sqrt(3.0), 1e-7);
  // FuMa channel 1 is X: SID 1, from FuMa weight 1 to N3D sqrt(3).
  const InternalChannel x = ToInternalChannel(kFormatConventions[4], 1);
  EXPECT_EQ(x.sid, 1);
  EXPECT_NEAR(x.toN3D, std::sqrt(3.0), 1e-7);
  // ACN/SN3D channel 1 is Y: SID 2.
  EXPECT_EQ(ToInternalChannel(kFormatConventions[1], 1).sid, 2);
  EXPECT_EQ(ToInternalChannel(kInternalConvention, 7).toN3D, 1.0);
}

}  // namespace

}  // namespace tessaro
