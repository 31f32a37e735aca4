// engine_fuzz_seeds <hrtf directory> <interface directory>: writes the fuzzers' seed corpora:
// small valid .hrtf images of every version and tag kind, sets a renderer can use, and call
// programs that bind a renderer and render through each layer.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_sets.h"
#include "hrtf_image_builder.h"

namespace {

using hrtfwriter::HrtfImageBuilder;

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
  b.AddContainer(1, 2 + speakers + (version >= 4 ? 1 : 0));
  if (version >= 4) b.AddDistance(1, 1.0f);
  const uint32_t legacy = version == 1 ? 5 : 0;
  b.AddHoaFilter(1, 1, 48000.0f, 3, Samples(4 * (legacy ? legacy : 3)),
                 version >= 3 ? Samples(12) : std::vector<float>(), legacy);
  b.AddHoaFilter(1, 2, 44100.0f, 2, Samples(9 * 2), {});
  for (int i = 0; i < speakers; ++i) {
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
  HrtfImageBuilder b(4);
  b.AddContainer(1, 4);
  b.AddContainer(2, 2, 1);
  b.AddDistance(2, 1.5f);
  b.AddMetadata(2, {{"nested", "yes"}});
  b.AddGlobalHoaFilterInfo();
  return b.Build();
}

// Programs in the interface fuzzer's encoding: after the context's rate and buffer size (table
// indices), each step is a layer byte (below 0x80 the top layer), an operation and its choices.
std::vector<uint8_t> TopLayerProgram(uint8_t rateIndex, uint8_t bufferIndex, uint8_t orderIndex) {
  std::vector<uint8_t> program = {rateIndex, bufferIndex, 0, 2, orderIndex,  // context order
                                  0,         11,          2, 2,              // stereo listener
                                  0,         13,          0,                 // the first set
                                  0,         3,           0, 3,              // two sources
                                  0,         5,           1, 0, 2,          3,
                                  4,  // the second one's position
                                  0,         15,          0, 0, 0,          0};  // a room
  for (int block = 0; block < 4; ++block) {
    const std::vector<uint8_t> cycle = {0, 6, 0, 1, 0, 1, 0,  1, 2, 3, 4,  // noise into a source
                                        0, 6, 1, 1, 0, 2, 11, 5, 6, 7, 8,  // -FLT_MAX in noise
                                        0, 18};                            // process
    program.insert(program.end(), cycle.begin(), cycle.end());
  }
  return program;
}

std::vector<uint8_t> LowLayerProgram() {
  std::vector<uint8_t> program = {7,    6, 0x80, 0, 1, 1, 0, 3, 7, 1, 0xFF, 6, 1,  // binaural mixer
                                  0x80, 2, 1,    0, 1, 2, 3, 4,                    // point source
                                  0x80, 2, 0,    3, 1};  // ambisonic source
  for (int block = 0; block < 4; ++block) {
    const std::vector<uint8_t> cycle = {0x80, 4, 0, 5, 1, 0, 9, 9, 9, 9,  // noise into a source
                                        0x80, 8};                         // mix
    program.insert(program.end(), cycle.begin(), cycle.end());
  }
  return program;
}

bool WriteAll(const std::string& directory,
              const std::vector<std::pair<std::string, std::vector<uint8_t>>>& seeds) {
  for (const auto& seed : seeds) {
    if (!HrtfImageBuilder::WriteFile(directory + "/" + seed.first, seed.second)) {
      std::fprintf(stderr, "cannot write %s/%s\n", directory.c_str(), seed.first.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <hrtf directory> <interface directory>\n", argv[0]);
    return 2;
  }
  const bool written = WriteAll(argv[1], {{"empty.hrtf", HrtfImageBuilder(4).Build()},
                                          {"version1.hrtf", FullSet(1)},
                                          {"version2.hrtf", FullSet(2)},
                                          {"version3.hrtf", FullSet(3)},
                                          {"version4.hrtf", FullSet(4)},
                                          {"nested.hrtf", NestedContainers()},
                                          {"renderable0.hrtf", fuzz::RenderableSet(0)},
                                          {"renderable1.hrtf", fuzz::RenderableSet(1)}}) &&
                       WriteAll(argv[2], {{"top_48000.bin", TopLayerProgram(7, 6, 3)},
                                          {"top_96000_odd.bin", TopLayerProgram(9, 5, 4)},
                                          {"top_44100_1023.bin", TopLayerProgram(6, 10, 7)},
                                          {"low.bin", LowLayerProgram()}});
  return written ? 0 : 1;
}
