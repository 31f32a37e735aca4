#include "dsp/spp.h"

#include <cstdint>

namespace tessaro {

// Tells the vectoriser that the iterations of the next loop do not depend on each other.
#if defined(__clang__)
#define SPP_INDEPENDENT_LOOP _Pragma("clang loop vectorize(assume_safety)")
// The hint is a permission, not a demand: where clang still keeps a loop scalar (the packed
// complex products, sanitizer builds) the loop is right as it stands.
#pragma clang diagnostic ignored "-Wpass-failed"
#elif defined(__GNUC__)
#define SPP_INDEPENDENT_LOOP _Pragma("GCC ivdep")
#else
#define SPP_INDEPENDENT_LOOP
#endif

namespace spp {
namespace {

// An output that is exactly an input, or apart from it, carries no dependence from one index to
// a later one, so the loop may run in vector lanes. A partial overlap must run element by element
// to give the result of the plain loop.
bool LanesAreIndependent(const float* out, int out_count, const float* in, int in_count) {
  const auto o = reinterpret_cast<std::uintptr_t>(out);
  const auto i = reinterpret_cast<std::uintptr_t>(in);
  if (o == i) return true;
  return o + sizeof(float) * out_count <= i || i + sizeof(float) * in_count <= o;
}

bool LanesAreIndependent(const float* out, const float* in, int n) {
  return LanesAreIndependent(out, n, in, n);
}

// Runs body(i) for i = 0 .. n-1 in order; `independent` tells the compiler that no index depends
// on another, which is what lets it vectorise across possibly aliased buffers.
template <typename Body>
inline void ForEachIndex(bool independent, int n, Body body) {
  if (independent) {
    SPP_INDEPENDENT_LOOP
    for (int i = 0; i < n; ++i) body(i);
  } else {
    for (int i = 0; i < n; ++i) body(i);
  }
}

}  // namespace

void Scale(const float* x, float g, float* y, int n) {
  ForEachIndex(LanesAreIndependent(y, x, n), n, [=](int i) { y[i] = x[i] * g; });
}

void Add(const float* a, const float* b, float* y, int n) {
  const bool independent = LanesAreIndependent(y, a, n) && LanesAreIndependent(y, b, n);
  ForEachIndex(independent, n, [=](int i) { y[i] = a[i] + b[i]; });
}

void Substract(const float* a, const float* b, float* y, int n) {
  const bool independent = LanesAreIndependent(y, a, n) && LanesAreIndependent(y, b, n);
  ForEachIndex(independent, n, [=](int i) { y[i] = b[i] - a[i]; });
}

void Multiply(const float* a, const float* b, float* y, int n) {
  const bool independent = LanesAreIndependent(y, a, n) && LanesAreIndependent(y, b, n);
  ForEachIndex(independent, n, [=](int i) { y[i] = a[i] * b[i]; });
}

void AddSubstract(const float* a, const float* b, float* sum, float* diff, int n) {
  const bool independent = LanesAreIndependent(sum, a, n) && LanesAreIndependent(sum, b, n) &&
                           LanesAreIndependent(diff, a, n) && LanesAreIndependent(diff, b, n) &&
                           LanesAreIndependent(diff, sum, n);
  ForEachIndex(independent, n, [=](int i) {
    const float av = a[i];
    const float bv = b[i];
    sum[i] = av + bv;
    diff[i] = av - bv;
  });
}

void Bound(float* x, float limit, int n) {
  ForEachIndex(true, n, [=](int i) {
    const float v = x[i];
    x[i] = v >= -limit ? (v <= limit ? v : limit) : (v < -limit ? -limit : 0.0f);
  });
}

void ScaleAndAdd(const float* x, float g, float* y, int n) {
  ForEachIndex(LanesAreIndependent(y, x, n), n, [=](int i) { y[i] += x[i] * g; });
}

void MultiplyAndAdd(const float* a, const float* b, float* y, int n) {
  const bool independent = LanesAreIndependent(y, a, n) && LanesAreIndependent(y, b, n);
  ForEachIndex(independent, n, [=](int i) { y[i] += a[i] * b[i]; });
}

namespace {

// The complex bins k = 1 .. n-1 of a packed spectrum product; `accumulate` adds into y.
template <bool accumulate>
void MultiplyBins(const float* a, const float* b, float* y, int n) {
  const int floats = 2 * n;
  const bool independent =
      LanesAreIndependent(y, floats, a, floats) && LanesAreIndependent(y, floats, b, floats);
  ForEachIndex(independent, n - 1, [=](int k) {
    const int at = 2 * (k + 1);
    const float ar = a[at];
    const float ai = a[at + 1];
    const float br = b[at];
    const float bi = b[at + 1];
    const float re = ar * br - ai * bi;
    const float im = ai * br + ar * bi;
    if (accumulate) {
      y[at] += re;
      y[at + 1] += im;
    } else {
      y[at] = re;
      y[at + 1] = im;
    }
  });
}

}  // namespace

void MultiplyPerm(const float* a, const float* b, float* y, int n) {
  const float dc = a[0] * b[0];
  const float nyquist = a[1] * b[1];
  y[0] = dc;
  y[1] = nyquist;
  MultiplyBins<false>(a, b, y, n);
}

void MultiplyAndAddPerm(const float* a, const float* b, float* y, int n) {
  const float dc = a[0] * b[0];
  const float nyquist = a[1] * b[1];
  y[0] += dc;
  y[1] += nyquist;
  MultiplyBins<true>(a, b, y, n);
}

void InterleaveScale(const float* x, int channel, int channels, float g, float* y, int n) {
  float* out = y + channel;
  for (int i = 0; i < n; ++i) out[i * channels] = x[i] * g;
}

void InterleaveScale(const float* const* x, int channels, float g, float* y, int n) {
  // Channel by channel keeps each input streaming; stereo, the common case, goes frame by frame.
  if (channels == 2) {
    const float* left = x[0];
    const float* right = x[1];
    for (int f = 0; f < n; ++f) {
      const float l = left[f] * g;
      const float r = right[f] * g;
      y[2 * f] = l;
      y[2 * f + 1] = r;
    }
    return;
  }
  for (int c = 0; c < channels; ++c) InterleaveScale(x[c], c, channels, g, y, n);
}

void DeinterleaveScaleAdd(const float* x, int channel, int channels, float g, float* y, int n) {
  const float* in = x + channel;
  for (int i = 0; i < n; ++i) y[i] += in[i * channels] * g;
}

namespace {

constexpr int kConvolveBlock = 64;

// y may start at or before the window without harm: output i is written after every sample it
// needs and later outputs only read samples at higher indices. Anything else must go one
// output at a time.
bool ConvolveCanBlock(const float* h, const float* x, const float* y, int m, int n) {
  const int window = m - 1 + n;
  if (!LanesAreIndependent(y, n, h, m)) return false;
  if (LanesAreIndependent(y, n, x, window)) return true;
  return reinterpret_cast<std::uintptr_t>(y) <= reinterpret_cast<std::uintptr_t>(x);
}

}  // namespace

void Convolve(const float* h, const float* x, float* y, int m, int n) {
  if (m <= 0) {
    for (int i = 0; i < n; ++i) y[i] = 0.0f;
    return;
  }
  if (!ConvolveCanBlock(h, x, y, m, n)) {
    for (int i = 0; i < n; ++i) {
      float acc = 0.0f;
      for (int j = 0; j < m; ++j) acc += h[j] * x[i + m - 1 - j];
      y[i] = acc;
    }
    return;
  }
  // Taps outside, outputs inside: the inner loop runs across outputs in vector lanes while each
  // output still sums its taps in the order j = 0 .. m-1.
  float acc[kConvolveBlock];
  for (int start = 0; start < n; start += kConvolveBlock) {
    const int count = n - start < kConvolveBlock ? n - start : kConvolveBlock;
    for (int i = 0; i < count; ++i) acc[i] = 0.0f;
    const float* newest = x + start + m - 1;
    for (int j = 0; j < m; ++j) {
      const float tap = h[j];
      const float* in = newest - j;
      for (int i = 0; i < count; ++i) acc[i] += tap * in[i];
    }
    for (int i = 0; i < count; ++i) y[start + i] = acc[i];
  }
}

}  // namespace spp

}  // namespace tessaro
