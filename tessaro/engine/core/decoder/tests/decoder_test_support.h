// Shared fixtures of the decoder tests: random signals and filters, and a direct time-domain
// convolution to compare the FFT decoder against.
#ifndef TESSARO_ENGINE_CORE_DECODER_TESTS_DECODER_TEST_SUPPORT_H_
#define TESSARO_ENGINE_CORE_DECODER_TESTS_DECODER_TEST_SUPPORT_H_

#include <vector>

#include "random_signal.h"

namespace tessaro::decoder_test {

using Signal = std::vector<float>;

using engine_testing::RandomSignal;

inline std::vector<Signal> RandomSignals(int count, int length, unsigned seed, float scale = 1.0f) {
  std::vector<Signal> signals;
  for (int c = 0; c < count; ++c) signals.push_back(RandomSignal(length, seed + 101 * c, scale));
  return signals;
}

inline Signal Impulse(int length, float gain = 1.0f) {
  Signal h(length, 0.0f);
  h[0] = gain;
  return h;
}

// Adds scale * (x * h), truncated to y's length, into y, in double precision.
inline void AddConvolution(const Signal& x, const Signal& h, double scale, std::vector<double>& y) {
  for (size_t i = 0; i < y.size(); ++i) {
    double sum = 0.0;
    for (size_t j = 0; j < h.size() && j <= i; ++j) {
      if (i - j < x.size()) sum += double(h[j]) * x[i - j];
    }
    y[i] += scale * sum;
  }
}

inline std::vector<const float*> Pointers(const std::vector<Signal>& signals) {
  std::vector<const float*> pointers;
  for (const Signal& s : signals) pointers.push_back(s.data());
  return pointers;
}

}  // namespace tessaro::decoder_test

#endif  // TESSARO_ENGINE_CORE_DECODER_TESTS_DECODER_TEST_SUPPORT_H_
