/*
 * Serialises tags and sample blocks into one byte image in two stages. The Add methods encode each
 * tag's payload at once, but leave zeros where a block's file offset belongs and remember that
 * position with the samples. Build then fixes the position of every tag and block, copies them
 * into a zero-filled image, patches the offsets and computes the checksums last, because they
 * cover all that was written before. Build leaves the pending tags in place, so more can be added
 * and the image built again. Numbers are stored in the byte order of the machine that runs the
 * code.
 */
#include "hrtf_image_builder.h"

#include <cstdio>
#include <cstring>

namespace hrtfwriter {
namespace {

constexpr uint64_t kHeaderSize = 32;
constexpr uint64_t kTagHeaderSize = 16;

// Multiples stay as they are and other values go up: with 32, 33 gives 64 / 32 * 32 = 64, while 32
// gives 32. The multiple must not be 0.
uint64_t RoundUp(uint64_t value, uint64_t multiple) {
  return (value + multiple - 1) / multiple * multiple;
}

// Copies with memcpy because the end of the vector need not be aligned for T.
template <typename T>
void Put(std::vector<uint8_t>& bytes, T value) {
  const size_t at = bytes.size();
  bytes.resize(at + sizeof(T));
  std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Overwrites in place and never grows the vector, so the caller must make sure that sizeof(T)
// bytes exist at the position.
template <typename T>
void PutAt(std::vector<uint8_t>& bytes, size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// The stored length leaves out the padding, and no terminator is written. In an empty payload,
// "default" takes 4 + 7 = 11 bytes, padded to 12.
void PutString(std::vector<uint8_t>& bytes, const std::string& text) {
  Put<uint32_t>(bytes, static_cast<uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.resize(RoundUp(bytes.size(), 4), 0);
}

// One to three bytes past the last whole word would be left out; Build's sizes are multiples of 8,
// so there every byte counts.
uint32_t XorOfWords(const std::vector<uint8_t>& image) {
  uint32_t folded = 0;
  for (size_t i = 0; i + 4 <= image.size(); i += 4) {
    uint32_t word;
    std::memcpy(&word, image.data() + i, 4);
    folded ^= word;
  }
  return folded;
}

}  // namespace

int HrtfImageBuilder::Append(PendingTag tag) {
  tags_.push_back(std::move(tag));
  return static_cast<int>(tags_.size()) - 1;
}

// Must be the first tag added: Build fills the word in only when it finds this id at position 0.
int HrtfImageBuilder::AddChecksum(uint32_t reserved) {
  PendingTag tag{1, 0, {}, {}};
  Put<uint32_t>(tag.payload, 0);  // Filled in by Build.
  Put<uint32_t>(tag.payload, reserved);
  return Append(std::move(tag));
}

// The child count is stored as given and not compared with the tags that name this container, so
// the caller has to keep the two in step.
int HrtfImageBuilder::AddContainer(uint32_t ownId, uint32_t childCount, uint32_t containerId) {
  PendingTag tag{2, containerId, {}, {}};
  Put<uint32_t>(tag.payload, childCount);
  Put<uint32_t>(tag.payload, ownId);
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddMetadata(uint32_t containerId,
                                  const std::vector<std::pair<std::string, std::string>>& pairs) {
  PendingTag tag{3, containerId, {}, {}};
  for (const auto& pair : pairs) {
    PutString(tag.payload, pair.first);
    PutString(tag.payload, pair.second);
  }
  // Pairs end on a 4-byte boundary; a tag ends on an 8-byte one, closed by a 0 word if needed.
  if (tag.payload.size() % 8 != 0) Put<uint32_t>(tag.payload, 0);
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddGlobalHoaFilterInfo(uint32_t format, float normalizedEnergy) {
  PendingTag tag{4, 0, {}, {}};
  Put<uint32_t>(tag.payload, format);
  Put<float>(tag.payload, normalizedEnergy);
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddHoaFilter(uint32_t containerId, uint32_t order, float rate,
                                   uint32_t length, const std::vector<float>& left,
                                   const std::vector<float>& right, uint32_t legacyLength) {
  PendingTag tag{5, containerId, {}, {}};
  Put<uint32_t>(tag.payload, order);
  Put<float>(tag.payload, rate);
  Put<uint32_t>(tag.payload, length);
  Put<uint32_t>(tag.payload, legacyLength);
  // The position is taken before the placeholder is appended, so it points at the placeholder
  // itself. With an empty bank no block is recorded and the zero remains in the image.
  const size_t leftAt = tag.payload.size();
  Put<uint64_t>(tag.payload, 0);
  if (!left.empty()) tag.blocks.push_back({leftAt, left});
  if (version_ >= 3) {
    const size_t rightAt = tag.payload.size();
    Put<uint64_t>(tag.payload, 0);
    if (!right.empty()) tag.blocks.push_back({rightAt, right});
  }
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddGlobalBinauralDirectSpeakerInfo(uint32_t format, uint32_t reserved) {
  PendingTag tag{6, 0, {}, {}};
  Put<uint32_t>(tag.payload, format);
  Put<uint32_t>(tag.payload, reserved);
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddBinauralDirectSpeaker(uint32_t containerId, float azimuth, float elevation,
                                               float rate, const std::vector<float>& left,
                                               const std::vector<float>& right) {
  PendingTag tag{7, containerId, {}, {}};
  Put<float>(tag.payload, azimuth);
  Put<float>(tag.payload, elevation);
  Put<float>(tag.payload, rate);
  // This one count serves both ears, so right must hold as many samples as left.
  Put<uint32_t>(tag.payload, static_cast<uint32_t>(left.size()));
  // Blocks are recorded even when empty, unlike in AddHoaFilter; an empty one gets a real offset
  // but takes no room.
  tag.blocks.push_back({tag.payload.size(), left});
  Put<uint64_t>(tag.payload, 0);
  tag.blocks.push_back({tag.payload.size(), right});
  Put<uint64_t>(tag.payload, 0);
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddDistance(uint32_t containerId, float metres, uint32_t reserved) {
  PendingTag tag{8, containerId, {}, {}};
  Put<float>(tag.payload, metres);
  Put<uint32_t>(tag.payload, reserved);
  return Append(std::move(tag));
}

int HrtfImageBuilder::AddRawTag(uint32_t id, uint32_t containerId,
                                const std::vector<uint8_t>& payload, bool pad) {
  PendingTag tag{id, containerId, payload, {}};
  // Without padding, a payload that is not a multiple of 8 makes the next tag start off the 8-byte
  // boundary.
  if (pad) tag.payload.resize(RoundUp(tag.payload.size(), 8), 0);
  return Append(std::move(tag));
}

std::vector<uint8_t> HrtfImageBuilder::Build() {
  tagOffsets_.clear();
  blockOffsets_.clear();
  // First pass: positions only. A tag takes its 16-byte header plus its payload, so a checksum tag
  // at 32 puts the next one at 32 + 16 + 8 = 56.
  uint64_t tagEnd = kHeaderSize;
  for (const PendingTag& tag : tags_) {
    tagOffsets_.push_back(tagEnd);
    tagEnd += kTagHeaderSize + tag.payload.size();
  }
  // Room for the end marker behind the last tag.
  dataOffset_ = RoundUp(std::max<uint64_t>(minimumDataOffset_, tagEnd + 8), 32);
  uint64_t end = dataOffset_;
  for (const PendingTag& tag : tags_) {
    for (const BlockReference& block : tag.blocks) {
      blockOffsets_.push_back(end);
      // Each block starts on a 32-byte boundary: 100 floats at 1024 end at 1424, and the next
      // block starts at 1440.
      end = RoundUp(end + block.samples.size() * sizeof(float), 32);
    }
  }
  const uint64_t fileSize = std::max<uint64_t>(RoundUp(end, 8), 1024);

  std::vector<uint8_t> image(fileSize, 0);
  std::memcpy(image.data(), "HRTF", 4);
  PutAt<uint32_t>(image, 4, 0);
  PutAt<uint32_t>(image, 8, version_);
  PutAt<uint64_t>(image, 16, fileSize);
  PutAt<uint64_t>(image, 24, dataOffset_);
  // Counts blocks across all tags, so this loop must visit them in the same order as the layout
  // pass above.
  size_t block = 0;
  for (size_t t = 0; t < tags_.size(); ++t) {
    const PendingTag& tag = tags_[t];
    const uint64_t at = tagOffsets_[t];
    // The stored size includes the tag header, so adding it to a tag's offset gives the next tag.
    PutAt<uint64_t>(image, at, kTagHeaderSize + tag.payload.size());
    PutAt<uint32_t>(image, at + 8, tag.id);
    PutAt<uint32_t>(image, at + 12, tag.containerId);
    std::memcpy(image.data() + at + kTagHeaderSize, tag.payload.data(), tag.payload.size());
    for (const BlockReference& reference : tag.blocks) {
      const uint64_t offset = blockOffsets_[block++];
      // Has to follow the payload copy, which would otherwise put the zero placeholder back.
      PutAt<uint64_t>(image, at + kTagHeaderSize + reference.payloadOffset, offset);
      std::memcpy(image.data() + offset, reference.samples.data(),
                  reference.samples.size() * sizeof(float));
    }
  }
  // The tag-area checksum covers the tags behind the checksum tag, folded like the file's.
  if (!tags_.empty() && tags_[0].id == 1) {
    uint32_t folded = 0xFFFFFFFFu;
    // Starts behind the checksum tag's 16-byte header and 8-byte payload and runs to the data
    // offset, taking in the end marker and the padding. The block offsets lie in this range, so
    // they must be patched before.
    for (uint64_t i = tagOffsets_[0] + 24; i + 4 <= dataOffset_; i += 4) {
      uint32_t word;
      std::memcpy(&word, image.data() + i, 4);
      folded ^= word;
    }
    PutAt<uint32_t>(image, tagOffsets_[0] + kTagHeaderSize, folded);
  }
  // Comes last because the tag-area checksum is itself part of the file's.
  FixFileChecksum(image);
  return image;
}

// Afterwards all words of the image fold to 0xFFFFFFFF: if the others fold to 0x0000000F,
// 0xFFFFFFF0 is stored. The old word is zeroed first so that it does not enter the sum. Images
// under 16 bytes are left alone, and the tag-area checksum is not renewed here.
void HrtfImageBuilder::FixFileChecksum(std::vector<uint8_t>& image) {
  if (image.size() < 16) return;
  PutAt<uint32_t>(image, 12, 0);
  PutAt<uint32_t>(image, 12, 0xFFFFFFFFu ^ XorOfWords(image));
}

bool HrtfImageBuilder::WriteFile(const std::string& path, const std::vector<uint8_t>& image) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
  // The close comes first in the condition, so it happens even after a short write; it also
  // flushes buffered data, so its failure counts as a failed write. A partial file is left on
  // disk.
  return std::fclose(file) == 0 && written;
}

}  // namespace hrtfwriter
