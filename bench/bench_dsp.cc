// Speed of the engine's real FFT and FFT filter. Each FFT figure runs twice at N = 256 .. 2048
// (the argument is log2 N): the engine's transform and FFTW's single-precision r2c/c2r plans
// (FFTW_MEASURE), the reference the engine is judged against. Run with
//   scripts/setup.sh bench --benchmark_filter='Fft'
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dsp/fft_filter.h"
#include "dsp/fft_wrapper.h"

namespace {

std::vector<float> RandomSignal(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& s : v) s = dist(rng);
  return v;
}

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

// The binaural decoder's load: 49 channels (order 6) of 256 frames through 512-tap filters.
void BM_FftFilter_49Channels256Frames512Taps(benchmark::State& state) {
  constexpr int kChannels = 49, kFrames = 256, kTaps = 512;
  // The smallest order the engine accepts for 512 taps: 2^10 >= 2 x 512 - 1.
  constexpr int kOrder = 10;
  FftWrapper* fft = nullptr;
  FftFilter* filter = nullptr;
  if (FftWrapper::Create(fft, kOrder) != 0 ||
      FftFilter::Create(filter, fft, false, kChannels, kTaps, 0) != 0) {
    state.SkipWithError("creation failed");
    return;
  }
  filter->SetFilterCountAndLength(kChannels, kTaps);
  for (int j = 0; j < kChannels; ++j) {
    const std::vector<float> taps = RandomSignal(kTaps, 10 + j);
    filter->UpdateTap(taps.data(), j, kTaps);
    filter->CompleteUpdate(j, kTaps);
  }
  std::vector<std::vector<float>> channels;
  std::vector<float*> pointers;
  for (int j = 0; j < kChannels; ++j) channels.push_back(RandomSignal(kFrames, 100 + j));
  for (auto& c : channels) pointers.push_back(c.data());
  for (auto _ : state) {
    filter->ProcessOla_I_delayReduce(pointers.data(), kFrames);
    benchmark::DoNotOptimize(pointers[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  FftFilter::Destroy(filter);
  FftWrapper::Destroy(fft);
}

BENCHMARK(BM_FftFilter_49Channels256Frames512Taps);

}  // namespace
