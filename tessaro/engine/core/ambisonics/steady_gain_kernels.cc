#include "ambisonics/steady_gain_kernels.h"

#include <algorithm>

namespace tessaro::steady_gains {
namespace {

#define STEADY_GAINS_INLINE inline __attribute__((always_inline))
// One copy for AVX2 machines and one for the x86-64 baseline, picked by an ifunc resolver when
// the library loads. ThreadSanitizer instruments that resolver, which then runs before its
// runtime is up, so thread-sanitized builds keep the baseline copy only.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define STEADY_GAINS_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define STEADY_GAINS_CLONES
#endif

// Eight floats: one AVX register in the wide copy, two SSE registers in the baseline. The wide
// copy lets the compiler fuse each multiply with its add, the baseline rounds both as the
// faders' loops do.
typedef float Lanes __attribute__((vector_size(32)));
constexpr int kLanes = 8;

// Channel buffers hold floats at any offset, so lanes move through memcpy: the compiler emits
// unaligned loads and stores for it. Dereferencing a float pointer cast to Lanes would promise
// the vector's own alignment, which clang turns into aligned moves that fault.
// Vectors pass by reference: as values they would take an ABI that differs between the two
// copies.
STEADY_GAINS_INLINE void Load(const float* p, Lanes& lanes) {
  __builtin_memcpy(&lanes, p, sizeof lanes);
}
STEADY_GAINS_INLINE void Store(float* p, const Lanes& lanes) {
  __builtin_memcpy(p, &lanes, sizeof lanes);
}
// p[0 .. 8) += g x.
STEADY_GAINS_INLINE void AddScaled(float* p, float g, const Lanes& x) {
  Lanes lanes;
  Load(p, lanes);
  lanes += g * x;
  Store(p, lanes);
}

void Fill(float* out, int frames, float value) {
  for (int i = 0; i < frames; ++i) out[i] = value;
}

// One output row: each span of kGroups x 8 samples is summed in registers over every term and
// stored once. Returns the first sample it left for a narrower pass.
template <int kGroups>
STEADY_GAINS_INLINE int SumRow(const float* const* columns, const float* weights, int terms,
                               float* out, int start, int frames, bool add) {
  constexpr int kSpan = kGroups * kLanes;
  int i = start;
  for (; i + kSpan <= frames; i += kSpan) {
    Lanes sum[kGroups];
    for (int k = 0; k < kGroups; ++k) {
      if (add) {
        Load(out + i + k * kLanes, sum[k]);
      } else {
        sum[k] = Lanes{};
      }
    }
    for (int t = 0; t < terms; ++t) {
      const float w = weights[t];
      const float* x = columns[t] + i;
      for (int k = 0; k < kGroups; ++k) {
        Lanes column;
        Load(x + k * kLanes, column);
        sum[k] += w * column;
      }
    }
    for (int k = 0; k < kGroups; ++k) Store(out + i + k * kLanes, sum[k]);
  }
  return i;
}

STEADY_GAINS_CLONES void SpreadKernel(const float* input, const float* gains, float* const* outputs,
                                      int count, int offset, int frames, bool add) {
  const float* in = input + offset;
  int start = 0;
  if (add) {
    // The input span stays in registers while every channel takes its share of it.
    constexpr int kGroups = 8;
    constexpr int kSpan = kGroups * kLanes;
    for (; start + kSpan <= frames; start += kSpan) {
      Lanes x[kGroups];
      for (int k = 0; k < kGroups; ++k) Load(in + start + k * kLanes, x[k]);
      for (int c = 0; c < count; ++c) {
        const float g = gains[c];
        if (g == 0.0f) continue;
        float* out = outputs[c] + offset + start;
        for (int k = 0; k < kGroups; ++k) AddScaled(out + k * kLanes, g, x[k]);
      }
    }
  }
  for (int c = 0; c < count; ++c) {
    const float g = gains[c];
    float* out = outputs[c] + offset;
    if (g == 0.0f) {
      if (!add) Fill(out, frames, 0.0f);
      continue;
    }
    int i = start;
    for (; i + kLanes <= frames; i += kLanes) {
      Lanes x;
      Load(in + i, x);
      if (add) {
        AddScaled(out + i, g, x);
      } else {
        Store(out + i, g * x);
      }
    }
    for (; i < frames; ++i) out[i] = add ? out[i] + g * in[i] : g * in[i];
  }
}

STEADY_GAINS_CLONES void BlockKernel(const float* gains, int size, const float* const* inputs,
                                     float* const* outputs, int offset, int frames, bool add) {
  // Zero gains are left out of the sums, as the faders skip them.
  const float* columns[kMaxBlockSize];
  float weights[kMaxBlockSize];
  for (int r = 0; r < size; ++r) {
    int terms = 0;
    for (int j = 0; j < size; ++j) {
      const float g = gains[r * size + j];
      if (g == 0.0f) continue;
      columns[terms] = inputs[j] + offset;
      weights[terms++] = g;
    }
    float* out = outputs[r] + offset;
    int i = SumRow<8>(columns, weights, terms, out, 0, frames, add);
    i = SumRow<1>(columns, weights, terms, out, i, frames, add);
    for (; i < frames; ++i) {
      float sum = add ? out[i] : 0.0f;
      for (int t = 0; t < terms; ++t) sum += weights[t] * columns[t][i];
      out[i] = sum;
    }
  }
}

}  // namespace

void Spread(const float* input, const float* gains, float* const* outputs, int count, int offset,
            int frames, bool add) {
  if (frames > 0) SpreadKernel(input, gains, outputs, count, offset, frames, add);
}

void Block(const float* gains, int size, const float* const* inputs, float* const* outputs,
           int offset, int frames, bool add) {
  if (frames <= 0) return;
  BlockKernel(gains, std::min(size, kMaxBlockSize), inputs, outputs, offset, frames, add);
}

}  // namespace tessaro::steady_gains
