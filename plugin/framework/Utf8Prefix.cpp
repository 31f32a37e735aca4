#include "Utf8Prefix.h"

#include <cstring>

namespace {

bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t utf8PrefixLength(const char* text, size_t maxBytes) noexcept {
  size_t length = 0;
  while (length < maxBytes && text[length] != '\0') ++length;
  if (text[length] == '\0') return length;
  // The byte after the cut continues a character: step back to where that character starts.
  while (length > 0 && isContinuationByte(static_cast<unsigned char>(text[length]))) --length;
  return length;
}

void copyUtf8Prefix(char* destination, size_t capacity, const char* text) noexcept {
  if (capacity == 0) return;
  const size_t length = utf8PrefixLength(text, capacity - 1);
  std::memmove(destination, text, length);
  std::memset(destination + length, 0, capacity - length);
}
