// A tiny but complete HRTF set (order 1, a few taps) whose every tag and block offset is known, so
// that tests can damage one field at a time.
#ifndef TESSARO_ENGINE_HRTF_TESTS_SMALL_SET_FIXTURE_H
#define TESSARO_ENGINE_HRTF_TESTS_SMALL_SET_FIXTURE_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "hrtf_image_builder.h"

namespace tessaro::hrtf_test {

struct SmallSet {
  hrtfwriter::HrtfImageBuilder builder{4};
  std::vector<uint8_t> image;
  // Tag positions.
  int checksum, metadata, hoaInfo, binauralInfo, container, distance, hoaFilter, speakerFront,
      speakerLeft, containerMetadata;
  // Samples written, for round trips.
  std::vector<float> hoaLeft, hoaRight, frontLeft, frontRight, leftLeft, leftRight;

  SmallSet();
  uint64_t Tag(int tag) const { return builder.TagOffset(tag); }

  template <typename T>
  void Patch(uint64_t offset, T value) {
    std::memcpy(image.data() + offset, &value, sizeof(T));
  }
  template <typename T>
  T Peek(uint64_t offset) const {
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
  }
  void FixChecksum() { hrtfwriter::HrtfImageBuilder::FixFileChecksum(image); }
};

// Filters whose samples are distinct, so that a wrong pointer or stride shows.
std::vector<float> Ramp(size_t count, float start);

}  // namespace tessaro::hrtf_test

#endif
