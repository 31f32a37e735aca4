// hrtf_fuzz_seeds <directory>: writes small valid .hrtf images of every version and tag kind as
// the fuzzer's seed corpus.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hrtf_image_builder.h"

namespace {

using hrtfwriter::HrtfImageBuilder;

// Sample i is 1 / (i + 1), so Samples(4) gives 1, 0.5, 0.333 and 0.25: each value differs from the
// others, and a shifted read would show. A count of 0 gives an empty vector.
std::vector<float> Samples(size_t count) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = 1.0f / static_cast<float>(i + 1);
  return samples;
}

std::vector<uint8_t> FullSet(uint32_t version) {
  HrtfImageBuilder b(version);
  b.AddChecksum();
  b.AddMetadata(0, {{"name", "seed"}, {"kind", "synthetic"}});
  b.AddGlobalHoaFilterInfo();
  b.AddGlobalBinauralDirectSpeakerInfo();
  const int speakers = 6;
  // The child count has to cover the tags added below: two HOA filters and six speakers make 8,
  // and the distance tag of version 4 makes 9.
  b.AddContainer(1, 2 + speakers + (version >= 4 ? 1 : 0));
  if (version >= 4) b.AddDistance(1, 1.0f);
  // Version 1 passes a legacy value of 5, and the filter then carries 4 * 5 = 20 samples, five for
  // each of the four channels of order 1. Later versions carry 4 * 3 = 12.
  const uint32_t legacy = version == 1 ? 5 : 0;
  b.AddHoaFilter(1, 1, 48000.0f, 3, Samples(4 * (legacy ? legacy : 3)),
                 version >= 3 ? Samples(12) : std::vector<float>(), legacy);
  b.AddHoaFilter(1, 2, 44100.0f, 2, Samples(9 * 2), {});
  for (int i = 0; i < speakers; ++i) {
    // The first angle runs from -3.0 to 3.0 in steps of 1.2 and the second cycles through -0.6, 0
    // and 0.6. Lengths grow from 3 to 8, so no two speakers of this container share one.
    b.AddBinauralDirectSpeaker(1, -3.0f + i * 1.2f, (i % 3 - 1) * 0.6f, 48000.0f, Samples(3 + i),
                               Samples(3 + i));
  }
  if (version >= 4) {
    b.AddContainer(2, 2);
    b.AddDistance(2, 2.0f);
    b.AddBinauralDirectSpeaker(2, 0.5f, 0.1f, 48000.0f, Samples(4), Samples(4));
  }
  return b.Build();
}

std::vector<uint8_t> NestedContainers() {
  // The outer count of 4 takes in the nested container, its two tags and the info tag after them.
  HrtfImageBuilder b(4);
  b.AddContainer(1, 4);
  b.AddContainer(2, 2, 1);
  b.AddDistance(2, 1.5f);
  b.AddMetadata(2, {{"nested", "yes"}});
  b.AddGlobalHoaFilterInfo();
  return b.Build();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds = {
      {"empty", HrtfImageBuilder(4).Build()},
      {"version1", FullSet(1)},
      {"version2", FullSet(2)},
      {"version3", FullSet(3)},
      {"version4", FullSet(4)},
      {"nested", NestedContainers()},
  };
  // The first failed write ends the run with 1, and the files written before it stay.
  for (const auto& seed : seeds) {
    if (!HrtfImageBuilder::WriteFile(directory + "/" + seed.first + ".hrtf", seed.second)) {
      std::fprintf(stderr, "cannot write %s/%s.hrtf\n", directory.c_str(), seed.first.c_str());
      return 1;
    }
  }
  return 0;
}
