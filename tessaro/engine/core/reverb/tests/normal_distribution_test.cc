/*
 * Checks the noise table behind every impulse response in three ways: its statistics over all
 * entries, the rounding of each value, and its exact bits. The bit check compares the table with a
 * fresh run of the generator and then with a fixed hash, so a change that alters both table and
 * generator alike is still caught.
 */
#include "reverb/normal_distribution.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "reverb/reverberation.h"

namespace tessaro {

namespace {

constexpr int kCount = Reverberation::kMaxReverbLength;

// Takes each float's bits low byte first by shifting, so the hash does not depend on the byte
// order of the machine.
uint64_t Fnv1aOfBits(const float* values, int count) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (int i = 0; i < count; ++i) {
    uint32_t bits = 0;
    memcpy(&bits, &values[i], sizeof bits);
    for (int b = 0; b < 4; ++b) {
      hash ^= (bits >> (8 * b)) & 0xFFu;
      hash *= 0x100000001B3ull;
    }
  }
  return hash;
}

TEST(NormalDistributionTest, TableHasTheDocumentedStatistics) {
  const float* table = Reverberation::NormalDistrib;
  double sum = 0.0, squares = 0.0, lagProduct = 0.0, largest = -2.0, smallest = 2.0;
  for (int i = 0; i < kCount; ++i) {
    sum += table[i];
    squares += static_cast<double>(table[i]) * table[i];
    if (i > 0) lagProduct += static_cast<double>(table[i]) * table[i - 1];
    largest = fmax(largest, table[i]);
    smallest = fmin(smallest, table[i]);
  }
  const double mean = sum / kCount;
  // The variance is the mean square less the squared mean.
  const double deviation = sqrt(squares / kCount - mean * mean);
  EXPECT_EQ(largest, 1.0);
  EXPECT_NEAR(mean, 0.0, 0.002);
  EXPECT_NEAR(deviation, 0.2283, 0.005);
  EXPECT_NEAR(smallest, -1.09, 0.05);
  // Dividing by the sum of squares gives the correlation at lag one, as the mean is almost 0. For
  // 240000 independent samples its standard error is about 1 / sqrt(240000) = 0.002, so the limit
  // leaves about five of them.
  EXPECT_LT(fabs(lagProduct / squares), 0.01) << "adjacent samples must be uncorrelated";

  // A Gaussian puts 68.3 % of its mass within one deviation and 95.4 % within two.
  int withinOne = 0, withinTwo = 0;
  for (int i = 0; i < kCount; ++i) {
    withinOne += fabs(table[i] - mean) < deviation;
    withinTwo += fabs(table[i] - mean) < 2 * deviation;
  }
  EXPECT_NEAR(withinOne / static_cast<double>(kCount), 0.6827, 0.005);
  EXPECT_NEAR(withinTwo / static_cast<double>(kCount), 0.9545, 0.003);
}

TEST(NormalDistributionTest, EveryValueHasSixDecimals) {
  const float* table = Reverberation::NormalDistrib;
  for (int i = 0; i < kCount; ++i) {
    const double scaled = static_cast<double>(table[i]) * 1e6;
    // A float just above 1 in size is off by up to 6e-8 from its decimal value, which is 0.06
    // after scaling; the tolerance of 0.1 lets that pass.
    ASSERT_NEAR(scaled, round(scaled), 0.1) << "entry " << i;
  }
}

// Every build must render the same tail: the table is pinned bit for bit.
TEST(NormalDistributionTest, TableIsTheSameOnEveryBuild) {
  std::vector<float> regenerated(kCount);
  GenerateNormalDistribution(regenerated.data(), kCount);
  EXPECT_EQ(memcmp(regenerated.data(), Reverberation::NormalDistrib, sizeof(float) * kCount), 0);
  EXPECT_FLOAT_EQ(Reverberation::NormalDistrib[0], 0.027354f);
  EXPECT_FLOAT_EQ(Reverberation::NormalDistrib[1], 0.151972f);
  EXPECT_FLOAT_EQ(Reverberation::NormalDistrib[2], -0.045376f);
  EXPECT_EQ(Fnv1aOfBits(Reverberation::NormalDistrib, kCount), 1301224522833477758ull);
}

}  // namespace

}  // namespace tessaro
