// Builds valid .hrtf images in memory: header, tags in the order they were added, 32-byte aligned
// data blocks and the whole-file checksum word chosen last. Used by the SOFA converter and by tests
// that need small synthetic sets. Not thread-safe; one builder per image.
#ifndef TESSARO_TOOLS_HRTFWRITER_HRTF_IMAGE_BUILDER_H
#define TESSARO_TOOLS_HRTFWRITER_HRTF_IMAGE_BUILDER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hrtfwriter {

class HrtfImageBuilder {
 public:
  explicit HrtfImageBuilder(uint32_t version = 4) : version_(version) {}

  // Every Add returns the tag's position in the tag sequence.
  int AddChecksum(uint32_t reserved = 0);
  int AddContainer(uint32_t ownId, uint32_t childCount, uint32_t containerId = 0);
  int AddMetadata(uint32_t containerId,
                  const std::vector<std::pair<std::string, std::string>>& pairs);
  int AddGlobalHoaFilterInfo(uint32_t format = 0, float normalizedEnergy = 1.0f);
  // `left` and `right` hold (order + 1)^2 channel filters of `stride` floats each (stride = length
  // unless a version 1 legacy length is given); an empty vector writes offset 0 (no block).
  // Images before version 3 have no right-ear offset, so `right` is ignored there.
  int AddHoaFilter(uint32_t containerId, uint32_t order, float rate, uint32_t length,
                   const std::vector<float>& left, const std::vector<float>& right,
                   uint32_t legacyLength = 0);
  int AddGlobalBinauralDirectSpeakerInfo(uint32_t format = 0, uint32_t reserved = 0);
  // Azimuth and elevation in radians, renderer frame; `left` and `right` hold `length` taps.
  int AddBinauralDirectSpeaker(uint32_t containerId, float azimuth, float elevation, float rate,
                               const std::vector<float>& left, const std::vector<float>& right);
  int AddDistance(uint32_t containerId, float metres, uint32_t reserved = 0);
  // Any id and payload, taken as given (size = 16 + payload, padded to 8 when `pad` is set).
  int AddRawTag(uint32_t id, uint32_t containerId, const std::vector<uint8_t>& payload,
                bool pad = true);

  // Smallest data offset to use (the builder never goes below the tag area or 1024).
  void SetMinimumDataOffset(uint64_t offset) { minimumDataOffset_ = offset; }

  // Lays out and returns the image.
  std::vector<uint8_t> Build();

  // Byte offset of a tag's header and of a block (by order of appearance) in the last Build.
  uint64_t TagOffset(int tag) const { return tagOffsets_.at(tag); }
  uint64_t BlockOffset(int block) const { return blockOffsets_.at(block); }
  uint64_t DataOffset() const { return dataOffset_; }

  // Rewrites the checksum word so that the image satisfies the whole-file XOR rule again.
  static void FixFileChecksum(std::vector<uint8_t>& image);
  // Writes the image to a file; false on any I/O failure.
  static bool WriteFile(const std::string& path, const std::vector<uint8_t>& image);

 private:
  struct BlockReference {
    size_t payloadOffset;  // where the u64 offset goes inside the payload
    std::vector<float> samples;
  };
  struct PendingTag {
    uint32_t id;
    uint32_t containerId;
    std::vector<uint8_t> payload;
    std::vector<BlockReference> blocks;
  };

  int Append(PendingTag tag);

  uint32_t version_;
  uint64_t minimumDataOffset_ = 1024;
  std::vector<PendingTag> tags_;
  std::vector<uint64_t> tagOffsets_;
  std::vector<uint64_t> blockOffsets_;
  uint64_t dataOffset_ = 0;
};

}  // namespace hrtfwriter

#endif
