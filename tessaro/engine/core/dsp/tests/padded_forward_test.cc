// The convolvers' fast paths against the plain ones: the forward transform of a zero-padded
// block without building the block, and the wrapper's own spectrum product against a complex
// product in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/fft_wrapper.h"
#include "random_signal.h"

namespace tessaro {

namespace {

using engine_testing::RandomSignal;

class PaddedForward : public ::testing::TestWithParam<int> {};

// Counts around the quarter of the size, where the transform switches between its two ways, and
// the ends of the range.
TEST_P(PaddedForward, EqualsTheTransformOfTheZeroPaddedBlock) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, GetParam()), 0);
  const int n = fft->GetSize();
  for (int count : {0, 1, 2, 3, n / 8 + 1, n / 4 - 1, n / 4, n / 4 + 1, n / 2, n - 1, n}) {
    if (count < 0 || count > n) continue;
    const std::vector<float> samples = RandomSignal(count, 17 + count);
    std::vector<float> padded(n, 0.0f);
    std::copy(samples.begin(), samples.end(), padded.begin());
    fft->Forward_I(padded.data());
    std::vector<float> spectrum(n, 99.0f);
    fft->ForwardPadded(samples.data(), count, spectrum.data());
    for (int i = 0; i < n; ++i) {
      ASSERT_NEAR(spectrum[i], padded[i], 1e-6f * (1.0f + std::fabs(padded[i])))
          << "size " << n << " count " << count << " element " << i;
    }
  }
  FftWrapper::Destroy(fft);
}

INSTANTIATE_TEST_SUITE_P(Orders1To13, PaddedForward, ::testing::Range(1, 14));

// Against the definition: a quarter-filled 1024-point block, as the binaural decoder has it.
TEST(PaddedForwardDft, QuarterFilledBlockMatchesTheDiscreteFourierTransform) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, 10), 0);
  const int n = fft->GetSize();
  const int count = n / 4;
  const std::vector<float> samples = RandomSignal(count, 5);
  std::vector<float> spectrum(n);
  fft->ForwardPadded(samples.data(), count, spectrum.data());
  for (int k = 0; k <= n / 2; ++k) {
    double re = 0.0, im = 0.0;
    for (int j = 0; j < count; ++j) {
      const double angle = 2.0 * M_PI * j * k / n;
      re += samples[j] * std::cos(angle);
      im += samples[j] * std::sin(angle);
    }
    if (k == 0) {
      EXPECT_NEAR(spectrum[0], re, 1e-3);
    } else if (k == n / 2) {
      EXPECT_NEAR(spectrum[1], re, 1e-3);
    } else {
      ASSERT_NEAR(spectrum[2 * k], re, 1e-3) << k;
      ASSERT_NEAR(spectrum[2 * k + 1], im, 1e-3) << k;
    }
  }
  FftWrapper::Destroy(fft);
}

// Bin by bin in double: DC and Nyquist as reals, the other pairs as complex numbers.
std::vector<double> ReferenceProduct(const std::vector<float>& a, const std::vector<float>& b,
                                     const std::vector<float>& start, bool first) {
  std::vector<double> y(a.size());
  y[0] = double(a[0]) * b[0] + (first ? 0.0 : start[0]);
  y[1] = double(a[1]) * b[1] + (first ? 0.0 : start[1]);
  for (size_t k = 1; k < a.size() / 2; ++k) {
    const std::complex<double> p =
        std::complex<double>(a[2 * k], a[2 * k + 1]) * std::complex<double>(b[2 * k], b[2 * k + 1]);
    y[2 * k] = p.real() + (first ? 0.0 : start[2 * k]);
    y[2 * k + 1] = p.imag() + (first ? 0.0 : start[2 * k + 1]);
  }
  return y;
}

TEST(SpectrumProduct, MatchesTheComplexProductAlsoIntoAnInput) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, 8), 0);
  for (int pairs : {1, 2, 5, 128}) {
    const std::vector<float> a = RandomSignal(2 * pairs, 1), b = RandomSignal(2 * pairs, 2);
    const std::vector<float> start = RandomSignal(2 * pairs, 3);
    for (bool first : {true, false}) {
      const std::vector<double> expected = ReferenceProduct(a, b, start, first);
      // Into a separate output, into a itself (accumulating only makes sense apart from a).
      std::vector<float> out = start;
      fft->ConvolvePerm(first, a.data(), b.data(), out.data(), pairs);
      std::vector<float> inPlace = a;
      if (first) fft->ConvolvePerm(true, inPlace.data(), b.data(), inPlace.data(), pairs);
      for (int i = 0; i < 2 * pairs; ++i) {
        ASSERT_NEAR(out[i], expected[i], 1e-6) << "pairs " << pairs << " element " << i;
        if (first) {
          ASSERT_NEAR(inPlace[i], expected[i], 1e-6) << "in place, element " << i;
        }
      }
    }
  }
  FftWrapper::Destroy(fft);
}

}  // namespace

}  // namespace tessaro
