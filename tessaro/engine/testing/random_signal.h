// Reproducible noise for the engine's tests and benchmarks.
#ifndef TESSARO_ENGINE_TESTING_RANDOM_SIGNAL_H_
#define TESSARO_ENGINE_TESTING_RANDOM_SIGNAL_H_

#include <random>
#include <vector>

namespace engine_testing {

// `count` samples uniform in [-scale, scale), the same for the same seed on every run.
inline std::vector<float> RandomSignal(int count, unsigned seed, float scale = 1.0f) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(-scale, scale);
  std::vector<float> signal(count > 0 ? count : 0);
  for (float& sample : signal) sample = uniform(generator);
  return signal;
}

}  // namespace engine_testing

#endif  // TESSARO_ENGINE_TESTING_RANDOM_SIGNAL_H_
