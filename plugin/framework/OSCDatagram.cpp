/*
 * Decodes one OSC message from a datagram: the address, the type tags, then one argument per tag
 * in the same order. The cursor is shared by all these reads, so each starts where the previous
 * one ended. Short data, an unknown tag, a malformed address or leftover bytes give nullopt, so
 * the caller gets a complete message or none.
 */
#include "OSCDatagram.h"

#include <cstring>

namespace {

// A cursor over the datagram; every read fails instead of passing its end.
class OSCReader {
 public:
  // Keeps a pointer to the caller's bytes, which must outlive the reader; the strings and blobs it
  // returns are copies.
  OSCReader(const void* data, size_t size)
      : bytes(static_cast<const unsigned char*>(data)), size(size) {}

  bool atEnd() const { return position == size; }

  // A zero-terminated string padded with zeros to a multiple of four bytes.
  std::optional<juce::String> readString() {
    // position never exceeds size, so this subtraction cannot wrap.
    const size_t available = size - position;
    const void* terminator = std::memchr(bytes + position, 0, available);
    if (terminator == nullptr) return std::nullopt;
    const size_t length =
        static_cast<size_t>(static_cast<const unsigned char*>(terminator) - (bytes + position));
    // Adding 4 before rounding down makes room for at least one zero: 3 characters take 4 bytes, 4
    // characters take 8.
    const size_t padded = (length + 4) & ~static_cast<size_t>(3);
    if (padded > available) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(bytes + position);
    position += padded;
    return juce::String::fromUTF8(text, static_cast<int>(length));
  }

  std::optional<juce::uint32> readBigEndian32() {
    if (size - position < 4) return std::nullopt;
    const unsigned char* p = bytes + position;
    position += 4;
    // Built byte by byte, so neither the machine's byte order nor the alignment of the data
    // matters.
    return (juce::uint32(p[0]) << 24) | (juce::uint32(p[1]) << 16) | (juce::uint32(p[2]) << 8) |
           juce::uint32(p[3]);
  }

  std::optional<juce::MemoryBlock> readBlob() {
    const auto length = readBigEndian32();
    if (!length) return std::nullopt;
    // The length word excludes the padding: a blob of 5 bytes occupies 8, of which 5 are copied.
    const size_t padded = (size_t(*length) + 3) & ~static_cast<size_t>(3);
    if (padded > size - position) return std::nullopt;
    juce::MemoryBlock blob(bytes + position, *length);
    position += padded;
    return blob;
  }

 private:
  const unsigned char* const bytes;
  const size_t size;
  size_t position = 0;
};

// On false the message may already hold earlier arguments, so the caller must discard it.
bool addArgument(juce::OSCMessage& message, juce::juce_wchar type, OSCReader& reader) {
  switch (type) {
    case 'i': {
      const auto word = reader.readBigEndian32();
      if (!word) return false;
      message.addInt32(static_cast<juce::int32>(*word));
      return true;
    }
    case 'f': {
      const auto word = reader.readBigEndian32();
      if (!word) return false;
      float value;
      // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
      std::memcpy(&value, &*word, sizeof(value));
      message.addFloat32(value);
      return true;
    }
    case 's': {
      const auto text = reader.readString();
      if (!text) return false;
      message.addString(*text);
      return true;
    }
    case 'b': {
      auto blob = reader.readBlob();
      if (!blob) return false;
      message.addBlob(std::move(*blob));
      return true;
    }
    default:
      // The size of an unknown argument is not known, so it cannot be skipped to reach the next
      // one.
      return false;
  }
}

}  // namespace

std::optional<juce::OSCMessage> decodeOSCMessage(const void* data, size_t size) {
  if (data == nullptr || size == 0 || size % 4 != 0) return std::nullopt;
  OSCReader reader(data, size);
  const auto address = reader.readString();
  // This also turns away OSC bundles, which start with "#bundle".
  if (!address || !address->startsWithChar('/')) return std::nullopt;
  const auto types = reader.readString();
  if (!types || !types->startsWithChar(',')) return std::nullopt;
  try {
    // The pattern's constructor throws OSCFormatError on a malformed address, hence the try block.
    juce::OSCMessage message{juce::OSCAddressPattern(*address)};
    // Starts after the comma: ",if" reads an integer, then a float.
    for (int i = 1; i < types->length(); ++i)
      if (!addArgument(message, (*types)[i], reader)) return std::nullopt;
    if (!reader.atEnd()) return std::nullopt;
    return message;
  } catch (const juce::OSCFormatError&) {
    return std::nullopt;
  }
}
