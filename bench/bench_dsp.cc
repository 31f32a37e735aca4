// Speed of the engine's real FFT and FFT filter. Each FFT size runs twice: the engine's in-place
// transform and FFTW's single-precision r2c plan (FFTW_MEASURE), the reference the engine is
// judged against. Both loops copy the same input first (the engine transforms in place), so the
// times compare directly. Run with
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

void BM_RealFft_Engine(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  FftWrapper* fft = nullptr;
  if (FftWrapper::Create(fft, order) != 0) {
    state.SkipWithError("FftWrapper::Create failed");
    return;
  }
  const int n = fft->GetSize();
  const std::vector<float> input = RandomSignal(n, 1);
  std::vector<float> a = input;
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), a.begin());
    fft->Forward_I(a.data());
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel("engine N=" + std::to_string(n));
  FftWrapper::Destroy(fft);
}

void BM_RealFft_FftwReference(benchmark::State& state) {
  const int n = 1 << state.range(0);
  float* in = fftwf_alloc_real(n);
  fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  const std::vector<float> input = RandomSignal(n, 1);
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), in);
    fftwf_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  state.SetLabel("fftwf r2c N=" + std::to_string(n));
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}

BENCHMARK(BM_RealFft_Engine)->DenseRange(8, 11);
BENCHMARK(BM_RealFft_FftwReference)->DenseRange(8, 11);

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
