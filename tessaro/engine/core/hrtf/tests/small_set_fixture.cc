/*
 * Fills the sample arrays, adds every tag to the builder in a fixed order while keeping the
 * returned positions, and builds the image last, once all tags are known.
 */
#include "small_set_fixture.h"

namespace tessaro::hrtf_test {

std::vector<float> Ramp(size_t count, float start) {
  std::vector<float> values(count);
  for (size_t i = 0; i < count; ++i) values[i] = start + static_cast<float>(i);
  return values;
}

SmallSet::SmallSet() {
  constexpr uint32_t kTaps = 6;
  // Each array gets its own value range (left 100 to 123, right 200 to 223, speakers from 1, 11,
  // 21 and 31), so a swapped ear or speaker cannot compare equal.
  hoaLeft = Ramp(4 * kTaps, 100);
  hoaRight = Ramp(4 * kTaps, 200);
  frontLeft = Ramp(3, 1);  // 12 bytes: leaves 4 fill bytes before the next 8-byte boundary
  frontRight = Ramp(3, 11);
  leftLeft = Ramp(5, 21);
  leftRight = Ramp(5, 31);
  // The order of these calls is the load order the metadata test expects.
  checksum = builder.AddChecksum();
  metadata = builder.AddMetadata(0, {{"name", "small"}, {"origin", "synthetic"}});
  hoaInfo = builder.AddGlobalHoaFilterInfo();
  binauralInfo = builder.AddGlobalBinauralDirectSpeakerInfo();
  container = builder.AddContainer(1, 5);
  distance = builder.AddDistance(1, 1.5f);
  hoaFilter = builder.AddHoaFilter(1, 1, 48000.0f, kTaps, hoaLeft, hoaRight);
  speakerFront = builder.AddBinauralDirectSpeaker(1, 0.0f, 0.0f, 48000.0f, frontLeft, frontRight);
  speakerLeft =
      builder.AddBinauralDirectSpeaker(1, 1.5707964f, 0.25f, 48000.0f, leftLeft, leftRight);
  // 20 bytes of pairs: the tag closes with a 0 word.
  containerMetadata = builder.AddMetadata(1, {{"layer", "1"}});
  image = builder.Build();
}

}  // namespace tessaro::hrtf_test
