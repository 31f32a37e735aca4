// Byte offsets of the payload fields inside each tag kind, and unaligned reads of them. Private to
// the reader's sources.
#ifndef TESSARO_ENGINE_HRTF_HRTF_TAG_FIELDS_H
#define TESSARO_ENGINE_HRTF_HRTF_TAG_FIELDS_H

#include <cstdint>
#include <cstring>

#include "hrtf/hrtf_records.h"

namespace tessaro::hrtf::tag_fields {

constexpr size_t kPayload = 16;

// Container tag.
constexpr size_t kContainerChildCount = 16;
constexpr size_t kContainerOwnId = 20;
// Checksum tag.
constexpr size_t kChecksumValue = 16;
// Global HOA info and global binaural-direct info tags.
constexpr size_t kGlobalFormat = 16;
constexpr size_t kGlobalEnergy = 20;
// HOA filter tag.
constexpr size_t kHoaOrder = 16;
constexpr size_t kHoaRate = 20;
constexpr size_t kHoaLength = 24;
constexpr size_t kHoaLegacyLength = 28;
constexpr size_t kHoaLeftOffset = 32;
constexpr size_t kHoaRightOffset = 40;
// Binaural-direct speaker tag.
constexpr size_t kSpeakerAzimuth = 16;
constexpr size_t kSpeakerElevation = 20;
constexpr size_t kSpeakerRate = 24;
constexpr size_t kSpeakerLength = 28;
constexpr size_t kSpeakerLeftOffset = 32;
constexpr size_t kSpeakerRightOffset = 40;
// Distance tag.
constexpr size_t kDistanceValue = 16;

template <typename T>
T Read(const HRTF_TAG* tag, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(tag) + offset, sizeof(T));
  return value;
}

inline bool RateMatches(float a, float b) { return a == b || a != a || b != b; }

inline bool ContainerMatches(uint32_t a, uint32_t b) {
  return a == b || a == 0xFFFFFFFFu || b == 0xFFFFFFFFu;
}

}  // namespace tessaro::hrtf::tag_fields

#endif
