// Element-wise operations on arrays of 32-bit floats: the sample arithmetic of every DSP class of
// the renderer.
//
// Contract shared by every function here:
// - Lengths are element counts (frames for the interleaving operations); a count of 0 or less
//   writes nothing, except that the spectral products always compute elements 0 and 1.
// - Each operation runs in increasing index order and reads every input of an index before it
//   writes any output of that index. An output may therefore be one of the inputs, or overlap
//   one, and the result is the one of that element-by-element loop.
// - Nothing is allocated, nothing fails, no state is kept: any thread may call on its own data.
//
// Packed spectrum of an N-point real FFT (N floats): [0] DC, [1] Nyquist, then for k = 1 .. N/2-1
// the pair (re, im) at [2k], [2k+1]. The spectral products take the pair count n = N/2.
#ifndef TESSARO_ENGINE_CORE_DSP_SPP_H_
#define TESSARO_ENGINE_CORE_DSP_SPP_H_

namespace tessaro::spp {

// y[i] = x[i] * g
void Scale(const float* x, float g, float* y, int n);

// y[i] = a[i] + b[i]
void Add(const float* a, const float* b, float* y, int n);

// y[i] = b[i] - a[i]: the first operand is subtracted from the second.
void Substract(const float* a, const float* b, float* y, int n);

// y[i] = a[i] * b[i]
void Multiply(const float* a, const float* b, float* y, int n);

// sum[i] = a[i] + b[i]; diff[i] = a[i] - b[i]. The outputs may be the inputs themselves.
void AddSubstract(const float* a, const float* b, float* sum, float* diff, int n);

// y[i] += x[i] * g
void ScaleAndAdd(const float* x, float g, float* y, int n);

// y[i] += a[i] * b[i]
void MultiplyAndAdd(const float* a, const float* b, float* y, int n);

// Y = A * B bin by bin over packed spectra of n pairs (2n floats): DC and Nyquist as reals, the
// other bins as complex products.
void MultiplyPerm(const float* a, const float* b, float* y, int n);

// Y += A * B bin by bin, as MultiplyPerm.
void MultiplyAndAddPerm(const float* a, const float* b, float* y, int n);

// Writes one channel into an interleaved buffer of `channels` channels:
// y[channel + i * channels] = x[i] * g for n frames.
void InterleaveScale(const float* x, int channel, int channels, float g, float* y, int n);

// Interleaves `channels` channel buffers: y[f * channels + c] = x[c][f] * g for n frames. The
// pointer array is only read.
void InterleaveScale(const float* const* x, int channels, float g, float* y, int n);

// Adds one channel of an interleaved buffer: y[i] += x[channel + i * channels] * g for n frames.
void DeinterleaveScaleAdd(const float* x, int channel, int channels, float g, float* y, int n);

// x[i] limited to [-limit, limit], NaN taken as 0 (limit > 0).
void Bound(float* x, float limit, int n);

// Direct-form FIR: y[i] = sum over j < m of h[j] * x[i + m - 1 - j], i < n. x holds m - 1 past
// samples followed by the n new ones; h[0] weights the newest sample. With m <= 0 every output
// is 0.
void Convolve(const float* h, const float* x, float* y, int m, int n);

}  // namespace tessaro::spp

#endif  // TESSARO_ENGINE_CORE_DSP_SPP_H_
