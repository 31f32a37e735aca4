/*
 * Builds complete version 4 HRTF images in memory from synthetic filters, so its callers need no
 * measured data. RenderableSet adds the tags container by container, takes every filter's samples
 * from Filters and returns the finished bytes. The filters depend only on channel count, length
 * and seed, so a variant has the same content on each call.
 */
#include "fuzz_sets.h"

#include <cmath>

#include "hrtf_image_builder.h"

namespace fuzz {
namespace {

// A decaying oscillation, different per channel, so that no filter is trivially zero.
std::vector<float> Filters(uint32_t channels, uint32_t taps, float seed) {
  std::vector<float> filters(static_cast<size_t>(channels) * taps);
  for (uint32_t c = 0; c < channels; ++c) {
    for (uint32_t t = 0; t < taps; ++t) {
      // Channels lie one after another, each taps long: with 32 taps, channel 2 starts at index 64
      // and is scaled by 1/3.
      filters[c * taps + t] =
          std::exp(-0.2f * t) * std::cos(seed + 0.7f * c + 0.3f * t) / static_cast<float>(c + 1);
    }
  }
  return filters;
}

}  // namespace

std::vector<uint8_t> RenderableSet(int variant) {
  hrtfwriter::HrtfImageBuilder builder{4};
  builder.AddChecksum();
  builder.AddGlobalHoaFilterInfo();
  builder.AddGlobalBinauralDirectSpeakerInfo();
  const float pi = 3.14159265f;
  const float azimuths[] = {0.0f, pi / 2, pi, -pi / 2};
  if (variant == 0) {
    const float rates[] = {44100.0f, 48000.0f, 96000.0f};
    // The second argument counts the tags added to this container: 1 distance, then 3 orders and 4
    // speakers at each of 3 rates, 22 in all. Change it together with the loops.
    builder.AddContainer(1, 1 + 3 * (3 + 4));
    builder.AddDistance(1, 1.5f);
    for (float rate : rates) {
      for (uint32_t order = 1; order <= 3; ++order) {
        const uint32_t channels = (order + 1) * (order + 1);
        builder.AddHoaFilter(1, order, rate, 32, Filters(channels, 32, rate),
                             Filters(channels, 32, -rate));
      }
      for (float azimuth : azimuths) {
        builder.AddBinauralDirectSpeaker(1, azimuth, 0.1f, rate, Filters(1, 32, azimuth),
                                         Filters(1, 32, -azimuth));
      }
    }
    return builder.Build();
  }
  builder.AddContainer(1, 1 + 2 + 4);
  builder.AddDistance(1, 1.0f);
  for (uint32_t order = 1; order <= 2; ++order) {
    const uint32_t channels = (order + 1) * (order + 1);
    // Only one list of filters is passed here where variant 0 passes two, so both forms are
    // covered.
    builder.AddHoaFilter(1, order, 48000.0f, 200, Filters(channels, 200, 1.0f), {});
  }
  for (float azimuth : azimuths) {
    builder.AddBinauralDirectSpeaker(1, azimuth, -0.2f, 48000.0f, Filters(1, 200, azimuth),
                                     Filters(1, 200, azimuth + 1.0f));
  }
  builder.AddContainer(2, 1 + 2);
  builder.AddDistance(2, 3.0f);
  for (float azimuth : {0.3f, -2.0f}) {
    builder.AddBinauralDirectSpeaker(2, azimuth, 0.0f, 48000.0f, Filters(1, 100, azimuth),
                                     Filters(1, 100, -azimuth));
  }
  return builder.Build();
}

}  // namespace fuzz
