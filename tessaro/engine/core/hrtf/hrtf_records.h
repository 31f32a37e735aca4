// Plain records shared by the HRTF set reader, its callers and the direction index. Every pointer
// in them points into the caller's .hrtf image (or into a table the owner allocated) and is never
// freed through the record.
#ifndef TESSARO_ENGINE_HRTF_HRTF_RECORDS_H
#define TESSARO_ENGINE_HRTF_HRTF_RECORDS_H

#include <cstdint>

namespace tessaro::hrtf {

// The 16-byte header every tag of an image starts with: u64 size (header included), u32 id,
// u32 container id, little-endian. Images need not be 8-byte aligned, so read the fields through
// HrtfReadOnlyDescriptor::TagSize / TagId / TagContainerId rather than by dereferencing.
struct HRTF_TAG {
  unsigned char bytes[16];
};

// A length-prefixed string inside an image; not zero-terminated.
struct LE_STRING {
  uint32_t length;
  const char* text;
};

// Search records: zero one before the first call, then pass it back unchanged to continue.
struct HOA_FILTER_SEARCH {
  uint32_t containerId;
  uint32_t order;
  float samplingRate;  // Hz
  uint32_t length;     // taps per channel filter
  const float* left;   // (order + 1)^2 channel filters, SID order, N3D; null without a block
  const float* right;
  int nextTagIndex;
};

struct BINAURAL_DIRECT_SPEAKER_SEARCH {
  uint32_t containerId;
  float azimuth;       // radians, renderer frame, in (-pi, pi]
  float elevation;     // radians
  float samplingRate;  // Hz
  uint32_t length;     // taps of each ear's response
  const float* left;
  const float* right;
  int nextTagIndex;
};

struct CONTAINER_SEARCH {
  uint32_t containerId;
  int nextTagIndex;
};

struct METADATA_SEARCH {
  uint32_t containerId;
  const char* key;
  uint32_t keyLength;
  const char* value;
  uint32_t valueLength;
  int nextEntryIndex;
};

// One cell of a direction grid: the tag-list positions of the speakers that fall into it.
struct SPEAKER_CELL {
  int count;
  int32_t* members;  // room for count entries, or for one when count is 0
};

// A direction grid over the speakers of one (container, rate) pair.
struct BINAURAL_DIRECT_LOOKUP_TABLE {
  uint32_t containerId;
  float samplingRate;
  int speakerCount;
  float azimuthMinimum;  // radians; NaN until the first speaker is counted
  float azimuthMaximum;
  float elevationMinimum;
  float elevationMaximum;
  float azimuthWidth;  // radians per cell
  float elevationWidth;
  int azimuthCells;
  int elevationCells;
  SPEAKER_CELL* cells;  // azimuthCells x elevationCells, cell (i, j) at i + azimuthCells * j
};

}  // namespace tessaro::hrtf

#endif
