// Speed of ambisonic encoding and rotation at the mixer's default order 6 and 256-frame buffer.
// Each engine figure runs beside a reference loop that does the same multiply-adds through
// spp::ScaleAndAdd over the same buffers, so the ratio of the two times says how close the
// engine comes to the machine's plain multiply-add rate. Run with
//   scripts/setup.sh bench --benchmark_filter='Ambisonic'
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "ambisonics/ambisonic_encoder.h"
#include "ambisonics/ambisonic_transformer.h"
#include "dsp/spp.h"

namespace {

// Times encoding and rotation as two engine and reference pairs. Each engine benchmark creates its
// object and sets up its sources or rotation before the timed loop, so only the per-buffer call is
// measured, while its reference walks the same channel counts over buffers filled from the same
// seeds. Both members of a pair must report the same number of multiply-adds per iteration,
// otherwise their rates can't be compared.
constexpr int kOrder = 6;
constexpr int kChannels = (kOrder + 1) * (kOrder + 1);
constexpr int kSources = 64;
constexpr int kFrames = 256;

// The pointer arrays aim into the inner vectors of data, so data must not be resized after
// construction, and a copied Buffers would still point at the original's samples. A fixed seed
// gives the same noise on every run.
struct Buffers {
  Buffers(int channels, int frames, unsigned seed) : data(channels, std::vector<float>(frames)) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (auto& channel : data) {
      for (float& v : channel) v = sample(generator);
      pointers.push_back(channel.data());
      constPointers.push_back(channel.data());
    }
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
  std::vector<const float*> constPointers;
};

tessaro::AmbisonicFormat InternalFormat() {
  return tessaro::AmbisonicFormat(48000, 340, kOrder, kOrder, tessaro::AmbisonicFormat::kSidN3D);
}

void BM_AmbisonicEncode64Sources(benchmark::State& state) {
  tessaro::AmbisonicEncoder* encoder = nullptr;
  tessaro::AmbisonicEncoder::Create(encoder, InternalFormat(), kFrames, true);
  // Declared outside the loops because every source is given its address; it stays alive until the
  // encoder is destroyed.
  tessaro::Attenuation law;
  std::vector<tessaro::ElementarySourceDescription*> sources(kSources);
  for (int s = 0; s < kSources; ++s) {
    // The 64 sources get different values, so their gains are not all alike: the second cycles
    // from -0.15 to 0.15 over seven sources, the third grows from 1.0 to 7.3.
    encoder->NewSource(sources[s], 0.1f * s, 0.05f * (s % 7) - 0.15f, 1.0f + 0.1f * s, &law);
  }
  Buffers inputs(kSources, kFrames, 1), stream(kChannels, kFrames, 2);
  // Settle the fade-in ramps so that the loop measures the steady state.
  for (int s = 0; s < kSources; ++s) {
    encoder->EncodeIndividualAdd(sources[s], inputs.pointers[s], stream.pointers.data(), kOrder, 0,
                                 kFrames);
  }
  for (auto _ : state) {
    for (int s = 0; s < kSources; ++s) {
      encoder->EncodeIndividualAdd(sources[s], inputs.pointers[s], stream.pointers.data(), kOrder,
                                   0, kFrames);
    }
    benchmark::ClobberMemory();
  }
  // One iteration counts 64 x 49 x 256 = 802816 multiply-adds, one per source, channel and frame.
  state.SetItemsProcessed(state.iterations() * kSources * kChannels * kFrames);
  state.SetLabel("engine, multiply-adds/s");
  tessaro::AmbisonicEncoder::Destroy(encoder);
}

void BM_AmbisonicEncode64Sources_ScaleAndAddReference(benchmark::State& state) {
  Buffers inputs(kSources, kFrames, 1), stream(kChannels, kFrames, 2);
  std::vector<float> gains(kChannels, 0.3f);
  for (auto _ : state) {
    for (int s = 0; s < kSources; ++s) {
      for (int c = 0; c < kChannels; ++c) {
        tessaro::spp::ScaleAndAdd(inputs.pointers[s], gains[c], stream.pointers[c], kFrames);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSources * kChannels * kFrames);
  state.SetLabel("reference spp::ScaleAndAdd, multiply-adds/s");
}

void BM_AmbisonicRotateOrder6(benchmark::State& state) {
  tessaro::AmbisonicTransformer* transformer = nullptr;
  tessaro::AmbisonicTransformer::Create(transformer, InternalFormat(), true);
  transformer->SetListenerRotation(tessaro::RotationMatrix(0.4f, -0.2f, 0.1f));
  // The rotation is set and applied once, ahead of the loop, so the timing covers DoTransform
  // alone.
  transformer->ApplyRotation(false);
  Buffers input(kChannels, kFrames, 3), output(kChannels, kFrames, 4);
  for (auto _ : state) {
    transformer->DoTransform(input.constPointers.data(), output.pointers.data(), kFrames);
    benchmark::ClobberMemory();
  }
  int entries = 0;
  // A rotation mixes channels only within one order, so order l costs a square block of 2l + 1
  // rows: 9 + 25 + 49 + 81 + 121 + 169 = 454 entries. Order 0 is left out because rotation does
  // not change it.
  for (int l = 1; l <= kOrder; ++l) entries += (2 * l + 1) * (2 * l + 1);
  state.SetItemsProcessed(state.iterations() * entries * kFrames);
  state.SetLabel("engine, multiply-adds/s");
  tessaro::AmbisonicTransformer::Destroy(transformer);
}

void BM_AmbisonicRotateOrder6_ScaleAndAddReference(benchmark::State& state) {
  Buffers input(kChannels, kFrames, 3), output(kChannels, kFrames, 4);
  int entries = 0;
  for (auto _ : state) {
    // Restarted on each pass so that it ends as the count of one pass, 454, which is multiplied by
    // the iterations after the loop.
    entries = 0;
    for (int l = 1; l <= kOrder; ++l) {
      // Order l occupies channels l * l to l * l + 2 * l; for l = 2 these are 4 to 8.
      for (int row = l * l; row <= l * l + 2 * l; ++row) {
        for (int column = l * l; column <= l * l + 2 * l; ++column, ++entries) {
          tessaro::spp::ScaleAndAdd(input.pointers[column], 0.1f, output.pointers[row], kFrames);
        }
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * entries * kFrames);
  state.SetLabel("reference spp::ScaleAndAdd, multiply-adds/s");
}

}  // namespace

BENCHMARK(BM_AmbisonicEncode64Sources);
BENCHMARK(BM_AmbisonicEncode64Sources_ScaleAndAddReference);
BENCHMARK(BM_AmbisonicRotateOrder6);
BENCHMARK(BM_AmbisonicRotateOrder6_ScaleAndAddReference);
