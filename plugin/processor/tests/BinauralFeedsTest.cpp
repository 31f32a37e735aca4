// The eight-lane feed kernels against the low-pass written out one sample at a time, bit for bit:
// lanes mixed up, a state not carried to the next chunk or a step done in the wrong precision
// would show.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BinauralFeeds.h"

namespace {

constexpr int frames = 256;

// a y[k-1] in single precision, (1 - a) x[k] and the sum in double, y[k] stored single.
std::vector<float> plainLowPass(const std::vector<float>& input, float gain, float a,
                                float& state) {
  std::vector<float> output(input.size());
  for (size_t k = 0; k < input.size(); ++k) {
    const float x = input[k] * gain;
    const float feedback = a * state;
    const double weighted = (1.0 - static_cast<double>(a)) * static_cast<double>(x);
    const double sum = static_cast<double>(feedback) + weighted;
    state = static_cast<float>(sum);
    output[k] = state;
  }
  return output;
}

TEST(BinauralFeeds, EightLanesMatchThePlainLowPassAndScaleBitForBitAcrossChunks) {
  std::mt19937 random(21);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  std::uniform_real_distribution<float> coefficient(0.0f, 0.999f);
  std::vector<std::vector<float>> inputs(8, std::vector<float>(frames));
  std::vector<std::vector<float>> outputs(8, std::vector<float>(frames));
  BinauralFeeds::Group group;
  float states[8], plainStates[8];
  for (int j = 0; j < 8; ++j) {
    group.input[j] = inputs[j].data();
    group.output[j] = outputs[j].data();
    group.gain[j] = 0.1f + 0.13f * static_cast<float>(j);
    group.coefficient[j] = coefficient(random);
    states[j] = plainStates[j] = 0.0f;
    group.state[j] = &states[j];
  }
  for (int chunk = 0; chunk < 3; ++chunk) {
    for (auto& input : inputs)
      for (float& v : input) v = sample(random);
    BinauralFeeds::scaleAndLowPass(group, frames);
    for (int j = 0; j < 8; ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(outputs[j],
                plainLowPass(inputs[j], group.gain[j], group.coefficient[j], plainStates[j]));
      EXPECT_EQ(states[j], plainStates[j]);
    }
    BinauralFeeds::scale(group, frames);
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < frames; ++k) ASSERT_EQ(outputs[j][k], inputs[j][k] * group.gain[j]);
  }
}

}  // namespace
