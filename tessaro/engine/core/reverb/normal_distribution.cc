#include "reverb/normal_distribution.h"

#include <math.h>
#include <stdint.h>

#include "reverb/reverberation.h"

namespace tessaro {

namespace {

// Any fixed value serves; this one gives a table whose spread matches the documented one.
constexpr uint64_t kSeed = 12;

// splitmix64: small, full-period and fully specified, unlike the standard library's engines'
// distributions.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [-1, 1) with 53 random bits.
  double NextSigned() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }

 private:
  uint64_t state_;
};

// Natural logarithm of a positive finite x from exact scaling and a fixed atanh series, so that
// the result does not depend on the C library's log.
double PortableLog(double x) {
  int exponent = 0;
  double mantissa = frexp(x, &exponent);
  if (mantissa < 0.70710678118654752) {
    mantissa *= 2.0;
    exponent -= 1;
  }
  // mantissa lies in [1/sqrt(2), sqrt(2)), so |t| < 0.172 and 14 odd terms reach double precision.
  const double t = (mantissa - 1.0) / (mantissa + 1.0);
  const double t2 = t * t;
  double term = t;
  double sum = 0.0;
  for (int k = 1; k <= 29; k += 2) {
    sum += term / k;
    term *= t2;
  }
  return 2.0 * sum + exponent * 0.69314718055994531;
}

}  // namespace

void GenerateNormalDistribution(float* table, int count) {
  if (count <= 0) return;
  // Marsaglia's polar method: exact Gaussian pairs from uniform points inside the unit disc.
  SplitMix64 random(kSeed);
  double largest = 0.0;
  // Two passes over the same random stream: the first finds the largest value, the second writes
  // the scaled table, so no double-precision copy is needed.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && largest <= 0.0) largest = 1.0;
    random = SplitMix64(kSeed);
    int written = 0;
    while (written < count) {
      double u = 0.0, v = 0.0, s = 0.0;
      do {
        u = random.NextSigned();
        v = random.NextSigned();
        s = u * u + v * v;
      } while (s >= 1.0 || s == 0.0);
      const double factor = sqrt(-2.0 * PortableLog(s) / s);
      const double pair[2] = {u * factor, v * factor};
      for (int i = 0; i < 2 && written < count; ++i, ++written) {
        if (pass == 0) {
          if (pair[i] > largest) largest = pair[i];
        } else {
          table[written] = static_cast<float>(round(pair[i] / largest * 1e6) / 1e6);
        }
      }
    }
  }
}

namespace {

float g_normalDistrib[Reverberation::kMaxReverbLength];

const float* BuildNormalDistrib() {
  GenerateNormalDistribution(g_normalDistrib, Reverberation::kMaxReverbLength);
  return g_normalDistrib;
}

}  // namespace

const float* const Reverberation::NormalDistrib = BuildNormalDistrib();

}  // namespace tessaro
