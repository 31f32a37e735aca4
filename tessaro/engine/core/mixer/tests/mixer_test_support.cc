/*
 * Builds or loads the HRTF sets that the mixer tests run on, with small index and buffer helpers
 * beside them. A synthetic set is described to an image builder, turned into bytes and then parsed
 * by the same LoadedSet::Load that a set read from disk goes through. Both factories return null
 * when loading fails, so a test has to check the pointer first.
 */
#include "mixer_test_support.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "ambisonics/ambisonic_tables.h"
#include "ambisonics/sh_rotation.h"
#include "hrtf_image_builder.h"

namespace tessaro::mixer_test {

void InitTables() {
  InitEncode();
  InitIvanicSHRotate();
}

LoadedSet::~LoadedSet() { hrtf::HrtfReadOnlyDescriptor::Destroy(descriptor); }

bool LoadedSet::Load() {
  if (hrtf::HrtfReadOnlyDescriptor::Create(descriptor) != 0) return false;
  return descriptor->Load(image.data(), image.size()) == hrtf::HRTF_RESULT_OK;
}

namespace {

// Channels lie one after another, `taps` values each, so `at` must stay below `taps`. Four scaled
// channels of 16 taps with `at` 1 set indices 1, 17, 33 and 49 to 1, 1/2, 1/3 and 1/4.
std::vector<float> Impulses(int channels, int taps, int at, bool scaled) {
  std::vector<float> filters(static_cast<size_t>(channels) * taps, 0.0f);
  for (int c = 0; c < channels; ++c) {
    filters[static_cast<size_t>(c) * taps + at] = scaled ? 1.0f / (c + 1) : 1.0f;
  }
  return filters;
}

}  // namespace

std::unique_ptr<LoadedSet> MakeSyntheticSet(const SyntheticSetOptions& options) {
  hrtfwriter::HrtfImageBuilder builder{4};
  builder.AddChecksum();
  builder.AddGlobalHoaFilterInfo();
  if (options.speakers) builder.AddGlobalBinauralDirectSpeakerInfo();
  const uint32_t hoaTags =
      static_cast<uint32_t>(options.hoaOrders.size() * options.hoaRates.size());
  const uint32_t speakerTags =
      options.speakers ? static_cast<uint32_t>(4 * options.speakerRates.size()) : 0;
  // The count is passed before the entries are added, so the loops below and the two sums above
  // must change together. The default options give 1 + 3 + 4 = 8.
  builder.AddContainer(1, 1 + hoaTags + speakerTags);
  builder.AddDistance(1, 1.5f);
  for (float rate : options.hoaRates) {
    for (uint32_t order : options.hoaOrders) {
      const int channels = static_cast<int>((order + 1) * (order + 1));
      builder.AddHoaFilter(1, order, rate, options.hoaTaps,
                           Impulses(channels, options.hoaTaps, 0, true),
                           Impulses(channels, options.hoaTaps, 1, true));
    }
  }
  if (options.speakers) {
    const float pi = 3.14159265f;
    for (size_t r = 0; r < options.speakerRates.size(); ++r) {
      // A list shorter than the rates covers only the first ones. The right ear's impulse at tap 3
      // needs at least four taps.
      const int taps = r < options.speakerTapsPerRate.size() ? options.speakerTapsPerRate[r]
                                                             : options.speakerTaps;
      for (float azimuth : {0.0f, pi / 2, pi, -pi / 2}) {
        builder.AddBinauralDirectSpeaker(1, azimuth, 0.0f, options.speakerRates[r],
                                         Impulses(1, taps, 2, false), Impulses(1, taps, 3, false));
      }
    }
  }
  auto set = std::make_unique<LoadedSet>();
  set->image = builder.Build();
  if (!set->Load()) return nullptr;
  return set;
}

std::unique_ptr<LoadedSet> LoadDefaultSet() {
  std::ifstream file(TESSARO_DEFAULT_HRTF_PATH, std::ios::binary);
  if (!file) return nullptr;
  auto set = std::make_unique<LoadedSet>();
  set->image.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!set->Load()) return nullptr;
  return set;
}

// Needs |m| <= n. Order n starts at n * n and runs from |m| = n down to 0, positive m first: (1,
// 1) is 1, (1, -1) is 2, (1, 0) is 3.
int SidIndex(int n, int m) { return n * n + 2 * (n - std::abs(m)) + (m < 0 ? 1 : 0); }

void FillFrame(Source* source, float value) {
  const int count = source->FrameLength() * source->ChannelCount();
  for (int i = 0; i < count; ++i) source->GetFrameBuffer()[i] = value;
}

}  // namespace tessaro::mixer_test
