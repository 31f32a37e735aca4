/*
 * Compares the spp vector routines with plain scalar loops, mostly by exact float equality, so a
 * routine has to round as its reference does. The element-wise operations run from one table of
 * cases over many counts and buffer overlaps; packed products, interleaving and convolution have
 * references of their own. Throughout, overlapping output must give what a loop in index order
 * would give. Counts of zero or less write nothing in the routines tried, except in the Perm
 * products, which still handle their first pair.
 */
#include "dsp/spp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "random_signal.h"

namespace tessaro {

namespace {

using engine_testing::RandomSignal;

// A two-input, one-output operation with its element-wise reference written independently.
struct BinaryCase {
  std::string name;
  std::function<void(const float*, const float*, float*, int)> op;
  // The third argument is the value already at the output, which the accumulating operations need
  // and the others ignore.
  std::function<float(float a, float b, float y)> element;
};

std::vector<BinaryCase> BinaryCases() {
  return {
      {"Add", spp::Add, [](float a, float b, float) { return a + b; }},
      {"Substract", spp::Substract, [](float a, float b, float) { return b - a; }},
      {"Multiply", spp::Multiply, [](float a, float b, float) { return a * b; }},
      {"MultiplyAndAdd", spp::MultiplyAndAdd, [](float a, float b, float y) { return y + a * b; }},
      {"Scale", [](const float* a, const float*, float* y, int n) { spp::Scale(a, 0.75f, y, n); },
       [](float a, float, float) { return a * 0.75f; }},
      {"ScaleAndAdd",
       [](const float* a, const float*, float* y, int n) { spp::ScaleAndAdd(a, -1.5f, y, n); },
       [](float a, float, float y) { return y + a * -1.5f; }},
  };
}

// Applies the reference element by element in index order on one shared buffer, which is the
// meaning every operation must keep when its output overlaps its inputs.
void ReferenceOnBuffer(const BinaryCase& c, std::vector<float>& buf, int a, int b, int y, int n) {
  for (int i = 0; i < n; ++i) buf[y + i] = c.element(buf[a + i], buf[b + i], buf[y + i]);
}

// Besides the empty counts, these leave different remainders behind groups of 4 and 128: 131 is
// 128 + 3, and 300 is 2 * 128 + 44.
const int kCounts[] = {0, -3, 1, 3, 4, 7, 128, 131, 300};

TEST(SppElementWise, MatchesTheElementLoopForEveryCountAndOperation) {
  for (const BinaryCase& c : BinaryCases()) {
    for (int n : kCounts) {
      // At least one element exists even for counts 0 and -3, so a stray write to y[0] would show
      // up in the comparison.
      const int len = n > 0 ? n : 1;
      std::vector<float> a = RandomSignal(len, 1), b = RandomSignal(len, 2);
      std::vector<float> y = RandomSignal(len, 3), expected = y;
      c.op(a.data(), b.data(), y.data(), n);
      for (int i = 0; i < n; ++i) expected[i] = c.element(a[i], b[i], expected[i]);
      EXPECT_EQ(y, expected) << c.name << " n=" << n;
    }
  }
}

TEST(SppElementWise, OverlappingOutputGivesTheElementByElementResult) {
  // Offsets of a, b and y inside one buffer: in place, shifted up and shifted down by less than
  // a vector, and by more than a block.
  const int layouts[][3] = {{0, 0, 0},     {10, 400, 10}, {10, 400, 400}, {10, 400, 11},
                            {11, 400, 10}, {10, 400, 13}, {200, 10, 70},  {10, 12, 11}};
  for (const BinaryCase& c : BinaryCases()) {
    for (const auto& layout : layouts) {
      for (int n : {5, 131, 260}) {
        std::vector<float> buf = RandomSignal(800, 7), expected = buf;
        // With a at 10 and y at 11, a write feeds the next read: Add stores buf[10] + buf[400] in
        // buf[11], and the next element starts from that new buf[11]. Loading several inputs ahead
        // of the writes would give a different result.
        c.op(buf.data() + layout[0], buf.data() + layout[1], buf.data() + layout[2], n);
        ReferenceOnBuffer(c, expected, layout[0], layout[1], layout[2], n);
        // The whole buffer is compared, so a write outside the output range fails too.
        EXPECT_EQ(buf, expected) << c.name << " a=" << layout[0] << " b=" << layout[1]
                                 << " y=" << layout[2] << " n=" << n;
      }
    }
  }
}

TEST(SppElementWise, SubstractTakesTheFirstOperandFromTheSecond) {
  const float a[] = {1.0f, 2.0f}, b[] = {10.0f, 20.0f};
  float y[2];
  // The order is y = b - a, here 10 - 1 = 9; swapping the inputs flips the sign.
  spp::Substract(a, b, y, 2);
  EXPECT_EQ(y[0], 9.0f);
  EXPECT_EQ(y[1], 18.0f);
}

TEST(SppElementWise, AddSubstractOntoItsOwnInputs) {
  for (int n : {3, 128, 259}) {
    std::vector<float> a = RandomSignal(n, 4), b = RandomSignal(n, 5);
    std::vector<float> sum(n), diff(n);
    for (int i = 0; i < n; ++i) {
      sum[i] = a[i] + b[i];
      // AddSubstract takes a - b, the opposite order to Substract.
      diff[i] = a[i] - b[i];
    }
    // Both outputs land on the inputs, so a[i] and b[i] must be read before either result is
    // stored. With the sum stored first and a[i] read again, the difference would come out as (a +
    // b) - b.
    spp::AddSubstract(a.data(), b.data(), a.data(), b.data(), n);
    EXPECT_EQ(a, sum) << n;
    EXPECT_EQ(b, diff) << n;
  }
}

TEST(SppElementWise, AddSubstractShiftedOverItsInputs) {
  std::vector<float> buf = RandomSignal(600, 9), expected = buf;
  const int a = 0, b = 300, sum = 1, diff = 301, n = 200;
  spp::AddSubstract(buf.data() + a, buf.data() + b, buf.data() + sum, buf.data() + diff, n);
  for (int i = 0; i < n; ++i) {
    // Both inputs are read before the two writes, because sum[i] lands on a[i + 1] and diff[i] on
    // b[i + 1]; later elements build on those results.
    const float av = expected[a + i], bv = expected[b + i];
    expected[sum + i] = av + bv;
    expected[diff + i] = av - bv;
  }
  EXPECT_EQ(buf, expected);
}

TEST(SppElementWise, NonPositiveCountWritesNothing) {
  std::vector<float> x = {1, 2, 3}, y = {4, 5, 6};
  const std::vector<float> before = y;
  for (int n : {0, -1}) {
    spp::AddSubstract(x.data(), x.data(), y.data(), y.data(), n);
    spp::InterleaveScale(x.data(), 0, 1, 2.0f, y.data(), n);
    const float* channels[] = {x.data()};
    spp::InterleaveScale(channels, 1, 2.0f, y.data(), n);
    spp::DeinterleaveScaleAdd(x.data(), 0, 1, 2.0f, y.data(), n);
    spp::Convolve(x.data(), x.data(), y.data(), 2, n);
  }
  EXPECT_EQ(y, before);
}

TEST(SppElementWise, BoundLimitsEachSampleAndTakesNaNAsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float max = std::numeric_limits<float>::max();
  std::vector<float> x = {0.5f, -2.0f, 2.0f, 2.5f, -max, max, -inf, inf, nan, 5.0f};
  // The count stops one short of the end, so the last 5.0, though above the limit of 2, has to
  // survive. NaN compares false with any limit and therefore needs a defined result of its own, 0.
  spp::Bound(x.data(), 2.0f, static_cast<int>(x.size()) - 1);
  const std::vector<float> expected = {0.5f, -2.0f, 2.0f, 2.0f, -2.0f, 2.0f, -2.0f, 2.0f, 0.0f};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(x[i], expected[i]) << i;
  EXPECT_EQ(x.back(), 5.0f) << "past the count nothing is written";
}

// Packed spectrum product written out bin by bin.
std::vector<float> ReferencePerm(const std::vector<float>& a, const std::vector<float>& b, int n) {
  // The first pair is written whatever n is, so the result holds at least two floats.
  std::vector<float> y(2 * (n > 1 ? n : 1));
  y[0] = a[0] * b[0];
  y[1] = a[1] * b[1];
  // From the second pair on this is a complex product: (1 + 2i)(3 + 4i) gives 1 * 3 - 2 * 4 = -5
  // and 2 * 3 + 1 * 4 = 10. The first pair holds two unrelated real values and is multiplied
  // separately.
  for (int k = 1; k < n; ++k) {
    y[2 * k] = a[2 * k] * b[2 * k] - a[2 * k + 1] * b[2 * k + 1];
    y[2 * k + 1] = a[2 * k + 1] * b[2 * k] + a[2 * k] * b[2 * k + 1];
  }
  return y;
}

TEST(SppPerm, ProductAndAccumulationOfPackedSpectra) {
  for (int n : {1, 2, 5, 64, 129}) {
    std::vector<float> a = RandomSignal(2 * n, 11), b = RandomSignal(2 * n, 12);
    std::vector<float> y(2 * n);
    spp::MultiplyPerm(a.data(), b.data(), y.data(), n);
    const std::vector<float> expected = ReferencePerm(a, b, n);
    EXPECT_EQ(y, expected) << n;

    std::vector<float> acc = RandomSignal(2 * n, 13), acc_expected = acc;
    spp::MultiplyAndAddPerm(a.data(), b.data(), acc.data(), n);
    // The finished product is added as one value; adding its two terms to the sum one after the
    // other could round differently and break the exact comparison.
    for (int i = 0; i < 2 * n; ++i) acc_expected[i] += expected[i];
    EXPECT_EQ(acc, acc_expected) << n;
  }
}

TEST(SppPerm, SpectrumMultipliedIntoItself) {
  const int n = 100;
  std::vector<float> a = RandomSignal(2 * n, 14), b = RandomSignal(2 * n, 15);
  // The reference is taken before the call, which overwrites a. Both parts of a bin must be
  // computed before either is stored, since the second part still needs the old first part.
  const std::vector<float> expected = ReferencePerm(a, b, n);
  spp::MultiplyPerm(a.data(), b.data(), a.data(), n);
  EXPECT_EQ(a, expected);
  std::vector<float> sq = b;
  spp::MultiplyPerm(sq.data(), sq.data(), sq.data(), n);
  EXPECT_EQ(sq, ReferencePerm(b, b, n));
}

TEST(SppPerm, DcAndNyquistComputedEvenWithoutPairs) {
  for (int n : {0, -2}) {
    float a[] = {2.0f, 3.0f}, b[] = {5.0f, 7.0f}, y[] = {1.0f, 1.0f};
    // The count covers pairs, yet the first pair is processed even at 0 or -2: 2 * 5 = 10 and 3 *
    // 7 = 21, doubled by the accumulating call below. Callers therefore need room for two floats
    // at any count.
    spp::MultiplyPerm(a, b, y, n);
    EXPECT_EQ(y[0], 10.0f);
    EXPECT_EQ(y[1], 21.0f);
    spp::MultiplyAndAddPerm(a, b, y, n);
    EXPECT_EQ(y[0], 20.0f);
    EXPECT_EQ(y[1], 42.0f);
  }
}

TEST(SppInterleave, AllChannelsWriteEachFrameFromItsOwnChannel) {
  for (int channels : {1, 2, 3, 4, 5}) {
    const int n = 37;
    std::vector<std::vector<float>> inputs;
    for (int c = 0; c < channels; ++c) inputs.push_back(RandomSignal(n, 20 + c));
    std::vector<const float*> pointers;
    for (const auto& in : inputs) pointers.push_back(in.data());
    // The caller's pointer array must come back unchanged, so the routine may not step through the
    // channels by advancing these entries.
    const std::vector<const float*> pointers_before = pointers;
    std::vector<float> y(n * channels, -99.0f);
    spp::InterleaveScale(pointers.data(), channels, 0.5f, y.data(), n);
    EXPECT_EQ(pointers, pointers_before);
    for (int f = 0; f < n; ++f)
      for (int c = 0; c < channels; ++c)
        ASSERT_EQ(y[f * channels + c], inputs[c][f] * 0.5f) << channels << " " << f << " " << c;
  }
}

TEST(SppInterleave, OneChannelInAndOutLeavesTheOthersAlone) {
  const int n = 21, channels = 3, channel = 1;
  std::vector<float> x = RandomSignal(n, 30);
  std::vector<float> y(n * channels, 4.0f);
  spp::InterleaveScale(x.data(), channel, channels, 2.0f, y.data(), n);
  for (int f = 0; f < n; ++f) {
    EXPECT_EQ(y[f * channels + channel], x[f] * 2.0f);
    EXPECT_EQ(y[f * channels], 4.0f);
    EXPECT_EQ(y[f * channels + 2], 4.0f);
  }
  std::vector<float> back(n, 1.0f);
  spp::DeinterleaveScaleAdd(y.data(), channel, channels, 0.25f, back.data(), n);
  // Going out at gain 2 and back at 0.25 leaves half of x on top of the 1.0 already there: x = 0.8
  // gives 1.4.
  for (int f = 0; f < n; ++f) EXPECT_EQ(back[f], 1.0f + (x[f] * 2.0f) * 0.25f);
}

TEST(SppConvolve, MatchesDirectFirAndHandlesDegenerateFilters) {
  for (int m : {1, 3, 17, 130}) {
    for (int n : {1, 5, 64, 65, 200}) {
      // The input holds m - 1 earlier samples ahead of the n new ones, because y[i] reads from
      // x[i] up to x[i + m - 1], with h[0] on the newest.
      std::vector<float> h = RandomSignal(m, 40), x = RandomSignal(m - 1 + n, 41);
      std::vector<float> y(n);
      spp::Convolve(h.data(), x.data(), y.data(), m, n);
      for (int i = 0; i < n; ++i) {
        double acc = 0.0;
        for (int j = 0; j < m; ++j) acc += double(h[j]) * x[i + m - 1 - j];
        ASSERT_NEAR(y[i], acc, 1e-5 * m) << m << " " << n << " " << i;
      }
    }
  }
  const float delta[] = {1.0f, 0.0f, 0.0f};
  const float x[] = {1, 2, 3, 4, 5, 6};
  float y[4];
  spp::Convolve(delta, x, y, 3, 4);
  // A unit impulse of length 3 passes the newest sample of the window, so y[0] is x[2] = 3.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(y[i], x[i + 2]);
  float z[4] = {9, 9, 9, 9};
  // A filter of length 0 is an empty sum: the output is set to zero, not left at 9.
  spp::Convolve(delta, x, z, 0, 4);
  for (float v : z) EXPECT_EQ(v, 0.0f);
}

TEST(SppConvolve, OutputOverlappingTheWindowGivesTheElementResult) {
  const int m = 9, n = 150;
  // Output i lands at x + i + shift, while its window covers x + i to x + i + 8. At -3 it falls
  // behind the window and is not read again; at 2 the next outputs read it; at 20 it is read from
  // output 12 on.
  for (int shift : {-3, 0, 2, 8, 20}) {
    std::vector<float> buf = RandomSignal(400, 50);
    std::vector<float> h = RandomSignal(m, 51);
    std::vector<float> expected = buf;
    const int x = 100, y = x + shift;
    for (int i = 0; i < n; ++i) {
      // Unlike the test above, this sum is kept in float and in order of j, because the comparison
      // is exact.
      float acc = 0.0f;
      for (int j = 0; j < m; ++j) acc += h[j] * expected[x + i + m - 1 - j];
      expected[y + i] = acc;
    }
    spp::Convolve(h.data(), buf.data() + x, buf.data() + y, m, n);
    EXPECT_EQ(buf, expected) << shift;
  }
}

}  // namespace

}  // namespace tessaro
