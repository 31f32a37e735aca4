#include "dsp/rdft.h"

#include <cmath>

namespace tessaro {

// The complex transform runs over nc = n/2 points z[m] = a[2m] + i a[2m+1]. It works on split
// real and imaginary arrays in two scratch buffers, so that every inner loop walks consecutive
// memory: the forward transform splits the pairs into scratch, runs the complex stages from one
// scratch buffer to the other, and its real post-processing writes the packed spectrum back into
// a; the inverse mirrors this. The complex stages are the self-sorting (Stockham) form of the
// radix-4 decimation in frequency, with a final radix-2 stage when log2(nc) is odd, so no
// bit-reversal pass is needed.
//
// Layout of w (TableFloats(n) floats): the twiddles of every radix-4 stage in stage order (six
// arrays of m floats for a stage of m butterflies: cos and sin of W^p, W^2p, W^3p), the real
// transform's cos(2 pi k / n) and sin(2 pi k / n) for k < nc/2, then two scratch buffers of
// split arrays.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
// One clone for AVX2 with FMA and one for the baseline; the loader picks the one the CPU runs.
#define RDFT_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define RDFT_CLONES
#endif
#define RDFT_INLINE inline __attribute__((always_inline))
// Tells the vectoriser that the iterations of the next loop do not depend on each other.
#if defined(__clang__)
#define RDFT_INDEPENDENT_LOOP _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define RDFT_INDEPENDENT_LOOP _Pragma("GCC ivdep")
#else
#define RDFT_INDEPENDENT_LOOP
#endif

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

bool LogIsOdd(int nc) {
  int bits = 0;
  while ((1 << bits) < nc) ++bits;
  return bits % 2 == 1;
}

int StageTwiddleFloats(int nc) {
  int floats = 0;
  for (int length = nc; length >= 4; length /= 4) floats += 6 * (length / 4);
  return floats;
}

int RealTwiddleFloats(int n) { return 2 * (n / 4); }

// The split arrays sit a little off power-of-two distances from each other: loads and stores
// whose addresses agree in their low 12 bits would otherwise stall on false dependencies.
constexpr int kSkew = 264;

int ImagOffset(int nc) { return nc + kSkew; }

int SplitFloats(int nc) { return 2 * nc + 3 * kSkew; }

void BuildStageTwiddles(int nc, float* w) {
  for (int length = nc; length >= 4; length /= 4) {
    const int m = length / 4;
    for (int p = 0; p < m; ++p) {
      for (int power = 1; power <= 3; ++power) {
        const double angle = kTwoPi * power * p / length;
        w[(2 * power - 2) * m + p] = static_cast<float>(std::cos(angle));
        w[(2 * power - 1) * m + p] = static_cast<float>(std::sin(angle));
      }
    }
    w += 6 * m;
  }
}

void BuildRealTwiddles(int n, float* w) {
  const int half = n / 4;
  for (int k = 0; k < half; ++k) {
    w[k] = static_cast<float>(std::cos(kTwoPi * k / n));
    w[half + k] = static_cast<float>(std::sin(kTwoPi * k / n));
  }
}

// One radix-4 butterfly of the decimation in frequency: the four inputs a, b, c, d (spaced a
// quarter of the sub-transform apart) give the outputs 0 .. 3, outputs 1 .. 3 still to be
// multiplied by W^p, W^2p, W^3p. `sign` is the sign of the transform's exponent.
struct Butterfly {
  float r0, i0, r1, i1, r2, i2, r3, i3;
};

template <int sign>
RDFT_INLINE Butterfly Radix4(float ar, float ai, float br, float bi, float cr, float ci, float dr,
                             float di) {
  const float apcr = ar + cr, apci = ai + ci;
  const float amcr = ar - cr, amci = ai - ci;
  const float bpdr = br + dr, bpdi = bi + di;
  // sign * i * (b - d)
  const float jr = -sign * (bi - di), ji = sign * (br - dr);
  return {apcr + bpdr, apci + bpdi, amcr + jr, amci + ji,
          apcr - bpdr, apci - bpdi, amcr - jr, amci - ji};
}

RDFT_INLINE void Twiddle(float& re, float& im, float wr, float wi) {
  const float r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

// A radix-4 stage over sub-transforms of `length` points spaced `stride` apart (length x stride =
// nc): output (q + stride (4p + t)) is butterfly output t of inputs (q + stride (p + u m)).
template <int sign>
RDFT_INLINE void Radix4Stage(int length, int stride, const float* tw, const float* xr,
                             const float* xi, float* __restrict yr, float* __restrict yi) {
  const int m = length / 4;
  const float* w1r = tw;
  const float* w1i = tw + m;
  const float* w2r = tw + 2 * m;
  const float* w2i = tw + 3 * m;
  const float* w3r = tw + 4 * m;
  const float* w3i = tw + 5 * m;
  if (stride == 1) {
    // The first stage: the long loop runs over the butterflies.
    RDFT_INDEPENDENT_LOOP
    for (int p = 0; p < m; ++p) {
      Butterfly o = Radix4<sign>(xr[p], xi[p], xr[p + m], xi[p + m], xr[p + 2 * m], xi[p + 2 * m],
                                 xr[p + 3 * m], xi[p + 3 * m]);
      Twiddle(o.r1, o.i1, w1r[p], sign * w1i[p]);
      Twiddle(o.r2, o.i2, w2r[p], sign * w2i[p]);
      Twiddle(o.r3, o.i3, w3r[p], sign * w3i[p]);
      yr[4 * p] = o.r0;
      yi[4 * p] = o.i0;
      yr[4 * p + 1] = o.r1;
      yi[4 * p + 1] = o.i1;
      yr[4 * p + 2] = o.r2;
      yi[4 * p + 2] = o.i2;
      yr[4 * p + 3] = o.r3;
      yi[4 * p + 3] = o.i3;
    }
    return;
  }
  for (int p = 0; p < m; ++p) {
    const float c1 = w1r[p], s1 = sign * w1i[p];
    const float c2 = w2r[p], s2 = sign * w2i[p];
    const float c3 = w3r[p], s3 = sign * w3i[p];
    const float* ar = xr + stride * p;
    const float* ai = xi + stride * p;
    float* __restrict outr = yr + stride * 4 * p;
    float* __restrict outi = yi + stride * 4 * p;
    const int quarter = stride * m;
    RDFT_INDEPENDENT_LOOP
    for (int q = 0; q < stride; ++q) {
      Butterfly o =
          Radix4<sign>(ar[q], ai[q], ar[q + quarter], ai[q + quarter], ar[q + 2 * quarter],
                       ai[q + 2 * quarter], ar[q + 3 * quarter], ai[q + 3 * quarter]);
      Twiddle(o.r1, o.i1, c1, s1);
      Twiddle(o.r2, o.i2, c2, s2);
      Twiddle(o.r3, o.i3, c3, s3);
      outr[q] = o.r0;
      outi[q] = o.i0;
      outr[q + stride] = o.r1;
      outi[q + stride] = o.i1;
      outr[q + 2 * stride] = o.r2;
      outi[q + 2 * stride] = o.i2;
      outr[q + 3 * stride] = o.r3;
      outi[q + 3 * stride] = o.i3;
    }
  }
}

// The last stage when log2(nc) is odd: two-point transforms spaced nc/2 apart, no twiddles.
RDFT_INLINE void Radix2LastStage(int stride, const float* xr, const float* xi, float* __restrict yr,
                                 float* __restrict yi) {
  for (int q = 0; q < stride; ++q) {
    const float ar = xr[q], ai = xi[q], br = xr[q + stride], bi = xi[q + stride];
    yr[q] = ar + br;
    yi[q] = ai + bi;
    yr[q + stride] = ar - br;
    yi[q + stride] = ai - bi;
  }
}

// Runs the complex stages of the unscaled DFT sum_m z[m] exp(sign 2 pi i m k / nc) from the
// radix-4 stage over sub-transforms of `length` points spaced `stride` apart (tw: that stage's
// twiddles) to the end, ping-ponging between the two split buffers; returns the buffer that holds
// the result.
template <int sign>
RDFT_INLINE float* ComplexStagesFrom(int nc, int length, int stride, const float* tw, float* first,
                                     float* second) {
  float* x = first;
  float* y = second;
  for (; length >= 4; length /= 4) {
    Radix4Stage<sign>(length, stride, tw, x, x + ImagOffset(nc), y, y + ImagOffset(nc));
    tw += 6 * (length / 4);
    stride *= 4;
    float* t = x;
    x = y;
    y = t;
  }
  if (LogIsOdd(nc)) {
    Radix2LastStage(nc / 2, x, x + ImagOffset(nc), y, y + ImagOffset(nc));
    x = y;
  }
  return x;
}

template <int sign>
RDFT_INLINE float* ComplexStages(int nc, const float* tw, float* first, float* second) {
  return ComplexStagesFrom<sign>(nc, nc, 1, tw, first, second);
}

// Butterfly p of a first forward stage whose inputs b, c and d are zero: the outputs are a times
// W^0, W^p, W^2p, W^3p (w1 .. w3: the stage's twiddle arrays, real parts then imaginary parts m
// floats further on).
RDFT_INLINE void SingleInputButterfly(int p, int m, const float* tw, float ar, float ai,
                                      float* __restrict yr, float* __restrict yi) {
  float r1 = ar, i1 = ai, r2 = ar, i2 = ai, r3 = ar, i3 = ai;
  Twiddle(r1, i1, tw[p], tw[m + p]);
  Twiddle(r2, i2, tw[2 * m + p], tw[3 * m + p]);
  Twiddle(r3, i3, tw[4 * m + p], tw[5 * m + p]);
  yr[4 * p] = ar;
  yi[4 * p] = ai;
  yr[4 * p + 1] = r1;
  yi[4 * p + 1] = i1;
  yr[4 * p + 2] = r2;
  yi[4 * p + 2] = i2;
  yr[4 * p + 3] = r3;
  yi[4 * p + 3] = i3;
}

// The first forward stage when only the first quarter of the nc points can be non-zero: z[p] is
// read straight from the `count` samples (zero beyond them), and the result is the one the full
// stage gives for the zero-padded points.
RDFT_INLINE void FirstForwardStageOfPadded(int nc, const float* tw, const float* samples, int count,
                                           float* __restrict yr, float* __restrict yi) {
  const int m = nc / 4;
  const int full = count / 2;
  RDFT_INDEPENDENT_LOOP
  for (int p = 0; p < full; ++p) {
    SingleInputButterfly(p, m, tw, samples[2 * p], samples[2 * p + 1], yr, yi);
  }
  int p = full;
  if (count % 2 == 1) SingleInputButterfly(p++, m, tw, samples[count - 1], 0.0f, yr, yi);
  for (int i = 4 * p; i < nc; ++i) {
    yr[i] = 0.0f;
    yi[i] = 0.0f;
  }
}

RDFT_INLINE void Deinterleave(int nc, const float* __restrict a, float* __restrict re,
                              float* __restrict im) {
  for (int m = 0; m < nc; ++m) {
    re[m] = a[2 * m];
    im[m] = a[2 * m + 1];
  }
}

RDFT_INLINE void Interleave(int nc, const float* __restrict re, const float* __restrict im,
                            float* __restrict a) {
  for (int m = 0; m < nc; ++m) {
    a[2 * m] = re[m];
    a[2 * m + 1] = im[m];
  }
}

// From the spectrum Z of the pairs to the packed spectrum X of the n real samples:
// X[k] = E + W^k O and X[nc-k] = conj(E - W^k O), with E and O the spectra of the even and odd
// samples and W = exp(2 pi i / n). Each half is written by its own forward loop, so that both run
// in vector lanes.
RDFT_CLONES void SplitSpectrum(int nc, const float* __restrict zr, const float* __restrict zi,
                               const float* __restrict wr, const float* __restrict wi,
                               float* __restrict a) {
  const int half = nc / 2;
  for (int k = 1; k < half; ++k) {
    const int m = nc - k;
    const float er = 0.5f * (zr[k] + zr[m]), ei = 0.5f * (zi[k] - zi[m]);
    const float or_ = 0.5f * (zi[k] + zi[m]), oi = 0.5f * (zr[m] - zr[k]);
    a[2 * k] = er + (wr[k] * or_ - wi[k] * oi);
    a[2 * k + 1] = ei + (wr[k] * oi + wi[k] * or_);
  }
  for (int m = half + 1; m < nc; ++m) {
    const int k = nc - m;
    const float er = 0.5f * (zr[k] + zr[m]), ei = 0.5f * (zi[k] - zi[m]);
    const float or_ = 0.5f * (zi[k] + zi[m]), oi = 0.5f * (zr[m] - zr[k]);
    a[2 * m] = er - (wr[k] * or_ - wi[k] * oi);
    a[2 * m + 1] = (wr[k] * oi + wi[k] * or_) - ei;
  }
  if (nc >= 2) {
    a[2 * half] = zr[half];
    a[2 * half + 1] = zi[half];
  }
  const float z0r = zr[0], z0i = zi[0];
  a[0] = z0r + z0i;
  a[1] = z0r - z0i;
}

// The inverse of SplitSpectrum up to the factor nc that the unscaled inverse FFT carries:
// Z[k] = E + i O with E = (X[k] + conj X[nc-k]) / 2 and O = conj(W^k) (X[k] - conj X[nc-k]) / 2.
RDFT_CLONES void MergeSpectrum(int nc, const float* __restrict xr, const float* __restrict xi,
                               const float* __restrict wr, const float* __restrict wi,
                               float* __restrict zr, float* __restrict zi) {
  const int half = nc / 2;
  for (int k = 1; k < half; ++k) {
    const int m = nc - k;
    const float er = 0.5f * (xr[k] + xr[m]), ei = 0.5f * (xi[k] - xi[m]);
    const float dr = 0.5f * (xr[k] - xr[m]), di = 0.5f * (xi[k] + xi[m]);
    zr[k] = er - (di * wr[k] - dr * wi[k]);
    zi[k] = ei + (dr * wr[k] + di * wi[k]);
  }
  for (int m = half + 1; m < nc; ++m) {
    const int k = nc - m;
    const float er = 0.5f * (xr[k] + xr[m]), ei = 0.5f * (xi[k] - xi[m]);
    const float dr = 0.5f * (xr[k] - xr[m]), di = 0.5f * (xi[k] + xi[m]);
    zr[m] = er + (di * wr[k] - dr * wi[k]);
    zi[m] = (dr * wr[k] + di * wi[k]) - ei;
  }
  if (nc >= 2) {
    zr[half] = xr[half];
    zi[half] = xi[half];
  }
  const float dc = xr[0], nyquist = xi[0];
  zr[0] = 0.5f * (dc + nyquist);
  zi[0] = 0.5f * (dc - nyquist);
}

RDFT_CLONES void ForwardTransform(int n, float* a, const float* w, float* scratch) {
  const int nc = n / 2;
  float* first = scratch;
  float* second = scratch + SplitFloats(nc);
  Deinterleave(nc, a, first, first + ImagOffset(nc));
  float* z = ComplexStages<1>(nc, w, first, second);
  const float* wr = w + StageTwiddleFloats(nc);
  SplitSpectrum(nc, z, z + ImagOffset(nc), wr, wr + n / 4, a);
}

// As ForwardTransform of `count` samples followed by zeros up to n, without building the padded
// block: when the samples fill at most the first quarter of the complex points, the first stage
// reads them directly and skips the zero inputs of every butterfly.
RDFT_CLONES void ForwardPaddedTransform(int n, const float* samples, int count, float* a,
                                        const float* w, float* scratch) {
  const int nc = n / 2;
  float* first = scratch;
  float* second = scratch + SplitFloats(nc);
  float* z = nullptr;
  if (nc >= 4 && count <= nc / 2) {
    FirstForwardStageOfPadded(nc, w, samples, count, first, first + ImagOffset(nc));
    z = ComplexStagesFrom<1>(nc, nc / 4, 4, w + 6 * (nc / 4), first, second);
  } else {
    float* re = first;
    float* im = first + ImagOffset(nc);
    for (int m = 0; m < nc; ++m) {
      re[m] = 2 * m < count ? samples[2 * m] : 0.0f;
      im[m] = 2 * m + 1 < count ? samples[2 * m + 1] : 0.0f;
    }
    z = ComplexStages<1>(nc, w, first, second);
  }
  const float* wr = w + StageTwiddleFloats(nc);
  SplitSpectrum(nc, z, z + ImagOffset(nc), wr, wr + n / 4, a);
}

RDFT_CLONES void InverseTransform(int n, float* a, const float* w, float* scratch) {
  const int nc = n / 2;
  float* first = scratch;
  float* second = scratch + SplitFloats(nc);
  Deinterleave(nc, a, second, second + ImagOffset(nc));
  const float* wr = w + StageTwiddleFloats(nc);
  MergeSpectrum(nc, second, second + ImagOffset(nc), wr, wr + n / 4, first, first + ImagOffset(nc));
  float* z = ComplexStages<-1>(nc, w, first, second);
  Interleave(nc, z, z + ImagOffset(nc), a);
}

}  // namespace

int RDFT::WorkInts(int) { return 2; }

int RDFT::TableFloats(int n) {
  const int nc = n / 2;
  return StageTwiddleFloats(nc) + RealTwiddleFloats(n) + 2 * SplitFloats(nc);
}

void RDFT::MakeTables(int n, int* ip, float* w) {
  const int nc = n / 2;
  if (ip[0] != n) {
    BuildStageTwiddles(nc, w);
    ip[0] = n;
  }
  if (ip[1] != n) {
    BuildRealTwiddles(n, w + StageTwiddleFloats(nc));
    ip[1] = n;
  }
}

void RDFT::rdftPadded(int n, const float* samples, int count, float* a, int* ip, float* w) {
  const int nc = n / 2;
  if (nc < 1) return;
  MakeTables(n, ip, w);
  float* scratch = w + StageTwiddleFloats(nc) + RealTwiddleFloats(n);
  count = count < 0 ? 0 : (count > n ? n : count);
  ForwardPaddedTransform(n, samples, count, a, w, scratch);
}

void RDFT::rdft(int n, int isgn, float* a, int* ip, float* w) {
  const int nc = n / 2;
  if (nc < 1) return;
  MakeTables(n, ip, w);
  float* scratch = w + StageTwiddleFloats(nc) + RealTwiddleFloats(n);
  if (isgn >= 0) {
    ForwardTransform(n, a, w, scratch);
  } else {
    InverseTransform(n, a, w, scratch);
  }
}

}  // namespace tessaro
