// Speed of the engine's real FFT and FFT filter. Each FFT figure runs twice at N = 256 .. 2048
// (the argument is log2 N): the engine's transform and FFTW's single-precision r2c/c2r plans
// (FFTW_MEASURE), the reference the engine is judged against. Run with
//   scripts/setup.sh bench --benchmark_filter='Fft'
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/fft_filter.h"
#include "dsp/fft_wrapper.h"
#include "random_signal.h"

namespace {

using engine_testing::RandomSignal;
using tessaro::FftFilter;
using tessaro::FftWrapper;

// Buffers for the forward-only figures: the fresh input and the array transformed, in one block
// and a little apart, so that refreshing the array costs the same for both transforms and does
// not run into the slow path of copies between addresses that agree in their low 12 bits.
class FftBuffers {
 public:
  explicit FftBuffers(int n) : n_(n), block_(fftwf_alloc_real(2 * n + kSkew)) {
    const std::vector<float> input = RandomSignal(n, 1);
    std::copy(input.begin(), input.end(), block_);
  }
  ~FftBuffers() { fftwf_free(block_); }
  void Refresh() { std::copy(block_, block_ + n_, data()); }
  float* data() { return block_ + n_ + kSkew; }

 private:
  static constexpr int kSkew = 24;
  int n_;
  float* block_;
};

void BM_RealFftForward_Engine(benchmark::State& state) {
  FftWrapper* fft = nullptr;
  if (FftWrapper::Create(fft, static_cast<int>(state.range(0))) != 0) {
    state.SkipWithError("FftWrapper::Create failed");
    return;
  }
  FftBuffers buffers(fft->GetSize());
  for (auto _ : state) {
    buffers.Refresh();
    fft->Forward_I(buffers.data());
    benchmark::ClobberMemory();
  }
  FftWrapper::Destroy(fft);
}

void BM_RealFftForward_FftwReference(benchmark::State& state) {
  const int n = 1 << state.range(0);
  FftBuffers buffers(n);
  fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, buffers.data(), out, FFTW_MEASURE);
  for (auto _ : state) {
    buffers.Refresh();
    fftwf_execute(plan);
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(plan);
  fftwf_free(out);
}

// Forward then inverse: the data stays bounded, so no refresh is needed.
void BM_RealFftRoundTrip_Engine(benchmark::State& state) {
  FftWrapper* fft = nullptr;
  if (FftWrapper::Create(fft, static_cast<int>(state.range(0))) != 0) {
    state.SkipWithError("FftWrapper::Create failed");
    return;
  }
  FftBuffers buffers(fft->GetSize());
  buffers.Refresh();
  for (auto _ : state) {
    fft->Forward_I(buffers.data());
    fft->Inverse_I(buffers.data());
    benchmark::ClobberMemory();
  }
  FftWrapper::Destroy(fft);
}

void BM_RealFftRoundTrip_FftwReference(benchmark::State& state) {
  const int n = 1 << state.range(0);
  FftBuffers buffers(n);
  buffers.Refresh();
  fftwf_complex* spectrum = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan forward = fftwf_plan_dft_r2c_1d(n, buffers.data(), spectrum, FFTW_MEASURE);
  fftwf_plan inverse = fftwf_plan_dft_c2r_1d(n, spectrum, buffers.data(), FFTW_MEASURE);
  buffers.Refresh();  // Planning with FFTW_MEASURE overwrites the arrays.
  const float scale = 1.0f / n;
  for (auto _ : state) {
    fftwf_execute(forward);
    fftwf_execute(inverse);
    // The engine's inverse includes its scaling; FFTW's does not.
    float* data = buffers.data();
    for (int i = 0; i < n; ++i) data[i] *= scale;
    benchmark::ClobberMemory();
  }
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  fftwf_free(spectrum);
}

BENCHMARK(BM_RealFftForward_Engine)->DenseRange(8, 11);
BENCHMARK(BM_RealFftForward_FftwReference)->DenseRange(8, 11);
BENCHMARK(BM_RealFftRoundTrip_Engine)->DenseRange(8, 11);
BENCHMARK(BM_RealFftRoundTrip_FftwReference)->DenseRange(8, 11);

// The binaural decoder's load: 49 channels (order 6) of 256 frames through 512-tap filters, summed
// into one output, at the smallest order the engine accepts for 512 taps (2^10 >= 2 x 512 - 1).
constexpr int kOlaChannels = 49, kOlaFrames = 256, kOlaTaps = 512, kOlaOrder = 10;

void BM_FftFilter_49x256x512_Engine(benchmark::State& state) {
  FftWrapper* fft = nullptr;
  FftFilter* filter = nullptr;
  if (FftWrapper::Create(fft, kOlaOrder) != 0 ||
      FftFilter::Create(filter, fft, false, kOlaChannels, kOlaTaps, 0) != 0) {
    state.SkipWithError("creation failed");
    return;
  }
  filter->SetFilterCountAndLength(kOlaChannels, kOlaTaps);
  for (int j = 0; j < kOlaChannels; ++j) {
    const std::vector<float> taps = RandomSignal(kOlaTaps, 10 + j);
    filter->UpdateTap(taps.data(), j, kOlaTaps);
    filter->CompleteUpdate(j, kOlaTaps);
  }
  std::vector<std::vector<float>> channels;
  std::vector<float*> pointers;
  for (int j = 0; j < kOlaChannels; ++j) channels.push_back(RandomSignal(kOlaFrames, 100 + j));
  for (auto& c : channels) pointers.push_back(c.data());
  for (auto _ : state) {
    filter->ProcessOla_I_delayReduce(pointers.data(), kOlaFrames);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kOlaFrames);
  FftFilter::Destroy(filter);
  FftWrapper::Destroy(fft);
}

// The same overlap-add with FFTW's transforms and a plain complex multiply-accumulate.
void BM_FftFilter_49x256x512_FftwReference(benchmark::State& state) {
  const int n = 1 << kOlaOrder;
  const int bins = n / 2 + 1;
  float* block = fftwf_alloc_real(n);
  float* sum = fftwf_alloc_real(n);
  fftwf_complex* spectrum = fftwf_alloc_complex(bins);
  fftwf_complex* accumulator = fftwf_alloc_complex(bins);
  fftwf_plan forward = fftwf_plan_dft_r2c_1d(n, block, spectrum, FFTW_MEASURE);
  fftwf_plan inverse = fftwf_plan_dft_c2r_1d(n, accumulator, sum, FFTW_MEASURE);
  std::vector<std::vector<float>> filters(kOlaChannels, std::vector<float>(2 * bins));
  for (int j = 0; j < kOlaChannels; ++j) {
    const std::vector<float> taps = RandomSignal(kOlaTaps, 10 + j);
    std::fill(block, block + n, 0.0f);
    std::copy(taps.begin(), taps.end(), block);
    fftwf_execute(forward);
    std::memcpy(filters[j].data(), spectrum, sizeof(fftwf_complex) * bins);
  }
  std::vector<std::vector<float>> channels;
  for (int j = 0; j < kOlaChannels; ++j) channels.push_back(RandomSignal(kOlaFrames, 100 + j));
  std::vector<float> overlap(kOlaTaps - 1, 0.0f), output(kOlaFrames);
  const float scale = 1.0f / n;
  for (auto _ : state) {
    for (int j = 0; j < kOlaChannels; ++j) {
      std::copy(channels[j].begin(), channels[j].end(), block);
      std::fill(block + kOlaFrames, block + n, 0.0f);
      fftwf_execute(forward);
      const float* h = filters[j].data();
      for (int k = 0; k < bins; ++k) {
        const float re = spectrum[k][0] * h[2 * k] - spectrum[k][1] * h[2 * k + 1];
        const float im = spectrum[k][0] * h[2 * k + 1] + spectrum[k][1] * h[2 * k];
        if (j == 0) {
          accumulator[k][0] = re;
          accumulator[k][1] = im;
        } else {
          accumulator[k][0] += re;
          accumulator[k][1] += im;
        }
      }
    }
    fftwf_execute(inverse);
    const int tail = kOlaTaps - 1;
    for (int i = 0; i < tail; ++i) sum[i] = sum[i] * scale + overlap[i];
    for (int i = tail; i < kOlaFrames + tail; ++i) sum[i] *= scale;
    std::copy(sum, sum + kOlaFrames, output.begin());
    std::copy(sum + kOlaFrames, sum + kOlaFrames + tail, overlap.begin());
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kOlaFrames);
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  fftwf_free(block);
  fftwf_free(sum);
  fftwf_free(spectrum);
  fftwf_free(accumulator);
}

BENCHMARK(BM_FftFilter_49x256x512_Engine);
BENCHMARK(BM_FftFilter_49x256x512_FftwReference);

}  // namespace
