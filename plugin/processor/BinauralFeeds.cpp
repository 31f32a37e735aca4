#include "BinauralFeeds.h"

// The filter's sum is formed after the rounded product, as in single steps: the wide copy must
// not fuse them into one multiply-add.
#pragma GCC optimize("fp-contract=off")

// One copy for machines with AVX2 (x86-64-v3) and one for the x86-64 baseline, chosen when the
// plug-in loads. ThreadSanitizer instruments that choice, which then runs before its runtime is
// up, so thread-sanitized builds keep the baseline copy only.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define BINAURAL_FEEDS_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define BINAURAL_FEEDS_CLONES
#endif

namespace BinauralFeeds {

BINAURAL_FEEDS_CLONES void scale(const Group& group, int frames) noexcept {
  for (int j = 0; j < lanes; ++j) {
    const float gain = group.gain[j];
    const float* input = group.input[j];
    float* output = group.output[j];
    for (int k = 0; k < frames; ++k) output[k] = input[k] * gain;
  }
}

BINAURAL_FEEDS_CLONES void scaleAndLowPass(const Group& group, int frames) noexcept {
  float a[lanes], gain[lanes], previous[lanes];
  double b[lanes];
  const float* input[lanes];
  float* output[lanes];
  for (int j = 0; j < lanes; ++j) {
    a[j] = group.coefficient[j];
    b[j] = 1.0 - static_cast<double>(a[j]);
    gain[j] = group.gain[j];
    previous[j] = *group.state[j];
    input[j] = group.input[j];
    output[j] = group.output[j];
  }
  for (int k = 0; k < frames; ++k) {
#pragma GCC unroll 8
    for (int j = 0; j < lanes; ++j) {
      const float x = input[j][k] * gain[j];
      const float feedback = a[j] * previous[j];
      previous[j] = static_cast<float>(feedback + b[j] * static_cast<double>(x));
      output[j][k] = previous[j];
    }
  }
  for (int j = 0; j < lanes; ++j) *group.state[j] = previous[j];
}

}  // namespace BinauralFeeds
