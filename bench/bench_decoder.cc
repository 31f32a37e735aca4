// Speed of the binaural decoder and the reverberation, at the engine's default frame of 256
// samples at 48 kHz. Every figure carries "x_realtime": seconds of audio rendered per second of
// CPU, the budget a render must stay within (above 1, with room for everything else).
//
// The decoder decodes an order-6 stream (49 channels) with 512-tap filters (FFT of 1024 points)
// in mode 0 (one ear's filters, both ears by symmetry) and mode 2 (both ears' filters). Beside
// it runs the same overlap-add convolution written on FFTW (each channel transformed once, then
// multiplied into one or two ear accumulators), the peer it is judged against.
//
// The reverberation runs at its default room (148 partitions) and at its longest response
// (938 partitions).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <vector>

#include "decoder/ambisonic_binaural_decoder.h"
#include "random_signal.h"
#include "reverb/reverberation.h"

namespace {

constexpr int kFrames = 256;
constexpr double kRate = 48000.0;
constexpr int kOrder = 6;
constexpr int kChannels = (kOrder + 1) * (kOrder + 1);
constexpr int kTaps = 512;
constexpr int kFftOrder = 10;
constexpr int kFftSize = 1 << kFftOrder;

using engine_testing::RandomSignal;

void SetRealtimeCounter(benchmark::State& state) {
  state.counters["x_realtime"] =
      benchmark::Counter(kFrames / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

// Mode 0 loads left-ear filters only; mode 2 both ears.
void BM_Decode_Order6(benchmark::State& state) {
  const bool bothEars = state.range(0) == 2;
  tessaro::AmbisonicBinauralDecoder* decoder = nullptr;
  if (tessaro::AmbisonicBinauralDecoder::Create(decoder, kFftOrder, kOrder, kFrames, kTaps, 0) !=
      0) {
    state.SkipWithError("decoder creation failed");
    return;
  }
  decoder->SetEncodingFormat(kOrder, kOrder);
  std::vector<std::vector<float>> filters;
  std::vector<const float*> left, right;
  for (int c = 0; c < kChannels; ++c) filters.push_back(RandomSignal(kTaps, 10 + c, 0.05f));
  for (const auto& f : filters) left.push_back(f.data());
  right = bothEars ? left : std::vector<const float*>(kChannels, nullptr);
  if (decoder->UpdateHoaFilters(left.data(), right.data(), kTaps) != 0) {
    state.SkipWithError("filter update failed");
    return;
  }
  const std::vector<float> input = RandomSignal(kFrames, 3, 1.0f);
  std::vector<std::vector<float>> stream(kChannels, input);
  std::vector<float*> channels;
  for (auto& s : stream) channels.push_back(s.data());
  std::vector<float> l(kFrames), r(kFrames);
  float* out[2] = {l.data(), r.data()};
  for (auto _ : state) {
    // Modes 0 and 1 filter the stream in place, so each frame starts from a fresh copy.
    for (auto& s : stream) std::copy(input.begin(), input.end(), s.begin());
    decoder->Decode(channels.data(), out);
    benchmark::DoNotOptimize(l.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(bothEars ? "engine mode 2" : "engine mode 0");
  SetRealtimeCounter(state);
  tessaro::AmbisonicBinauralDecoder::Destroy(decoder);
}

// The same overlap-add on FFTW: one r2c per channel, a spectrum product per channel and ear, one
// c2r per ear.
void BM_Decode_Order6_FftwReference(benchmark::State& state) {
  const int ears = state.range(0) == 2 ? 2 : 1;
  const int bins = kFftSize / 2 + 1;
  float* block = fftwf_alloc_real(kFftSize);
  fftwf_complex* spectrum = fftwf_alloc_complex(bins);
  fftwf_complex* accumulator = fftwf_alloc_complex(bins);
  float* result = fftwf_alloc_real(kFftSize);
  fftwf_plan forward = fftwf_plan_dft_r2c_1d(kFftSize, block, spectrum, FFTW_MEASURE);
  fftwf_plan inverse = fftwf_plan_dft_c2r_1d(kFftSize, accumulator, result, FFTW_MEASURE);
  std::vector<std::vector<std::complex<float>>> filterSpectra;
  for (int c = 0; c < kChannels * ears; ++c) {
    const std::vector<float> taps = RandomSignal(kTaps, 10 + c, 0.05f);
    std::fill(block, block + kFftSize, 0.0f);
    std::copy(taps.begin(), taps.end(), block);
    fftwf_execute(forward);
    auto* bins_ = reinterpret_cast<std::complex<float>*>(spectrum);
    filterSpectra.emplace_back(bins_, bins_ + bins);
  }
  const std::vector<float> input = RandomSignal(kFrames, 3, 1.0f);
  std::vector<std::vector<std::complex<float>>> accumulators(
      ears, std::vector<std::complex<float>>(bins));
  std::vector<std::vector<float>> overlaps(ears, std::vector<float>(kTaps - 1, 0.0f));
  std::vector<float> out(kFrames);
  for (auto _ : state) {
    for (auto& a : accumulators) std::fill(a.begin(), a.end(), 0.0f);
    for (int c = 0; c < kChannels; ++c) {
      std::copy(input.begin(), input.end(), block);
      std::fill(block + kFrames, block + kFftSize, 0.0f);
      fftwf_execute(forward);
      const auto* x = reinterpret_cast<const std::complex<float>*>(spectrum);
      for (int e = 0; e < ears; ++e) {
        const std::complex<float>* h = filterSpectra[e * kChannels + c].data();
        std::complex<float>* a = accumulators[e].data();
        for (int k = 0; k < bins; ++k) a[k] += x[k] * h[k];
      }
    }
    for (int e = 0; e < ears; ++e) {
      std::copy(accumulators[e].begin(), accumulators[e].end(),
                reinterpret_cast<std::complex<float>*>(accumulator));
      fftwf_execute(inverse);
      for (int i = 0; i < kTaps - 1; ++i) result[i] += overlaps[e][i];
      std::copy(result, result + kFrames, out.begin());
      std::copy(result + kFrames, result + kFrames + kTaps - 1, overlaps[e].begin());
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(ears == 2 ? "fftwf, both ears' filters" : "fftwf, one ear's filters");
  SetRealtimeCounter(state);
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  fftwf_free(block);
  fftwf_free(spectrum);
  fftwf_free(accumulator);
  fftwf_free(result);
}

// Range 0: the default room; 1: a reflection coefficient of 1, the longest response.
void BM_Reverberation(benchmark::State& state) {
  tessaro::Reverberation* reverb = nullptr;
  tessaro::Reverberation::Create(reverb, true, static_cast<float>(kRate), kFrames);
  if (!reverb) {
    state.SkipWithError("reverberation creation failed");
    return;
  }
  if (state.range(0) == 1) {
    tessaro::ReverberationSettings longest = reverb->Settings();
    longest.reflectionCoefficient = 1.0f;
    reverb->ApplySettings(longest, false);
  }
  std::vector<float> left = RandomSignal(kFrames, 1, 0.5f), right = RandomSignal(kFrames, 2, 0.5f);
  for (auto _ : state) {
    reverb->ProcessStereo(left.data(), right.data());
    benchmark::DoNotOptimize(left.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(reverb->PartitionCount()) + " partitions, stereo");
  SetRealtimeCounter(state);
  tessaro::Reverberation::Destroy(reverb);
}

}  // namespace

BENCHMARK(BM_Decode_Order6)->Arg(0)->Arg(2);
BENCHMARK(BM_Decode_Order6_FftwReference)->Arg(0)->Arg(2);
BENCHMARK(BM_Reverberation)->Arg(0)->Arg(1);
