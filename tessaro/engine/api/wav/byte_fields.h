// Little-endian fields of RIFF headers, read and written byte by byte so that no structure
// layout or host byte order is involved.
#ifndef TESSARO_ENGINE_API_WAV_BYTE_FIELDS_H
#define TESSARO_ENGINE_API_WAV_BYTE_FIELDS_H

#include <cstdint>
#include <cstring>

namespace tessaro::wav {

inline uint16_t GetU16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t GetU32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
         (uint32_t{bytes[3]} << 24);
}

inline void PutU16(uint16_t value, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(uint32_t value, uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline bool IdentifierIs(const uint8_t* bytes, const char* identifier) {
  return std::memcmp(bytes, identifier, 4) == 0;
}

}  // namespace tessaro::wav

#endif
