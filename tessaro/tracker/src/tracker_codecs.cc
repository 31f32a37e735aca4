/*
 * Converts characteristic payloads to and from HXTrackerValue. The decoders check the length
 * before they write anything, so a false result leaves value and buffer as they were. Text and
 * address results are copied into the characteristic's own buffer, which is resized on each
 * decode, so the pointer in value lasts only until the next one; battery, orientation and
 * calibration results sit in value itself. The encoder works the other way and hands its caller a
 * new block.
 */
#include <algorithm>

#include "hx_memory.h"
#include "hx_string.h"
#include "hx_tracker_value.h"

namespace {

constexpr uint64_t kFirmwareTextOffset = 9;
constexpr uint64_t kFirmwareTextCapacity = 9;
constexpr uint64_t kAddressLength = 6;
constexpr uint64_t kOrientationLength = 16;
constexpr uint64_t kCalibrationLength = 3;

// The tracker reports calibration status in messages whose first byte is 1 or 2; other first
// bytes are reports this library does not use.
bool IsCalibrationStatus(uint8_t kind) { return kind == 1 || kind == 2; }

int32_t ReadBigEndianInt32(const uint8_t* bytes) {
  // Each byte is widened to unsigned 32 bits before the shift, because a top byte of 0x80 or more
  // would not fit a signed int once shifted by 24.
  const uint32_t word = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                        (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
  return static_cast<int32_t>(word);
}

// 30 fraction bits: one unit in the last place is 2^-30.
float FixedPointToFloat(int32_t fixed) { return static_cast<float>(fixed) * 0x1p-30f; }

char* ResizeOwnedBuffer(void** buffer, uint64_t size) {
  *buffer = hx_realloc(*buffer, size);
  return static_cast<char*>(*buffer);
}

}  // namespace

bool hx_tracker_unmarshal_manufacturer(HXTrackerValue* value, void** buffer, const uint8_t* data,
                                       uint64_t length) {
  if (length < 1) return false;
  char* text = ResizeOwnedBuffer(buffer, length);
  hx_strcpy(text, reinterpret_cast<const char*>(data), length);
  value->text = text;
  return true;
}

bool hx_tracker_unmarshal_firmware(HXTrackerValue* value, void** buffer, const uint8_t* data,
                                   uint64_t length) {
  if (length <= kFirmwareTextOffset) return false;
  // hx_strcpy reads at most size - 1 source bytes, so bound it by the bytes actually present.
  const uint64_t present = length - kFirmwareTextOffset;
  // A 12-byte value has 3 text bytes, so copy_size is 4: three characters and the terminator. From
  // 17 bytes up the capacity of 9 applies and at most 8 characters are kept.
  const uint64_t copy_size = std::min(kFirmwareTextCapacity, present + 1);
  char* text = ResizeOwnedBuffer(buffer, kFirmwareTextCapacity);
  hx_strcpy(text, reinterpret_cast<const char*>(data + kFirmwareTextOffset), copy_size);
  value->text = text;
  return true;
}

bool hx_tracker_unmarshal_address(HXTrackerValue* value, void** buffer, const uint8_t* data,
                                  uint64_t length) {
  if (length < kAddressLength) return false;
  char* address = ResizeOwnedBuffer(buffer, kAddressLength);
  hx_memcpy(address, data, kAddressLength);
  value->address = reinterpret_cast<const uint8_t*>(address);
  return true;
}

bool hx_tracker_unmarshal_battery_level(HXTrackerValue* value, void** /*buffer*/,
                                        const uint8_t* data, uint64_t length) {
  if (length < 1) return false;
  value->byte = data[0];
  return true;
}

bool hx_tracker_unmarshal_orientation(HXTrackerValue* value, void** /*buffer*/, const uint8_t* data,
                                      uint64_t length) {
  if (length < kOrientationLength) return false;
  // The wire order is w, x, y, z, while value keeps x, y, z, w. Bytes 40 00 00 00 are 2^30 and
  // become 1.0, so the identity rotation is those four followed by twelve zero bytes.
  const float w = FixedPointToFloat(ReadBigEndianInt32(data));
  const float x = FixedPointToFloat(ReadBigEndianInt32(data + 4));
  const float y = FixedPointToFloat(ReadBigEndianInt32(data + 8));
  const float z = FixedPointToFloat(ReadBigEndianInt32(data + 12));
  value->quaternion[0] = x;
  value->quaternion[1] = y;
  value->quaternion[2] = z;
  value->quaternion[3] = w;
  return true;
}

bool hx_tracker_unmarshal_calibrated(HXTrackerValue* value, void** /*buffer*/, const uint8_t* data,
                                     uint64_t length) {
  if (length < kCalibrationLength || !IsCalibrationStatus(data[0])) return false;
  // 01 00 05 gives 1 and 01 00 00 gives 0; the middle byte is not looked at.
  value->byte = data[2] != 0 ? 1 : 0;
  return true;
}

bool hx_tracker_marshal_control(const HXTrackerValue* value, uint8_t** bytes, uint64_t* length) {
  if (value->text == nullptr) return false;
  // The terminator is sent too, so "abc" becomes 4 bytes. The caller frees the block, as
  // hx_tracker_write_chr_cmd does.
  const uint64_t size = hx_strlen(value->text) + 1;
  auto* block = static_cast<uint8_t*>(hx_malloc(size));
  hx_memcpy(block, value->text, size);
  *bytes = block;
  *length = size;
  return true;
}
