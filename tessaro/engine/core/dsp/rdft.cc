#include "dsp/rdft.h"

#include <cmath>
#include <utility>

// The complex transform runs over nc = n/2 points c[m] = (a[2m], a[2m+1]) in place: a bit-reversal
// permutation, then decimation-in-time stages that merge four sub-transforms of length l into
// one of 4l (a radix-2 stage first when log2(nc) is odd). Each stage keeps its twiddles as six
// contiguous arrays (cos and sin of W^j, W^2j, W^3j for j < l) so that its inner loop runs over
// consecutive memory.
//
// Layout of w: the stage twiddles for every stage with l >= 2, in stage order, followed by the
// real-transform twiddles cos(2 pi k / n) and sin(2 pi k / n) for k < nc/2, as two arrays.

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

bool LogIsOdd(int nc) {
  int bits = 0;
  while ((1 << bits) < nc) ++bits;
  return bits % 2 == 1;
}

int FirstRadix4Span(int nc) { return LogIsOdd(nc) ? 2 : 1; }

int StageTwiddleFloats(int nc) {
  int floats = 0;
  for (int l = FirstRadix4Span(nc); 4 * l <= nc; l *= 4) {
    if (l >= 2) floats += 6 * l;
  }
  return floats;
}

void BuildStageTwiddles(int nc, float* w) {
  for (int l = FirstRadix4Span(nc); 4 * l <= nc; l *= 4) {
    if (l < 2) continue;
    const double step = kTwoPi / (4.0 * l);
    for (int j = 0; j < l; ++j) {
      for (int power = 1; power <= 3; ++power) {
        w[(2 * power - 2) * l + j] = static_cast<float>(std::cos(step * power * j));
        w[(2 * power - 1) * l + j] = static_cast<float>(std::sin(step * power * j));
      }
    }
    w += 6 * l;
  }
}

void BuildRealTwiddles(int n, float* w) {
  const int half = n / 4;
  for (int k = 0; k < half; ++k) {
    w[k] = static_cast<float>(std::cos(kTwoPi * k / n));
    w[half + k] = static_cast<float>(std::sin(kTwoPi * k / n));
  }
}

void BitReverse(int nc, float* a) {
  int j = 0;
  for (int i = 0; i < nc; ++i) {
    if (i < j) {
      std::swap(a[2 * i], a[2 * j]);
      std::swap(a[2 * i + 1], a[2 * j + 1]);
    }
    int bit = nc >> 1;
    while (bit > 0 && (j & bit)) {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
}

void Radix2FirstStage(int nc, float* a) {
  for (int m = 0; m < nc; m += 2) {
    float* c = a + 2 * m;
    const float ur = c[0], ui = c[1], vr = c[2], vi = c[3];
    c[0] = ur + vr;
    c[1] = ui + vi;
    c[2] = ur - vr;
    c[3] = ui - vi;
  }
}

// The final butterfly shared by every radix-4 stage. b1 = W^2j c1, b2 = W^j c2 and b3 = W^3j c3
// are the twiddled inputs; `sign` is the sign of the transform's exponent.
template <int sign>
inline void Radix4Butterfly(float* c0, float* c1, float* c2, float* c3, float b1r, float b1i,
                            float b2r, float b2i, float b3r, float b3i) {
  const float c0r = *c0, c0i = c0[1];
  const float a0r = c0r + b1r, a0i = c0i + b1i;
  const float a1r = c0r - b1r, a1i = c0i - b1i;
  const float pr = b2r + b3r, pi = b2i + b3i;
  const float qr = b2r - b3r, qi = b2i - b3i;
  c0[0] = a0r + pr;
  c0[1] = a0i + pi;
  c2[0] = a0r - pr;
  c2[1] = a0i - pi;
  c1[0] = a1r - sign * qi;
  c1[1] = a1i + sign * qr;
  c3[0] = a1r + sign * qi;
  c3[1] = a1i - sign * qr;
}

template <int sign>
void Radix4FirstStage(int nc, float* a) {
  for (int m = 0; m < nc; m += 4) {
    float* c = a + 2 * m;
    Radix4Butterfly<sign>(c, c + 2, c + 4, c + 6, c[2], c[3], c[4], c[5], c[6], c[7]);
  }
}

template <int sign>
void Radix4Stage(int nc, int l, const float* tw, float* a) {
  const float* w1r = tw;
  const float* w1i = tw + l;
  const float* w2r = tw + 2 * l;
  const float* w2i = tw + 3 * l;
  const float* w3r = tw + 4 * l;
  const float* w3i = tw + 5 * l;
  for (int g = 0; g < nc; g += 4 * l) {
    float* c0 = a + 2 * g;
    float* c1 = c0 + 2 * l;
    float* c2 = c0 + 4 * l;
    float* c3 = c0 + 6 * l;
    for (int j = 0; j < l; ++j) {
      const int at = 2 * j;
      const float s1 = sign * w1i[j], s2 = sign * w2i[j], s3 = sign * w3i[j];
      const float x1r = c1[at], x1i = c1[at + 1];
      const float x2r = c2[at], x2i = c2[at + 1];
      const float x3r = c3[at], x3i = c3[at + 1];
      const float b1r = w2r[j] * x1r - s2 * x1i, b1i = w2r[j] * x1i + s2 * x1r;
      const float b2r = w1r[j] * x2r - s1 * x2i, b2i = w1r[j] * x2i + s1 * x2r;
      const float b3r = w3r[j] * x3r - s3 * x3i, b3i = w3r[j] * x3i + s3 * x3r;
      Radix4Butterfly<sign>(c0 + at, c1 + at, c2 + at, c3 + at, b1r, b1i, b2r, b2i, b3r, b3i);
    }
  }
}

// The complex DFT sum_m c[m] exp(sign 2 pi i m k / nc) of bit-reversed input, unscaled.
template <int sign>
void ComplexStages(int nc, const float* tw, float* a) {
  int l = 1;
  if (LogIsOdd(nc)) {
    Radix2FirstStage(nc, a);
    l = 2;
  } else if (nc >= 4) {
    Radix4FirstStage<sign>(nc, a);
    l = 4;
  }
  for (; 4 * l <= nc; l *= 4) {
    Radix4Stage<sign>(nc, l, tw, a);
    tw += 6 * l;
  }
}

// Splits the complex spectrum Z of the even/odd pairs into the spectrum X of the n real samples:
// X[k] = E + W^k O and X[nc-k] = conj(E - W^k O), with E and O the spectra of the even and odd
// samples and W = exp(2 pi i / n).
void RealPostProcess(int n, const float* rw, float* a) {
  const int nc = n / 2;
  const int half = nc / 2;
  const float* wr = rw;
  const float* wi = rw + n / 4;
  for (int k = 1; k < half; ++k) {
    float* zk = a + 2 * k;
    float* zm = a + 2 * (nc - k);
    const float er = 0.5f * (zk[0] + zm[0]), ei = 0.5f * (zk[1] - zm[1]);
    const float or_ = 0.5f * (zk[1] + zm[1]), oi = 0.5f * (zm[0] - zk[0]);
    const float tr = wr[k] * or_ - wi[k] * oi, ti = wr[k] * oi + wi[k] * or_;
    zk[0] = er + tr;
    zk[1] = ei + ti;
    zm[0] = er - tr;
    zm[1] = ti - ei;
  }
  const float z0r = a[0], z0i = a[1];
  a[0] = z0r + z0i;
  a[1] = z0r - z0i;
}

// The inverse of RealPostProcess up to the factor nc carried by the unscaled inverse FFT.
void RealPreProcess(int n, const float* rw, float* a) {
  const int nc = n / 2;
  const int half = nc / 2;
  const float* wr = rw;
  const float* wi = rw + n / 4;
  const float x0 = a[0], xn = a[1];
  a[0] = 0.5f * (x0 + xn);
  a[1] = 0.5f * (x0 - xn);
  for (int k = 1; k < half; ++k) {
    float* xk = a + 2 * k;
    float* xm = a + 2 * (nc - k);
    const float er = 0.5f * (xk[0] + xm[0]), ei = 0.5f * (xk[1] - xm[1]);
    const float dr = 0.5f * (xk[0] - xm[0]), di = 0.5f * (xk[1] + xm[1]);
    const float or_ = dr * wr[k] + di * wi[k], oi = di * wr[k] - dr * wi[k];
    xk[0] = er - oi;
    xk[1] = ei + or_;
    xm[0] = er + oi;
    xm[1] = or_ - ei;
  }
}

}  // namespace

int RDFT::WorkInts(int) { return 2; }

int RDFT::TableFloats(int n) {
  const int nc = n / 2;
  return StageTwiddleFloats(nc) + 2 * (n / 4);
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

void RDFT::rdft(int n, int isgn, float* a, int* ip, float* w) {
  const int nc = n / 2;
  if (nc < 1) return;
  MakeTables(n, ip, w);
  const float* real_twiddles = w + StageTwiddleFloats(nc);
  if (isgn >= 0) {
    BitReverse(nc, a);
    ComplexStages<1>(nc, w, a);
    RealPostProcess(n, real_twiddles, a);
  } else {
    RealPreProcess(n, real_twiddles, a);
    BitReverse(nc, a);
    ComplexStages<-1>(nc, w, a);
  }
}
