/*
 * Checks the FFT wrapper through round trips, spectrum products and refused orders. Transforms
 * work in place on N = 2^order floats, and products are formed between spectra in the wrapper's
 * own layout, so the tests go through its own calls to combine them.
 */
#include "dsp/fft_wrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "random_signal.h"

namespace tessaro {

namespace {

using engine_testing::RandomSignal;

class FftWrapperOrder : public ::testing::TestWithParam<int> {};

TEST_P(FftWrapperOrder, InverseOfForwardReturnsTheInput) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, GetParam()), 0);
  ASSERT_NE(fft, nullptr);
  const int n = fft->GetSize();
  ASSERT_EQ(n, 1 << GetParam());
  const std::vector<float> x = RandomSignal(n, GetParam());
  std::vector<float> a = x;
  fft->Forward_I(a.data());
  // No scaling follows, so the inverse has to undo the factor N by itself.
  fft->Inverse_I(a.data());
  double error = 0.0, energy = 0.0;
  for (int i = 0; i < n; ++i) {
    error += (a[i] - x[i]) * static_cast<double>(a[i] - x[i]);
    energy += x[i] * static_cast<double>(x[i]);
  }
  // The relative error may grow with the order: 1e-5 at order 10.
  EXPECT_LT(std::sqrt(error / energy), 1e-6 * GetParam());
  FftWrapper::Destroy(fft);
  EXPECT_EQ(fft, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Orders1To20, FftWrapperOrder, ::testing::Range(1, 21));

TEST(FftWrapper, InverseOfSpectralProductIsTheCircularConvolution) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, 8), 0);
  const int n = fft->GetSize();
  const std::vector<float> x = RandomSignal(n, 1), h = RandomSignal(n, 2);
  std::vector<float> xs = x, hs = h, y(n);
  fft->Forward_I(xs.data());
  fft->Forward_I(hs.data());
  // n / 2 pairs cover all 256 floats of the spectrum.
  fft->ConvolvePerm(true, xs.data(), hs.data(), y.data(), n / 2);
  fft->Inverse_I(y.data());
  for (int i = 0; i < n; ++i) {
    double expected = 0.0;
    // Adding n keeps the index from going negative: i = 0 and j = 1 read sample 255.
    for (int j = 0; j < n; ++j) expected += static_cast<double>(h[j]) * x[(i - j + n) % n];
    ASSERT_NEAR(y[i], expected, 1e-4) << i;
  }
  FftWrapper::Destroy(fft);
}

TEST(FftWrapper, ConvolvePermAccumulatesAndCoversOnlyTheGivenPairs) {
  FftWrapper* fft = nullptr;
  ASSERT_EQ(FftWrapper::Create(fft, 8), 0);
  const int n = fft->GetSize();
  const std::vector<float> a = RandomSignal(n, 3), b = RandomSignal(n, 4);
  std::vector<float> full(n);
  fft->ConvolvePerm(true, a.data(), b.data(), full.data(), n / 2);

  const int pairs = 10;
  std::vector<float> partial(n, 5.0f);
  fft->ConvolvePerm(false, a.data(), b.data(), partial.data(), pairs);
  // Ten pairs touch floats 0 to 19; the rest must keep their 5.
  for (int i = 0; i < 2 * pairs; ++i) EXPECT_EQ(partial[i], 5.0f + full[i]) << i;
  for (int i = 2 * pairs; i < n; ++i) EXPECT_EQ(partial[i], 5.0f) << i;
  FftWrapper::Destroy(fft);
}

TEST(FftWrapper, OrdersOutsideTheRangeAreRefused) {
  for (int order : {-1, 0, 31, 64}) {
    // Starts from a non-null pointer, which is never dereferenced, to prove that a failed Create
    // resets it.
    FftWrapper* fft = reinterpret_cast<FftWrapper*>(&order);
    EXPECT_EQ(FftWrapper::Create(fft, order), 2) << order;
    EXPECT_EQ(fft, nullptr);
  }
  FftWrapper* none = nullptr;
  FftWrapper::Destroy(none);
  EXPECT_EQ(none, nullptr);
}

}  // namespace

}  // namespace tessaro
