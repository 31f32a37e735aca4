// Real discrete Fourier transform of a power-of-two size, in place, single precision: a radix-4
// complex FFT (with one radix-2 stage for odd powers) of n/2 points over the even/odd sample
// pairs, with the real post- (forward) and pre-processing (inverse) that turns it into a
// transform of n real samples.
//
// Packed layout of a spectrum (n floats):
//   a[0] = R(0), a[1] = R(n/2), and for 1 <= k < n/2: a[2k] = R(k), a[2k+1] = I(k), where
//   R(k) = sum_j x[j] cos(2 pi j k / n) and I(k) = sum_j x[j] sin(2 pi j k / n) (sine positive).
#ifndef TESSARO_ENGINE_CORE_DSP_RDFT_H_
#define TESSARO_ENGINE_CORE_DSP_RDFT_H_

namespace tessaro {

class RDFT {
 public:
  // Transforms the n floats of `a` in place; n is a power of two, at least 2.
  // isgn >= 0: time samples to the packed spectrum (no scaling).
  // isgn < 0: packed spectrum to time samples, n/2 times the true inverse:
  //   y[j] = (R(0) + R(n/2) cos(pi j)) / 2 + sum_{k=1}^{n/2-1} (R(k) cos(2 pi j k / n)
  //          + I(k) sin(2 pi j k / n)).
  // ip (WorkInts(n) ints) and w (TableFloats(n) floats) are the caller's work tables. ip[0] and
  // ip[1] record the size the twiddle and real-transform parts of w were built for; a call with
  // another size rebuilds them, so setting ip[0] = 0 forces the first build. Building the tables
  // is the only costly step. w also holds the transform's scratch space, so one set of tables
  // serves one transform at a time; any thread may transform with its own tables.
  static void rdft(int n, int isgn, float* a, int* ip, float* w);

  // The forward transform (isgn >= 0) of `count` samples followed by n - count zeros, written to
  // the n floats of `a` (which must not overlap `samples`); count is clamped to 0 .. n. Gives the
  // spectrum rdft gives for the padded block, while doing less work when count <= n / 4.
  static void rdftPadded(int n, const float* samples, int count, float* a, int* ip, float* w);

  // Builds the tables for size n ahead of the first transform, so that no transform pays for it.
  static void MakeTables(int n, int* ip, float* w);

  // Sizes of the work tables for a transform of n floats.
  static int WorkInts(int n);
  static int TableFloats(int n);
};

}  // namespace tessaro

#endif  // TESSARO_ENGINE_CORE_DSP_RDFT_H_
