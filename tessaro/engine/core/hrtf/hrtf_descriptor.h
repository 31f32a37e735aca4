// hrtf::HrtfReadOnlyDescriptor validates a .hrtf image held by its caller and answers look-ups
// over it without copying anything.
//
// Ownership: the image belongs to the caller and must stay alive and unchanged while the
// descriptor is loaded; every pointer a look-up returns points into it. The descriptor owns only
// its index tables (allocated with hx_malloc).
//
// Threads: Load, Reset and Destroy must not overlap any other call on the same descriptor. A
// loaded descriptor is read-only and may be read by several threads at once.
//
// Errors: Load returns an HRTF_RESULT; any non-zero code leaves the descriptor empty.
//
// Conventions: sampling rates in Hz, angles in radians in the renderer's frame (x ahead, y left,
// z up; azimuth = atan2(y, x) in (-pi, pi], elevation = asin(z / d)), distances in metres, filter
// lengths in samples. HOA filter blocks hold (order + 1)^2 channel filters in SID order with N3D
// normalisation, channel c starting c * stride floats into the block. Container id 0xFFFFFFFF and
// order 0xFFFFFFFF match anything, and so does a NaN rate (ALL_SAMPLING_RATES).
#ifndef TESSARO_ENGINE_HRTF_HRTF_DESCRIPTOR_H
#define TESSARO_ENGINE_HRTF_HRTF_DESCRIPTOR_H

#include <cstdint>
#include <limits>

#include "hrtf/hrtf_records.h"
#include "hrtf/hrtf_result.h"
#include "hrtf/hrtf_tag_handler.h"
#include "hrtf/hrtf_u32_set.h"

namespace tessaro::hrtf {

class HrtfReadOnlyDescriptor {
 public:
  static constexpr char SIGNATURE[5] = "HRTF";
  static constexpr float ALL_SAMPLING_RATES = std::numeric_limits<float>::quiet_NaN();
  static constexpr uint32_t HEADER_SIZE = 32;
  static constexpr uint32_t TAG_HEADER_SIZE = 16;
  static constexpr uint64_t MINIMUM_FILE_SIZE = 1024;

  struct MetadataEntry {
    uint32_t containerId;
    uint32_t keyLength;
    const char* key;
    uint32_t valueLength;
    const char* value;
  };

  struct ContainerEntry {
    uint32_t containerId;
    float distance;  // metres; NaN until a distance tag sets it
  };

  // Returns 0 (the descriptor is empty) or 1 when memory runs out (descriptor null).
  static int Create(HrtfReadOnlyDescriptor*& descriptor);
  // Resets, deletes and nulls the pointer; a null pointer does nothing. The image is not freed.
  static void Destroy(HrtfReadOnlyDescriptor*& descriptor);

  HrtfReadOnlyDescriptor();
  virtual ~HrtfReadOnlyDescriptor();
  HrtfReadOnlyDescriptor(const HrtfReadOnlyDescriptor&) = delete;
  HrtfReadOnlyDescriptor& operator=(const HrtfReadOnlyDescriptor&) = delete;

  // Forgets the image and frees every index table; the lookup resolution stays.
  virtual void Reset();

  // Validates and indexes `length` bytes at `image`.
  HRTF_RESULT Load(const void* image, unsigned long length);
  // Takes the length from the image's own file-size field. The caller vouches that the image
  // really is that long; anything read from outside (a file, a host) must use the length form.
  HRTF_RESULT Load(const void* image);

  bool IsLoaded() const { return image_ != nullptr; }
  const uint8_t* Image() const { return image_; }
  uint64_t ImageLength() const { return imageLength_; }

  // Header look-ups; they require a loaded descriptor.
  uint32_t FileVersion() const;
  uint32_t FileChecksum() const;

  uint32_t TagAreaChecksum() const;
  uint32_t GlobalHoaFormat() const;
  float GlobalHoaNormalizedEnergy() const;
  uint32_t GlobalBinauralDirectFormat() const;
  bool HasTagId(uint32_t id) const;
  bool ContainerHasTagId(uint32_t container, uint32_t id) const;
  bool HasGlobalMetadata() const;

  bool FindContainer(CONTAINER_SEARCH& search) const;
  bool FindMetadata(METADATA_SEARCH& search) const;
  bool FindHoaFilter(HOA_FILTER_SEARCH& search) const;
  // The first HOA filter tag that matches; a request for any container keeps to the container of
  // the first HOA filter tag examined.
  const HRTF_TAG* FindHoaFilter(uint32_t container, uint32_t order, float rate) const;
  uint32_t GetContainerMaxHoaOrder(uint32_t container) const;
  float GetContainerMaxHoaSamplingRate(uint32_t container) const;
  bool FindBinauralDirectSpeaker(BINAURAL_DIRECT_SPEAKER_SEARCH& search) const;
  int GetBinauralDirectSpeakerCount(uint32_t container, float rate) const;
  float GetDistance(uint32_t container) const;
  // Containers whose distances bracket `distance` and the blend weight between them (0 at lower,
  // 1 at upper). Without distance tags both are 0xFFFFFFFF and the weight 0.
  void FindBestContainerByDistance(float distance, uint32_t& lower, uint32_t& upper,
                                   float& weight) const;

  // Fields of an HOA filter tag: container, order, rate, length and block pointers.
  void DescribeHoaFilter(const HRTF_TAG* tag, HOA_FILTER_SEARCH& filter) const;
  // Floats between the starts of two channel filters: the legacy length in version 1 files when
  // it is not 0, else the length.
  uint32_t HoaFilterChannelStride(const HRTF_TAG* tag) const;

  // Entry `index` (tag id - 1, 0 to 7) of the process-wide handler table.
  virtual const HrtfReadOnlyTagHandler& HandlerTable(int index) const;
  // Before version 3 only the left block exists; from version 3 a zero offset gives null.
  virtual void GetHoaFilterPointer(const HRTF_TAG* tag, const float*& left,
                                   const float*& right) const;
  virtual void GetBinauralDirectSpeakerPointers(int tagIndex, const float*& left,
                                                const float*& right, uint32_t& length) const;
  virtual void GetBinauralDirectSpeakerPointers(const HRTF_TAG* tag, const float*& left,
                                                const float*& right) const;
  int TagCount() const { return tagCount_; }
  const HRTF_TAG* Tag(int index) const { return tags_[index]; }
  uint32_t HighestHoaOrder() const { return highestOrder_; }
  int SpeakerCount() const { return speakerCount_; }
  uint32_t LongestSpeakerLength() const { return longestSpeakerLength_; }
  int MetadataCount() const { return metadataCount_; }
  int ContainerCount() const { return containerCount_; }
  const ContainerEntry& Container(int index) const { return containers_[index]; }

  // Direction-grid support for HrtfDescriptorIndexer; all read-only.
  // Distinct container ids and rates of the speaker tags in order of first appearance, in
  // hx_malloc arrays the caller frees (null when there are none). Returns 0 or 1 (out of memory).
  int CountBinauralDirectContainersAndSamplingRates(uint32_t*& containers, int& containerCount,
                                                    float*& rates, int& rateCount) const;
  // Fills caller arrays of the given capacities; the flags report an overflow of either.
  void CountBinauralDirectContainersAndSamplingRates(uint32_t* containers, int containerCapacity,
                                                     int& containerCount, float* rates,
                                                     int rateCapacity, int& rateCount,
                                                     bool& containersOverflow,
                                                     bool& ratesOverflow) const;
  void CountLookupTableSpeakers(BINAURAL_DIRECT_LOOKUP_TABLE* tables, int count) const;
  void CountSpeakersInCell(const BINAURAL_DIRECT_LOOKUP_TABLE& table, SPEAKER_CELL* cells,
                           int& minimum, int& maximum) const;
  void AssignSpeakersToCells(const BINAURAL_DIRECT_LOOKUP_TABLE& table, SPEAKER_CELL* cells,
                             int* fillCounters, int count) const;
  void UpdateSpeakerDistances(uint32_t container, float rate, int& best, float& bestMeasure,
                              float azimuth, float elevation) const;
  void UpdateSpeakerDistance(int tagIndex, int& best, float& bestMeasure, float azimuth,
                             float elevation) const;
  void UpdateSpeakerDistance(const HRTF_TAG* tag, int tagIndex, int& best, float& bestMeasure,
                             float azimuth, float elevation) const;
  // Cell of a direction within a grid; -1 for a non-finite direction.
  static int CellIndex(const BINAURAL_DIRECT_LOOKUP_TABLE& table, float azimuth, float elevation);
  static int CellIndex(int azimuthCells, int64_t azimuthIndex, int elevationCells,
                       int64_t elevationIndex);
  // Positive finite resolutions only; others keep the current value.
  void SetBinauralDirectLookupTableResolution(float radians);
  float LookupResolution() const { return lookupResolution_; }
  // True when a speaker tag matches the table's container and rate (wildcards on both sides).
  bool SpeakerMatches(const HRTF_TAG* tag, uint32_t container, float rate) const;
  // Direction of a speaker tag.
  static void SpeakerDirection(const HRTF_TAG* tag, float& azimuth, float& elevation);

  // Tag header fields.
  static uint64_t TagSize(const HRTF_TAG* tag);
  static uint32_t TagId(const HRTF_TAG* tag);
  static uint32_t TagContainerId(const HRTF_TAG* tag);

  // Reading primitives: false, with nothing read, when the value would pass `length`.
  static bool LoadUint32(const void* image, uint64_t length, uint64_t& position, uint32_t& value);
  static bool LoadUint64(const void* image, uint64_t length, uint64_t& position, uint64_t& value);
  static bool LoadFloat(const void* image, uint64_t length, uint64_t& position, float& value);
  // Points the string at the bytes behind its length word and advances past them, padded to 4.
  // False when the length word would pass `length`; the caller bounds the bytes.
  static bool LoadString(const void* image, uint64_t length, uint64_t& position, LE_STRING& string);
  static bool LoadFloatBuffer(const void* image, uint64_t length, uint64_t& position,
                              uint64_t count);
  // Checks a data block at `offset` whose samples end at `from` bytes, padded to `to` bytes.
  static HRTF_RESULT CheckDataBlockValidity(const void* image, uint64_t offset, uint64_t from,
                                            uint64_t to);
  // 0xFFFFFFFF XOR-folded with the words of data[from, to).
  static uint32_t CalculateChecksum(const void* data, uint64_t from, uint64_t to);
  static bool IsByteAligned(uint64_t value) { return value % 8 == 0; }
  static bool IsSampleAligned(uint64_t value) { return value % 32 == 0; }
  static uint64_t AlignedByte(uint64_t value) { return (value + 7) / 8 * 8; }
  static uint64_t AlignedSample(uint64_t value) { return (value + 31) / 32 * 32; }
  static uint64_t SampleCountToAlignedSize(uint64_t count) { return AlignedSample(count * 4); }
  static void InitString(LE_STRING& string, const char* text);
  static bool IsEndiannessConversionRequired(const void* image);
  static HRTF_RESULT LoadHeader(const void* image, uint64_t length, uint64_t& position);

 private:
  static HrtfReadOnlyTagHandler m_HandlerTable[kTagIdCount];
  static void FillHandlerTable();

  HRTF_RESULT LoadImage(const uint8_t* image, uint64_t length);
  HRTF_RESULT CountTags(const uint8_t* image, uint64_t length);
  HRTF_RESULT CountTag(const uint8_t* image, uint64_t length, uint64_t& position);
  HRTF_RESULT LoadTags(const uint8_t* image, uint64_t length, uint64_t& position);
  HRTF_RESULT LoadTag(const uint8_t* image, uint64_t length, uint64_t& position);
  HRTF_RESULT CheckFill(const uint8_t* image, uint64_t length, uint64_t position) const;
  bool IsContainerIdValid(uint32_t containerId, int tagIndex) const;
  HRTF_RESULT AddTagReference(const HRTF_TAG* tag);
  HRTF_RESULT InsertTagReference(const HRTF_TAG* tag, int index);
  HRTF_RESULT AddContainerId(uint32_t containerId);
  HRTF_RESULT AddMetadata(uint32_t containerId, const LE_STRING& key, const LE_STRING& value);
  HRTF_RESULT PushOpenContainer(int tagIndex);
  void FreeLoadState();
  ContainerEntry* FindContainerEntry(uint32_t containerId) const;
  int FindContainerTag(uint32_t containerId) const;
  const HRTF_TAG* FirstTagWithId(uint32_t id) const;
  HRTF_RESULT AllocateInternalTables();
  HRTF_RESULT AllocateHoaFilters();
  void FreeHoaFilters();
  void FreeInternalTables();
  uint64_t DataOffset() const;

  // Counting readers.
  HRTF_RESULT SkipTag(const uint8_t* image, uint64_t length, uint64_t& position,
                      const HRTF_TAG* tag);
  HRTF_RESULT GetHighestOrder(const uint8_t* image, uint64_t length, uint64_t& position,
                              const HRTF_TAG* tag);
  HRTF_RESULT CountSpeakers(const uint8_t* image, uint64_t length, uint64_t& position,
                            const HRTF_TAG* tag);
  // Parsing readers.
  HRTF_RESULT ParseChecksum(const uint8_t* image, uint64_t length, uint64_t& position,
                            const HRTF_TAG* tag, int tagIndex);
  HRTF_RESULT ParseTagContainer(const uint8_t* image, uint64_t length, uint64_t& position,
                                const HRTF_TAG* tag, int tagIndex);
  HRTF_RESULT ParseMetadata(const uint8_t* image, uint64_t length, uint64_t& position,
                            const HRTF_TAG* tag, int tagIndex);
  HRTF_RESULT ParseGlobalHoaFilterInfo(const uint8_t* image, uint64_t length, uint64_t& position,
                                       const HRTF_TAG* tag, int tagIndex);
  HRTF_RESULT ParseHoaFilter(const uint8_t* image, uint64_t length, uint64_t& position,
                             const HRTF_TAG* tag, int tagIndex);
  HRTF_RESULT ParseGlobalBinauralDirectSpeakerInfo(const uint8_t* image, uint64_t length,
                                                   uint64_t& position, const HRTF_TAG* tag,
                                                   int tagIndex);
  HRTF_RESULT ParseBinauralDirectSpeaker(const uint8_t* image, uint64_t length, uint64_t& position,
                                         const HRTF_TAG* tag, int tagIndex);
  HRTF_RESULT ParseDistance(const uint8_t* image, uint64_t length, uint64_t& position,
                            const HRTF_TAG* tag, int tagIndex);

  const uint8_t* image_;
  uint64_t imageLength_;
  MetadataEntry* metadata_;
  int metadataCount_;
  int metadataCapacity_;
  const HRTF_TAG** tags_;
  int tagCount_;
  int tagCapacity_;
  uint32_t highestOrder_;
  int speakerCount_;
  uint32_t longestSpeakerLength_;
  float lookupResolution_;
  const float** hoaLeft_;
  const float** hoaRight_;
  ContainerEntry* containers_;
  int containerCount_;
  int containerCapacity_;
  // Load-time state that keeps every check linear in the number of tags: the position of the
  // last container tag so far (or -1), the own ids of the container tags so far, and the stack of
  // container tags whose spans may still enclose the next tag, innermost on top.
  int lastContainerTag_;
  U32Set containerOwnIds_;
  int* openContainers_;
  int openContainerCount_;
  int openContainerCapacity_;
};

// Absolute value.
float absf(float value);
// Angular distance in radians: min(|a - b|, |a - b + 2pi|, |a - b - 2pi|).
float AbsDiffMod2PI(float a, float b);

}  // namespace tessaro::hrtf

#endif
