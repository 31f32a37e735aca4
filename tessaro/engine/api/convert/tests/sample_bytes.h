// Test-side helpers that build and read sample bytes directly, independently of the codec.
#ifndef TESSARO_ENGINE_API_CONVERT_TESTS_SAMPLE_BYTES_H
#define TESSARO_ENGINE_API_CONVERT_TESTS_SAMPLE_BYTES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tessaro_converter.h"

namespace tessaro::convert::testing {

using Bytes = std::vector<uint8_t>;

// The type is a TESSARO_SAMPLE value from 0 to 9, and byte order 0 is little-endian, 1 big-endian.
struct Variant {
  uint32_t type;
  uint32_t byte_order;
};

// Numbers the 20 variants 0 to 19; index 9 gives type 4 and order 1, which is i24be.
inline Variant VariantOf(uint32_t index) { return {index / 2, index % 2}; }

// Both this table and the one in SizeOf are indexed by the type's value without a range check, so
// their order must follow the TESSARO_SAMPLE constants.
inline const char* TypeLabel(uint32_t type) {
  static const char* const kLabels[] = {"i8",   "ui8", "i16",  "ui16", "i24",
                                        "ui24", "i32", "ui32", "f32",  "f64"};
  return kLabels[type];
}

inline std::string VariantLabel(Variant v) {
  return std::string(TypeLabel(v.type)) + (v.byte_order == 0 ? "le" : "be");
}

inline size_t SizeOf(uint32_t type) {
  static const size_t kSizes[] = {1, 1, 2, 2, 3, 3, 4, 4, 4, 8};
  return kSizes[type];
}

inline bool IsFloat(uint32_t type) {
  return type == TESSARO_SAMPLE_F32 || type == TESSARO_SAMPLE_F64;
}

// Unsigned integer types have odd values, but so does f64 (9), so floats have to be ruled out
// first.
inline bool IsUnsigned(uint32_t type) { return !IsFloat(type) && type % 2 == 1; }

// Writes the low bytes of value in the variant's byte order.
inline void PutBits(uint64_t value, Variant v, uint8_t* out) {
  const size_t n = SizeOf(v.type);
  for (size_t i = 0; i < n; ++i) {
    // Big-endian fills from the end: 0x123456 as i24be puts 56 in byte 2 first, giving 12 34 56.
    const size_t byte = v.byte_order == 0 ? i : n - 1 - i;
    out[byte] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// The inverse of PutBits. The upper bits stay zero, so a negative code comes back as its unsigned
// pattern.
inline uint64_t GetBits(Variant v, const uint8_t* in) {
  const size_t n = SizeOf(v.type);
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t byte = v.byte_order == 0 ? i : n - 1 - i;
    // Widened before shifting, because an f64 needs shifts of up to 56 bits, too many for an int.
    value |= uint64_t{in[byte]} << (8 * i);
  }
  return value;
}

inline Bytes SampleBytes(uint64_t value, Variant v) {
  Bytes bytes(SizeOf(v.type));
  PutBits(value, v, bytes.data());
  return bytes;
}

inline uint64_t FloatBits(float x) {
  uint32_t bits;
  // Copies the bits unchanged, so NaN payloads and the sign of zero are kept.
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline uint64_t DoubleBits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The code of value (a multiple of the type's step, inside full scale) as the type stores it.
inline uint64_t CodeOf(double value, uint32_t type) {
  if (type == TESSARO_SAMPLE_F32) return FloatBits(static_cast<float>(value));
  if (type == TESSARO_SAMPLE_F64) return DoubleBits(value);
  const int bits = static_cast<int>(SizeOf(type)) * 8;
  const double scale = static_cast<double>(uint64_t{1} << (bits - 1));
  // 0.5 in ui8 is 64 + 128 = 192, or C0. -0.5 in i8 is -64, whose low byte is also C0; the higher
  // bits of a negative code are cut off when PutBits writes it.
  const int64_t code = static_cast<int64_t>(value * scale) + (IsUnsigned(type) ? scale : 0);
  return static_cast<uint64_t>(code);
}

// Both ends of a converter get the same rate, 48000, so only the sample format, channels and
// layout can differ.
inline tessaro_format Format(Variant v, uint32_t channels, uint32_t layout = 0) {
  return tessaro_format{48000, v.type, v.byte_order, 0, channels, layout};
}

// Converts frames from input into a copy of output, with both buffers placed at an odd address
// inside larger blocks whose guard bytes must survive.
struct Conversion {
  Bytes output;
  bool guards_intact;
};

inline Conversion RunMisaligned(const tessaro_converter* converter, const Bytes& input,
                                const Bytes& output, size_t frames) {
  // An odd offset, so 2-, 4- and 8-byte samples never start on their natural boundary.
  constexpr size_t kGuard = 7;
  constexpr uint8_t kGuardByte = 0xC3;
  Bytes in_block(input.size() + 2 * kGuard, kGuardByte);
  Bytes out_block(output.size() + 2 * kGuard, kGuardByte);
  std::copy(input.begin(), input.end(), in_block.begin() + kGuard);
  std::copy(output.begin(), output.end(), out_block.begin() + kGuard);
  // Non-null even for empty input, because the block still holds its guards.
  const void* in_ptr = in_block.data() + kGuard;
  void* out_ptr = out_block.data() + kGuard;
  // The caller sizes output as frames x channels x sample size; a larger product would run into
  // the guard bytes.
  tessaro_converter_process(converter, &out_ptr, &in_ptr, frames);
  bool intact = true;
  for (size_t i = 0; i < kGuard; ++i) {
    // Walks inwards from both ends of the output block, so writes before and after the samples are
    // both noticed.
    intact =
        intact && out_block[i] == kGuardByte && out_block[out_block.size() - 1 - i] == kGuardByte;
  }
  Bytes result(out_block.begin() + kGuard, out_block.end() - kGuard);
  return {result, intact};
}

}  // namespace tessaro::convert::testing

#endif
