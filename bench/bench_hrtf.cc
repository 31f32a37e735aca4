// Speed of the HRTF set reader and direction index on the generated default set (710 measured
// directions at four rates, ambisonic filters of orders 1 to 12; about 7.8 MB).
//
// Load validates and indexes the whole image; beside it runs one XOR pass over the same bytes,
// the least any validator of the format must do (bytes_per_second of both give the ratio).
// The speaker search of a binaural-direct source looks at nine grid cells; beside it runs the
// full scan over every speaker of the container and rate that the grid spares.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "hrtf/hrtf_descriptor.h"
#include "hrtf/hrtf_descriptor_indexer.h"

namespace {

using tessaro::hrtf::HrtfDescriptorIndexer;
using tessaro::hrtf::HrtfReadOnlyDescriptor;

const std::vector<uint8_t>& DefaultImage() {
  static const std::vector<uint8_t> image = [] {
    std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  }();
  return image;
}

struct Direction {
  float azimuth, elevation;
};

std::vector<Direction> RandomDirections(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> azimuth(-3.14159f, 3.14159f);
  std::uniform_real_distribution<float> elevation(-0.7f, 1.5f);
  std::vector<Direction> directions(count);
  for (Direction& d : directions) d = {azimuth(rng), elevation(rng)};
  return directions;
}

void BM_HrtfLoad_DefaultSet(benchmark::State& state) {
  const std::vector<uint8_t>& image = DefaultImage();
  HrtfReadOnlyDescriptor* descriptor = nullptr;
  HrtfReadOnlyDescriptor::Create(descriptor);
  for (auto _ : state) {
    if (descriptor->Load(image.data(), image.size()) != 0) {
      state.SkipWithError("default.hrtf does not load");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
  state.SetLabel("engine Load");
  HrtfReadOnlyDescriptor::Destroy(descriptor);
}
BENCHMARK(BM_HrtfLoad_DefaultSet)->Unit(benchmark::kMillisecond);

void BM_HrtfLoad_Reference_OneXorPass(benchmark::State& state) {
  const std::vector<uint8_t>& image = DefaultImage();
  for (auto _ : state) {
    uint32_t folded = 0;
    for (size_t i = 0; i + 4 <= image.size(); i += 4) {
      uint32_t word;
      std::memcpy(&word, image.data() + i, 4);
      folded ^= word;
    }
    benchmark::DoNotOptimize(folded);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
  state.SetLabel("reference: one XOR pass");
}
BENCHMARK(BM_HrtfLoad_Reference_OneXorPass)->Unit(benchmark::kMillisecond);

class LoadedDefaultSet {
 public:
  LoadedDefaultSet() {
    HrtfReadOnlyDescriptor::Create(descriptor_);
    ok_ = descriptor_->Load(DefaultImage().data(), DefaultImage().size()) == 0 &&
          HrtfDescriptorIndexer::Create(indexer_, descriptor_) == 0;
  }
  ~LoadedDefaultSet() {
    HrtfDescriptorIndexer::Destroy(indexer_);
    HrtfReadOnlyDescriptor::Destroy(descriptor_);
  }
  bool ok() const { return ok_; }
  const HrtfReadOnlyDescriptor& descriptor() const { return *descriptor_; }
  HrtfDescriptorIndexer& indexer() { return *indexer_; }

 private:
  HrtfReadOnlyDescriptor* descriptor_ = nullptr;
  HrtfDescriptorIndexer* indexer_ = nullptr;
  bool ok_ = false;
};

void BM_SpeakerSearch_Grid(benchmark::State& state) {
  LoadedDefaultSet set;
  if (!set.ok()) {
    state.SkipWithError("default.hrtf does not load");
    return;
  }
  const std::vector<Direction> directions = RandomDirections(1024);
  size_t next = 0;
  for (auto _ : state) {
    const Direction& d = directions[next++ % directions.size()];
    benchmark::DoNotOptimize(
        set.indexer().SelectBinauralDirectSpeaker(1, 1, d.azimuth, d.elevation, 48000.0f));
  }
  state.SetLabel("engine: 3 x 3 cells of two grids");
}
BENCHMARK(BM_SpeakerSearch_Grid);

void BM_SpeakerSearch_Reference_FullScan(benchmark::State& state) {
  LoadedDefaultSet set;
  if (!set.ok()) {
    state.SkipWithError("default.hrtf does not load");
    return;
  }
  const std::vector<Direction> directions = RandomDirections(1024);
  size_t next = 0;
  for (auto _ : state) {
    const Direction& d = directions[next++ % directions.size()];
    // Two containers' worth, as the grid search answers for both bracketing distances.
    for (int pass = 0; pass < 2; ++pass) {
      int best = -1;
      float measure = 0;
      set.descriptor().UpdateSpeakerDistances(1, 48000.0f, best, measure, d.azimuth, d.elevation);
      benchmark::DoNotOptimize(best);
    }
  }
  state.SetLabel("reference: scan of every speaker");
}
BENCHMARK(BM_SpeakerSearch_Reference_FullScan);

void BM_IndexerCreate_DefaultSet(benchmark::State& state) {
  HrtfReadOnlyDescriptor* descriptor = nullptr;
  HrtfReadOnlyDescriptor::Create(descriptor);
  if (descriptor->Load(DefaultImage().data(), DefaultImage().size()) != 0) {
    state.SkipWithError("default.hrtf does not load");
    HrtfReadOnlyDescriptor::Destroy(descriptor);
    return;
  }
  for (auto _ : state) {
    HrtfDescriptorIndexer* indexer = nullptr;
    HrtfDescriptorIndexer::Create(indexer, descriptor);
    HrtfDescriptorIndexer::Destroy(indexer);
  }
  state.SetLabel("engine: four grids of 710 speakers");
  HrtfReadOnlyDescriptor::Destroy(descriptor);
}
BENCHMARK(BM_IndexerCreate_DefaultSet)->Unit(benchmark::kMillisecond);

}  // namespace
