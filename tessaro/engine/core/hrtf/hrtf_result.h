// Result codes of the HRTF set reader and the tag identifiers of the .hrtf format.
#ifndef TESSARO_ENGINE_HRTF_HRTF_RESULT_H
#define TESSARO_ENGINE_HRTF_HRTF_RESULT_H

#include <cstdint>

namespace tessaro::hrtf {

// 0 is success, 1 is out of memory, every other value names the first fault found in an image.
// Callers treat any non-zero code as "the set is unusable".
enum HRTF_RESULT : int {
  HRTF_RESULT_OK = 0,
  HRTF_RESULT_OUT_OF_MEMORY = 1,
  HRTF_RESULT_TRUNCATED = 6,
  HRTF_RESULT_BAD_SIGNATURE = 7,
  HRTF_RESULT_RESERVED_HEADER_WORD = 8,
  HRTF_RESULT_BAD_VERSION = 10,
  HRTF_RESULT_BAD_FILE_CHECKSUM = 11,
  HRTF_RESULT_FILE_TOO_SMALL = 12,
  HRTF_RESULT_LENGTH_MISMATCH = 13,
  HRTF_RESULT_SIZE_NOT_MULTIPLE_OF_8 = 14,
  HRTF_RESULT_OFFSET_BEFORE_DATA = 15,
  HRTF_RESULT_BEYOND_FILE_SIZE = 16,
  HRTF_RESULT_OFFSET_NOT_ALIGNED = 17,
  HRTF_RESULT_NON_ZERO_AFTER_END_MARKER = 18,
  HRTF_RESULT_FILL_NOT_MULTIPLE_OF_4 = 19,
  HRTF_RESULT_END_MARKER = 20,  // Internal: ends the tag loop, never returned by Load.
  HRTF_RESULT_TAG_TOO_SMALL = 21,
  HRTF_RESULT_BAD_TAG_ID = 22,
  HRTF_RESULT_NOT_IN_CONTAINER = 23,
  HRTF_RESULT_TAG_SIZE_MISMATCH = 24,
  HRTF_RESULT_CHECKSUM_TAG_NOT_FIRST = 25,
  HRTF_RESULT_CHECKSUM_RESERVED = 26,
  HRTF_RESULT_CONTAINER_ID_ZERO = 27,
  HRTF_RESULT_CONTAINER_ID_REUSED = 28,
  HRTF_RESULT_NESTED_SPAN_TOO_LONG = 29,
  HRTF_RESULT_METADATA_OVERRUN = 30,
  HRTF_RESULT_METADATA_CLOSING_WORD = 31,
  HRTF_RESULT_BAD_FORMAT = 32,
  HRTF_RESULT_BAD_NORMALIZED_ENERGY = 33,
  HRTF_RESULT_OUTSIDE_CONTAINER = 34,
  HRTF_RESULT_BAD_ORDER = 35,  // Order 0, or above the engine's highest order 12.
  HRTF_RESULT_BAD_SAMPLING_RATE = 36,
  HRTF_RESULT_BAD_LEGACY_LENGTH = 37,
  HRTF_RESULT_NON_ZERO_BLOCK_FILL = 38,
  HRTF_RESULT_BINAURAL_RESERVED = 39,
  HRTF_RESULT_BAD_AZIMUTH = 40,
  HRTF_RESULT_BAD_ELEVATION = 41,
  HRTF_RESULT_NO_HOA_BLOCK = 44,
  HRTF_RESULT_BAD_DISTANCE = 45,
  HRTF_RESULT_SECOND_DISTANCE = 46,
  HRTF_RESULT_DISTANCE_RESERVED = 47,
  HRTF_RESULT_FILTER_TOO_LONG = 48,    // Above kMaxFilterLength taps.
  HRTF_RESULT_BAD_FILTER_SAMPLE = 49,  // NaN, infinite or above kMaxFilterSample.
};

enum TAG_ID : uint32_t {
  TAG_ID_CHECKSUM = 1,
  TAG_ID_CONTAINER = 2,
  TAG_ID_METADATA = 3,
  TAG_ID_GLOBAL_HOA_FILTER_INFO = 4,
  TAG_ID_HOA_FILTER = 5,
  TAG_ID_GLOBAL_BINAURAL_DIRECT_SPEAKER_INFO = 6,
  TAG_ID_BINAURAL_DIRECT_SPEAKER = 7,
  TAG_ID_DISTANCE = 8,
};

constexpr int kTagIdCount = 8;

// The highest ambisonic order the engine renders; HOA filter tags above it are refused.
constexpr uint32_t kMaxHoaOrder = 12;

// The longest filter (HOA channel or binaural-direct ear) a set may hold: 85 ms at 48 kHz, many
// times a head-related response. The renderer's FFT is sized for the longest filter in use, so a
// longer one would make every block of every source pay for it.
constexpr uint32_t kMaxFilterLength = 4096;
// The largest magnitude of a filter sample: a gain of 120 dB, far above any head's, and small
// enough that no sum of a render can overflow.
constexpr float kMaxFilterSample = 1e6f;

// Container id and order that match any container or order in a search.
constexpr uint32_t kAnyContainer = 0xFFFFFFFFu;
constexpr uint32_t kAnyOrder = 0xFFFFFFFFu;

}  // namespace tessaro::hrtf

#endif
