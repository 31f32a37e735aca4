// The listening figures on pairs whose answer is known, and the whole conversion of a small
// synthetic set that an order-1 field holds exactly, so that its figures must come out as zero.
#include "listening_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "default_set.h"

namespace sofa2hrtf {
namespace {

constexpr double kRate = 48000;
constexpr int kTaps = 256;
constexpr int kOnset = 40;

// A mirror-symmetric set on rings every 10 degrees from -80 to +90 (the horizontal plane and
// +60 among them). Both ears are the same impulse at every direction, scaled by an order-1
// pattern that favours the ear's own side: (1 + 0.3 x +- 0.4 y) delta(t - kOnset).
MeasuredSet FirstOrderSet() {
  MeasuredSet set;
  set.samplingRate = kRate;
  set.distance = 1.0;
  set.taps = kTaps;
  for (int elevation = -80; elevation <= 90; elevation += 10) {
    const int azimuths = elevation == 90 ? 1 : 36;
    for (int a = 0; a < azimuths; ++a) {
      const double az =
          a <= azimuths / 2 ? a * 2 * M_PI / azimuths : (a - azimuths) * 2 * M_PI / azimuths;
      const double el = elevation * M_PI / 180;
      set.directions.push_back({az, el});
      const double x = std::cos(az) * std::cos(el), y = std::sin(az) * std::cos(el);
      std::vector<double> left(kTaps, 0.0), right(kTaps, 0.0);
      left[kOnset] = 1 + 0.3 * x + 0.4 * y;
      right[kOnset] = 1 + 0.3 * x - 0.4 * y;
      set.left.insert(set.left.end(), left.begin(), left.end());
      set.right.insert(set.right.end(), right.begin(), right.end());
    }
  }
  return set;
}

// The measured pair of a direction scaled and with the right ear delayed by whole samples.
PairRenderer Altered(const MeasuredSet& set, double gain, int rightDelay) {
  return [&set, gain, rightDelay](int d, std::vector<double>& left, std::vector<double>& right) {
    left.assign(set.Left(d), set.Left(d) + set.taps);
    right.assign(set.taps + rightDelay, 0.0);
    for (int t = 0; t < set.taps; ++t) {
      left[t] *= gain;
      right[t + rightDelay] = gain * set.Right(d)[t];
    }
  };
}

TEST(ListeningFigures, AnImpulseHasTheBandwidthOfEachBandAsItsEnergy) {
  std::vector<double> impulse(64, 0.0);
  impulse[3] = 1.0;
  const std::vector<double> energies = ThirdOctaveEnergies(impulse, kRate);
  ASSERT_EQ(energies.size(), ThirdOctaveCentres().size());
  for (size_t b = 0; b < energies.size(); ++b) {
    const double width = ThirdOctaveCentres()[b] * (std::pow(10.0, 0.05) - std::pow(10.0, -0.05));
    EXPECT_NEAR(energies[b], width, 1e-9 * width) << ThirdOctaveCentres()[b];
  }
}

TEST(ListeningFigures, OfTheMeasuredPairsThemselvesAreZero) {
  const MeasuredSet set = FirstOrderSet();
  const ListeningFigures f = MeasureListeningFigures(set, kRate, Altered(set, 1.0, 0));
  EXPECT_NEAR(f.level, 0.0, 1e-9);
  EXPECT_NEAR(f.spectralDistance, 0.0, 1e-9);
  EXPECT_NEAR(f.deepestBandDeviation, 0.0, 1e-9);
  EXPECT_NEAR(f.lowIldError, 0.0, 1e-9);
  EXPECT_NEAR(f.medianItdError, 0.0, 1e-9);
  EXPECT_NEAR(f.worstItdErrorAt60, 0.0, 1e-9);
}

TEST(ListeningFigures, HalfTheAmplitudeIsSixDecibelsDownUnlessThatGainIsRemoved) {
  const MeasuredSet set = FirstOrderSet();
  const double half = 20 * std::log10(0.5);
  const ListeningFigures f = MeasureListeningFigures(set, kRate, Altered(set, 0.5, 0));
  EXPECT_NEAR(f.level, half, 1e-9);
  EXPECT_NEAR(f.spectralDistance, -half, 1e-9);
  EXPECT_NEAR(f.deepestBandDeviation, half, 1e-9);
  EXPECT_NEAR(f.lowIldError, 0.0, 1e-9);
  const ListeningFigures removed = MeasureListeningFigures(set, kRate, Altered(set, 0.5, 0), half);
  EXPECT_NEAR(removed.level, 0.0, 1e-9);
  EXPECT_NEAR(removed.spectralDistance, 0.0, 1e-9);
}

TEST(ListeningFigures, ARightEarLateByThreeSamplesIsAnItdErrorOfThreeSamples) {
  const MeasuredSet set = FirstOrderSet();
  const ListeningFigures f = MeasureListeningFigures(set, kRate, Altered(set, 1.0, 3));
  EXPECT_NEAR(f.medianItdError, 3 / kRate, 0.5e-6);
  EXPECT_NEAR(f.worstItdErrorAt60, 3 / kRate, 0.5e-6);
  EXPECT_NEAR(f.spectralDistance, 0.0, 1e-6);
}

TEST(DefaultSetFigures, OfAFieldTheOrderHoldsAreZeroAtEveryOrderAndRate) {
  const MeasuredSet set = FirstOrderSet();
  for (double figuresRate : {48000.0, 96000.0}) {
    DefaultSetOptions options;
    options.rates = {figuresRate};
    options.figuresRate = figuresRate;
    options.highestOrder = 2;
    options.taps = 128;
    options.fadeTaps = 16;
    DefaultSetReport report;
    ASSERT_FALSE(BuildDefaultSet(set, options, report).empty());
    EXPECT_TRUE(report.symmetric);
    ASSERT_EQ(report.orders.size(), 2u);
    for (const OrderReport& order : report.orders) {
      const ListeningFigures& f = order.figures;

      SCOPED_TRACE("order " + std::to_string(order.order) + " at " + std::to_string(figuresRate));
      EXPECT_NEAR(f.level, 0.0, 0.05);
      EXPECT_LT(f.spectralDistance, 0.05);
      EXPECT_GT(f.deepestBandDeviation, -0.05);
      EXPECT_LT(f.lowIldError, 0.05);
      EXPECT_LT(f.medianItdError, 1e-6);
      EXPECT_LT(f.worstItdErrorAt60, 1e-6);
    }
  }
}

}  // namespace
}  // namespace sofa2hrtf
