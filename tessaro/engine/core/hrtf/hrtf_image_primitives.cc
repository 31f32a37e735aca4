// Bounds-checked little-endian reads from an image. Every check compares by subtraction so that
// no position or size near 2^64 can wrap around.
#include <cmath>
#include <cstring>

#include "hrtf/hrtf_descriptor.h"

namespace tessaro::hrtf {
namespace {

// The first test keeps the subtraction from wrapping, so their order matters. With length 100 and
// position 96, a size of 4 fits and 5 does not.
bool Fits(uint64_t length, uint64_t position, uint64_t size) {
  return position <= length && size <= length - position;
}

// Copies with memcpy because the position need not be aligned for T. A failed read changes neither
// the position nor the value.
template <typename T>
bool LoadValue(const void* image, uint64_t length, uint64_t& position, T& value) {
  if (!Fits(length, position, sizeof(T))) return false;
  std::memcpy(&value, static_cast<const uint8_t*>(image) + position, sizeof(T));
  position += sizeof(T);
  return true;
}

template <typename T>
T ReadAt(const void* base, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(T));
  return value;
}

}  // namespace

bool HrtfReadOnlyDescriptor::LoadUint32(const void* image, uint64_t length, uint64_t& position,
                                        uint32_t& value) {
  return LoadValue(image, length, position, value);
}

bool HrtfReadOnlyDescriptor::LoadUint64(const void* image, uint64_t length, uint64_t& position,
                                        uint64_t& value) {
  return LoadValue(image, length, position, value);
}

bool HrtfReadOnlyDescriptor::LoadFloat(const void* image, uint64_t length, uint64_t& position,
                                       float& value) {
  return LoadValue(image, length, position, value);
}

bool HrtfReadOnlyDescriptor::LoadString(const void* image, uint64_t length, uint64_t& position,
                                        LE_STRING& string) {
  uint32_t size = 0;
  if (!LoadValue(image, length, position, size)) return false;
  string.length = size;
  string.text = reinterpret_cast<const char*>(image) + position;
  position += (static_cast<uint64_t>(size) + 3) / 4 * 4;
  return true;
}

bool HrtfReadOnlyDescriptor::LoadFloatBuffer(const void* /*image*/, uint64_t length,
                                             uint64_t& position, uint64_t count) {
  // Dividing the space left avoids the overflow that `count * sizeof(float)` could suffer: 40
  // bytes left allow 10 floats. The values are stepped over, not read.
  if (position > length || count > (length - position) / sizeof(float)) return false;
  position += count * sizeof(float);
  return true;
}

// `to` is the length of the block from `offset`, and its bytes from `from` up to `to` must be zero
// fill. The limits come from the header fields, so LoadHeader must have accepted the image first:
// it ties the stored file size to the real length.
HRTF_RESULT HrtfReadOnlyDescriptor::CheckDataBlockValidity(const void* image, uint64_t offset,
                                                           uint64_t from, uint64_t to) {
  const uint64_t fileSize = ReadAt<uint64_t>(image, 16);
  const uint64_t dataOffset = ReadAt<uint64_t>(image, 24);
  if (offset < dataOffset) return HRTF_RESULT_OFFSET_BEFORE_DATA;
  if (!Fits(fileSize, offset, to)) return HRTF_RESULT_BEYOND_FILE_SIZE;
  if (!IsSampleAligned(offset)) return HRTF_RESULT_OFFSET_NOT_ALIGNED;
  const uint8_t* block = static_cast<const uint8_t*>(image) + offset;
  for (uint64_t i = from; i < to; ++i) {
    if (block[i] != 0) return HRTF_RESULT_NON_ZERO_BLOCK_FILL;
  }
  return HRTF_RESULT_OK;
}

uint32_t HrtfReadOnlyDescriptor::CalculateChecksum(const void* data, uint64_t from, uint64_t to) {
  // A range shorter than one word returns this all-ones value, so it cannot pass for a fold of
  // zero.
  uint32_t folded = 0xFFFFFFFFu;
  if (to < from + 4) return folded;
  const uint64_t words = (to - from) / 4;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // A plain loop of unaligned loads, which the compiler turns into wide vector XORs.
  for (uint64_t i = 0; i < words; ++i) folded ^= ReadAt<uint32_t>(bytes, i * 4);
  return folded;
}

void HrtfReadOnlyDescriptor::InitString(LE_STRING& string, const char* text) {
  // The text is borrowed, not copied, so it must outlive the string.
  string.text = text;
  string.length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

bool HrtfReadOnlyDescriptor::IsEndiannessConversionRequired(const void* /*image*/) { return false; }

HRTF_RESULT HrtfReadOnlyDescriptor::LoadHeader(const void* image, uint64_t length,
                                               uint64_t& position) {
  // Must come first, because the checks below read at fixed header offsets.
  if (length < HEADER_SIZE) return HRTF_RESULT_TRUNCATED;
  if (std::memcmp(image, SIGNATURE, 4) != 0) return HRTF_RESULT_BAD_SIGNATURE;
  if (ReadAt<uint32_t>(image, 4) != 0) return HRTF_RESULT_RESERVED_HEADER_WORD;
  const uint32_t version = ReadAt<uint32_t>(image, 8);
  if (version < 1 || version > 4) return HRTF_RESULT_BAD_VERSION;
  // The fold starts from all ones, so zero means that the XOR of the file's words is 0xFFFFFFFF.
  // The length is rounded down here because its divisibility by 8 is tested only further down.
  if (CalculateChecksum(image, 0, length / 4 * 4) != 0) return HRTF_RESULT_BAD_FILE_CHECKSUM;
  const uint64_t fileSize = ReadAt<uint64_t>(image, 16);
  if (fileSize < MINIMUM_FILE_SIZE) return HRTF_RESULT_FILE_TOO_SMALL;
  if (fileSize != length) return HRTF_RESULT_LENGTH_MISMATCH;
  if (!IsByteAligned(fileSize)) return HRTF_RESULT_SIZE_NOT_MULTIPLE_OF_8;
  const uint64_t dataOffset = ReadAt<uint64_t>(image, 24);
  if (dataOffset < MINIMUM_FILE_SIZE) return HRTF_RESULT_OFFSET_BEFORE_DATA;
  // An offset equal to the file size passes and means an empty data area.
  if (dataOffset > fileSize) return HRTF_RESULT_BEYOND_FILE_SIZE;
  if (!IsSampleAligned(dataOffset)) return HRTF_RESULT_OFFSET_NOT_ALIGNED;
  position = HEADER_SIZE;
  return HRTF_RESULT_OK;
}

// A tag starts with its 64-bit size, followed by the id at byte 8 and the container id at byte 12.
uint64_t HrtfReadOnlyDescriptor::TagSize(const HRTF_TAG* tag) {
  return ReadAt<uint64_t>(tag->bytes, 0);
}

uint32_t HrtfReadOnlyDescriptor::TagId(const HRTF_TAG* tag) {
  return ReadAt<uint32_t>(tag->bytes, 8);
}

uint32_t HrtfReadOnlyDescriptor::TagContainerId(const HRTF_TAG* tag) {
  return ReadAt<uint32_t>(tag->bytes, 12);
}

float absf(float value) { return std::fabs(value); }

// Tries the plain difference and one turn either way, and keeps the smallest: 0.1 and 6.2 differ
// by 6.1, which one turn reduces to about 0.183. One turn is enough while the inputs lie no more
// than three pi apart.
float AbsDiffMod2PI(float a, float b) {
  const float twoPi = 6.2831855f;
  const float d = a - b;
  return std::fmin(std::fabs(d), std::fmin(std::fabs(d + twoPi), std::fabs(d - twoPi)));
}

}  // namespace tessaro::hrtf
