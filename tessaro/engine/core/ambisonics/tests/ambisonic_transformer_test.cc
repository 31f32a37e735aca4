/*
 * Tests the rotation of ambisonic streams at three levels: the packed rotation blocks, the
 * transformer that applies them to audio, and the two-channel SubMatrix. The main check uses two
 * routes to one result: encode a source and rotate the stream, or rotate the source direction and
 * encode that. The helpers supply both routes, with harmonics in the same SID order and N3D
 * scaling as the transformer's format. In the transformer tests a rotation is set first, then
 * applied with or without a fade, and takes effect in the DoTransform calls that follow.
 */
#include "ambisonics/ambisonic_transformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ambisonics/sh_rotation.h"

namespace tessaro {

namespace {

constexpr int kOrder = 12;

struct Vec {
  float x, y, z;
};

// Three independent normal values have no preferred direction, so scaling them to length 1 spreads
// the results evenly over the sphere. The fixed seeds in the tests make failures repeatable.
Vec RandomDirection(std::mt19937& generator) {
  std::normal_distribution<float> normal;
  Vec v{normal(generator), normal(generator), normal(generator)};
  const float r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / r, v.y / r, v.z / r};
}

RotationMatrix RandomRotation(std::mt19937& generator) {
  std::uniform_real_distribution<float> angle(-3.14159f, 3.14159f);
  return RotationMatrix(angle(generator), angle(generator), angle(generator));
}

// N3D harmonics in SID order up to kOrder.
std::vector<float> Harmonics(const Vec& d, int order = kOrder) {
  // The encoder's tables must be filled before the first encoding.
  InitEncode();
  std::vector<float> y((order + 1) * (order + 1));
  getambicomponents_uxyz(y.data(), order, order, d.x, d.y, d.z, kEncodingN3D);
  return y;
}

// RotateVector changes its arguments in place, so v is taken by value and the caller's vector
// stays as it was.
Vec Rotated(const RotationMatrix& r, Vec v) {
  r.RotateVector(v.x, v.y, v.z);
  return v;
}

// Packed blocks of a rotation for orders 0 .. order.
std::vector<float> Blocks(const RotationMatrix& r, int order = kOrder) {
  InitIvanicSHRotate();
  std::vector<float> buffer(PackedRotationSize(order));
  // ToLinear has to run first: it puts the rotation into the buffer that IvanicSHRotateOneFunc
  // then works on.
  r.ToLinear(buffer.data());
  IvanicSHRotateOneFunc(buffer.data(), order);
  return buffer;
}

// Row m, column n of the block for order l, stored row by row with both indexes shifted by l to
// start at 0. For l = 2, m = 1, n = -2 the position is 10 + 3 * 5 + 0 = 25.
float BlockEntry(const std::vector<float>& blocks, int l, int m, int n) {
  return blocks[idxShiftTable[l] + (m + l) * (2 * l + 1) + (n + l)];
}

TEST(IvanicRotation, RotatedEncodingEqualsEncodingOfTheRotatedDirectionUpToOrderTwelve) {
  std::mt19937 generator(21);
  for (int trial = 0; trial < 20; ++trial) {
    const RotationMatrix rotation = RandomRotation(generator);
    const std::vector<float> blocks = Blocks(rotation);
    const Vec d = RandomDirection(generator);
    const std::vector<float> before = Harmonics(d), after = Harmonics(Rotated(rotation, d));
    for (int l = 0; l <= kOrder; ++l) {
      for (int m = -l; m <= l; ++m) {
        double sum = 0.0;
        for (int n = -l; n <= l; ++n) {
          // A rotation mixes components only within their own order, so the sum runs over the 2l +
          // 1 components of order l.
          sum += BlockEntry(blocks, l, m, n) * before[LOCAL_getSIDindexFromMN(l, n)];
        }
        // The squares of the N3D components of order l add up to 2l + 1, so the tolerance grows
        // with the square root of that.
        EXPECT_NEAR(sum, after[LOCAL_getSIDindexFromMN(l, m)], 2e-4 * std::sqrt(2 * l + 1.0))
            << "order " << l << " degree " << m;
      }
    }
  }
}

TEST(IvanicRotation, BlocksAreOrthogonalAndComposeLikeTheirRotations) {
  std::mt19937 generator(22);
  for (int trial = 0; trial < 5; ++trial) {
    const RotationMatrix first = RandomRotation(generator), second = RandomRotation(generator);
    const std::vector<float> a = Blocks(first), b = Blocks(second);
    // Multiplied gives the rotation that applies first and then second; hence the block of second
    // stands on the left in the composed sum below.
    const std::vector<float> product = Blocks(first.Multiplied(second));
    for (int l = 1; l <= kOrder; ++l) {
      for (int m = -l; m <= l; ++m) {
        for (int n = -l; n <= l; ++n) {
          double gram = 0.0, composed = 0.0;
          for (int k = -l; k <= l; ++k) {
            // Rows of an orthogonal block have length 1 and are perpendicular to each other: 1
            // where m equals n, otherwise 0.
            gram += BlockEntry(a, l, m, k) * BlockEntry(a, l, n, k);
            composed += BlockEntry(b, l, m, k) * BlockEntry(a, l, k, n);
          }
          EXPECT_NEAR(gram, m == n ? 1.0 : 0.0, 1e-4) << l << " " << m << " " << n;
          EXPECT_NEAR(composed, BlockEntry(product, l, m, n), 1e-4) << l << " " << m << " " << n;
        }
      }
    }
  }
}

// A stream holding one constant-signal source per channel layout, for whole-stream checks.
struct Stream {
  // The pointer lists refer to the sample buffers inside data, which must not be resized
  // afterwards. Moving a Stream, as on return from a function, keeps them valid; the pointers of a
  // copy would still lead to the source's samples.
  Stream(int channels, int frames) : data(channels, std::vector<float>(frames, 0.0f)) {
    for (auto& c : data) {
      pointers.push_back(c.data());
      constPointers.push_back(c.data());
    }
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
  std::vector<const float*> constPointers;
};

class TransformerTest : public ::testing::Test {
 protected:
  // Replaces the current transformer, so a test may call it again without leaking the previous
  // one. The first call passes a null pointer to Destroy. A failed ASSERT_EQ leaves only Make, not
  // the test that called it.
  void Make(int order, bool is3D = true) {
    AmbisonicTransformer::Destroy(transformer);
    const AmbisonicFormat format(48000, 340, order, order, AmbisonicFormat::kSidN3D);
    ASSERT_EQ(AmbisonicTransformer::Create(transformer, format, is3D), 0);
    channels = format.GetChannelCount();
  }
  // Runs after a failed assertion too, so the transformer is released on that path as well.
  void TearDown() override { AmbisonicTransformer::Destroy(transformer); }

  // The stream of a source at d carrying `signal`.
  Stream Encoded(const Vec& d, const std::vector<float>& signal, int order) {
    const std::vector<float> y = Harmonics(d, order);
    Stream s(channels, static_cast<int>(signal.size()));
    for (int c = 0; c < channels; ++c)
      for (size_t i = 0; i < signal.size(); ++i) s.data[c][i] = y[c] * signal[i];
    return s;
  }

  Stream Transform(const Stream& input, int frames) {
    Stream out(channels, frames);
    transformer->DoTransform(input.constPointers.data(), out.pointers.data(), frames);
    return out;
  }

  AmbisonicTransformer* transformer = nullptr;
  int channels = 0;
};

TEST_F(TransformerTest, IdentityLeavesEveryChannelUnchangedAndIsInvariant) {
  Make(4);
  // Before a rotation has been applied the transformer does not report itself as invariant,
  // although the identity applied next makes it so.
  EXPECT_FALSE(transformer->IsInvariant());
  transformer->SetListenerRotation(RotationMatrix());
  transformer->ApplyRotation(false);
  EXPECT_TRUE(transformer->IsInvariant());
  Stream input(channels, 64);
  std::mt19937 generator(23);
  std::normal_distribution<float> normal;
  for (auto& c : input.data)
    for (float& v : c) v = normal(generator);
  const Stream out = Transform(input, 64);
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < 64; ++i) EXPECT_NEAR(out.data[c][i], input.data[c][i], 1e-6f);
}

TEST_F(TransformerTest, QuarterYawTurnsAFirstOrderSourceAheadToTheLeft) {
  Make(1);
  transformer->SetListenerRotation(RotationMatrix(static_cast<float>(M_PI / 2), 0.0f, 0.0f));
  transformer->ApplyRotation(false);
  EXPECT_FALSE(transformer->IsInvariant());
  const Stream out = Transform(Encoded({1, 0, 0}, std::vector<float>(8, 1.0f), 1), 8);
  // The signal is constant and there is no fade, so one sample stands for all eight. The source
  // moves from (1, 0, 0) to (0, 1, 0), and its first-order N3D weight sqrt(3) moves from X to Y.
  EXPECT_NEAR(out.data[0][3], 1.0f, 1e-6f);
  EXPECT_NEAR(out.data[1][3], 0.0f, 1e-6f);             // X
  EXPECT_NEAR(out.data[2][3], std::sqrt(3.0f), 1e-6f);  // Y
  EXPECT_NEAR(out.data[3][3], 0.0f, 1e-6f);             // Z
}

class TransformerOrders : public TransformerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TransformerOrders, RotatedStreamIsTheStreamOfTheRotatedSourceWithEnergyKept) {
  const int order = GetParam();
  Make(order);
  std::mt19937 generator(24 + order);
  const RotationMatrix rotation = RandomRotation(generator);
  transformer->SetListenerRotation(rotation);
  transformer->ApplyRotation(false);
  const Vec d = RandomDirection(generator);
  // 37 is not a multiple of 4 or 8, so processing in groups of that size would have samples left
  // over.
  std::vector<float> signal(37);
  std::normal_distribution<float> normal;
  for (float& v : signal) v = normal(generator);
  const Stream out = Transform(Encoded(d, signal, order), 37);
  const Stream expected = Encoded(Rotated(rotation, d), signal, order);
  const Stream in = Encoded(d, signal, order);
  for (int i = 0; i < 37; ++i) {
    for (int l = 0; l <= order; ++l) {
      double energyIn = 0.0, energyOut = 0.0;
      // In SID order the components of order l are contiguous, for example channels 4 to 8 for
      // order 2.
      for (int c = l * l; c <= l * l + 2 * l; ++c) {
        EXPECT_NEAR(out.data[c][i], expected.data[c][i], 1e-3 * std::fabs(signal[i]) * (l + 1));
        energyIn += in.data[c][i] * in.data[c][i];
        energyOut += out.data[c][i] * out.data[c][i];
      }
      // Energy is compared per order and per sample, because the block of each order is orthogonal
      // by itself. The small constant keeps the tolerance above zero when a sample is close to
      // silence.
      EXPECT_NEAR(energyOut, energyIn, 1e-3 * energyIn + 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, TransformerOrders, ::testing::Values(1, 2, 3, 6, 12));

TEST_F(TransformerTest, FadedChangeMovesLinearlyToTheNewRotationOverOneHundredTwentyEightSamples) {
  Make(3);
  std::mt19937 generator(25);
  const RotationMatrix before = RandomRotation(generator), after = RandomRotation(generator);
  const Vec d = RandomDirection(generator);
  // With a constant signal, a change in the output can come only from the changing rotation.
  const std::vector<float> ones(200, 1.0f);
  const Stream input = Encoded(d, ones, 3);
  transformer->SetListenerRotation(before);
  transformer->ApplyRotation(false);
  const Stream oldOut = Transform(input, 200);
  transformer->SetListenerRotation(after);
  transformer->ApplyRotation(true);
  // The order of these calls matters: this one uses up the whole fade, so the next one shows the
  // settled new rotation.
  const Stream faded = Transform(input, 200);
  const Stream newOut = Transform(input, 200);
  for (int c = 0; c < channels; ++c) {
    for (int k = 0; k < 200; ++k) {
      // The first sample is already 1/128 of the way and sample 127 arrives at 1; the remaining 72
      // must stay there.
      const float progress = k < 128 ? (k + 1) / 128.0f : 1.0f;
      const float expected = oldOut.data[c][k] + (newOut.data[c][k] - oldOut.data[c][k]) * progress;
      EXPECT_NEAR(faded.data[c][k], expected, 1e-5f) << "channel " << c << " sample " << k;
    }
  }
}

TEST_F(TransformerTest, LongFramesAreProcessedInChunksWithoutSeams) {
  Make(2);
  const RotationMatrix rotation(0.5f, 0.2f, -0.4f);
  transformer->SetListenerRotation(rotation);
  transformer->ApplyRotation(false);
  // One full chunk plus 300 samples forces a second, shorter chunk. The samples checked below
  // include the last of the first chunk and the first of the second.
  const int frames = SubMatrix3D::kChunkLength + 300;
  std::vector<float> signal(frames);
  // A changing signal reveals a chunk read from or written to the wrong offset, which a constant
  // one would hide.
  for (int i = 0; i < frames; ++i) signal[i] = std::sin(0.01f * i);
  const Vec d{0.6f, 0.0f, 0.8f};
  const Stream out = Transform(Encoded(d, signal, 2), frames);
  const Stream expected = Encoded(Rotated(rotation, d), signal, 2);
  for (int c = 0; c < channels; ++c) {
    for (int i : {0, SubMatrix3D::kChunkLength - 1, SubMatrix3D::kChunkLength, frames - 1}) {
      EXPECT_NEAR(out.data[c][i], expected.data[c][i], 1e-5f);
    }
  }
}

TEST_F(TransformerTest, PlanarModeAndStreamsWithoutVerticalOrdersPassThroughItsIdentityPairs) {
  for (const auto& format :
       {AmbisonicFormat(48000, 340, 3, 3, 0), AmbisonicFormat(48000, 340, 3, 0, 0),
        AmbisonicFormat(48000, 340, 3, 1, 0)}) {
    for (bool is3D : {false, true}) {
      AmbisonicTransformer::Destroy(transformer);
      ASSERT_EQ(AmbisonicTransformer::Create(transformer, format, is3D), 0);
      channels = format.GetChannelCount();
      transformer->SetListenerRotation(RotationMatrix(0.3f, 0.1f, 0.2f));
      transformer->ApplyRotation(true);
      Stream input(channels, 16);
      // The whole part of each value names its channel and the fraction its sample, so swapped
      // channels or samples would show.
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 16; ++i) input.data[c][i] = c + 0.01f * i;
      const Stream out = Transform(input, 16);
      const int full = (format.GetVerticalOrder() + 1) * (format.GetVerticalOrder() + 1);
      const bool rotates = is3D && format.GetVerticalOrder() >= 1;
      // Only channels that must pass through are compared, and exactly, even though a fade was
      // requested. Without 3D or without vertical orders that is the whole stream; for orders 3
      // and 1 in 3D it is channels 4 to 7. A complete 3D stream has none, so the loop is empty.
      for (int c = rotates ? full : 0; c < channels; ++c) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(out.data[c][i], input.data[c][i]) << c;
      }
    }
  }
}

TEST(SubMatrixTest, PairRotationFadesOverItsLength) {
  SubMatrix* pair = nullptr;
  ASSERT_EQ(SubMatrix::Create(pair), 0);
  const float theta = 0.8f;
  pair->SetRotationAngle(theta, 4);
  const std::vector<float> x(6, 1.0f), y(6, 0.0f);
  std::vector<float> outX(6), outY(6);
  const float* inputs[2] = {x.data(), y.data()};
  float* outputs[2] = {outX.data(), outY.data()};
  pair->Mul(inputs, outputs, 6);
  for (int k = 0; k < 6; ++k) {
    const float progress = k < 4 ? (k + 1) / 4.0f : 1.0f;
    // The matrix entries fade linearly from the identity, not the angle. With cos(0.8) = 0.697 the
    // first sample is 1 - 0.303 / 4 = 0.924, and from the fourth on it is 0.697.
    EXPECT_NEAR(outX[k], 1.0f + (std::cos(theta) - 1.0f) * progress, 1e-6f);
    EXPECT_NEAR(outY[k], std::sin(theta) * progress, 1e-6f);
  }
  SubMatrix::Destroy(pair);
  // Destroy takes the pointer by reference and must clear it.
  EXPECT_EQ(pair, nullptr);
}

TEST(TransformerHelpers, SignAndAzimuthFactors) {
  EXPECT_EQ(AmbisonicTransformer::Csign(-2), -1.0f);
  EXPECT_EQ(AmbisonicTransformer::Csign(0), 1.0f);
  EXPECT_NEAR(AmbisonicTransformer::Cphi(2, 0.3f), std::sqrt(2.0f) * std::cos(0.6f), 1e-6f);
  // A negative degree selects the sine of |m| times the angle, so the result is positive here;
  // degree 0 has no sqrt(2).
  EXPECT_NEAR(AmbisonicTransformer::Cphi(-2, 0.3f), std::sqrt(2.0f) * std::sin(0.6f), 1e-6f);
  EXPECT_EQ(AmbisonicTransformer::Cphi(0, 0.3f), 1.0f);
}

TEST(ShiftTable, BlocksFollowEachOtherWithoutGaps) {
  InitIvanicSHRotate();
  const int expected[13] = {0, 1, 10, 35, 84, 165, 286, 455, 680, 969, 1330, 1771, 2300};
  for (int l = 0; l <= 12; ++l) EXPECT_EQ(idxShiftTable[l], expected[l]);
  for (int l = 0; l < 12; ++l) {
    // Order l needs a square block of side 2l + 1, so order 2 starts after 1 + 9 = 10 entries. The
    // block for order 12 adds 625 to 2300, so a packed buffer up to that order holds 2925 values.
    EXPECT_EQ(idxShiftTable[l + 1] - idxShiftTable[l], (2 * l + 1) * (2 * l + 1));
  }
}

}  // namespace

}  // namespace tessaro
