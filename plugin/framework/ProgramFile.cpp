/*
 * Stores a program state behind an eight-byte header and loads it back. Reading settles the byte
 * order first, since the identifier and size mean nothing until then, and replaces the caller's
 * state only as its last step.
 */
#include "ProgramFile.h"

namespace ProgramFile {

bool write(juce::OutputStream& stream, juce::int32 identifier, const juce::MemoryBlock& state) {
  return stream.writeInt(identifier) && stream.writeInt(static_cast<int>(state.getSize())) &&
         stream.write(state.getData(), state.getSize());
}

juce::Result read(juce::InputStream& stream, juce::int32 expectedIdentifier,
                  juce::MemoryBlock& state) {
  char header[8];
  if (stream.read(header, sizeof(header)) != static_cast<int>(sizeof(header)))
    return juce::Result::fail("The file is too short to be a program file.");
  juce::uint32 identifier = juce::ByteOrder::littleEndianInt(header);
  juce::uint64 size = juce::ByteOrder::littleEndianInt(header + 4);
  if (size > byteOrderThreshold) {
    identifier = juce::ByteOrder::swap(identifier);
    // Bytes 00 00 00 19 (hex) read as 419430400, above the threshold; swapped they give 25, and
    // times 4 a state of 100 bytes. The product is formed in 64 bits so that it cannot wrap round
    // before the limit check.
    size = juce::uint64(juce::ByteOrder::swap(static_cast<juce::uint32>(size))) * 4;
  }
  if (static_cast<juce::int32>(identifier) != expectedIdentifier)
    return juce::Result::fail("The file holds a program of another product.");

  const juce::int64 total = stream.getTotalLength();
  // A negative total means the stream does not know its length; then only the fixed limit applies
  // here and the read below finds a short file.
  const bool beyondFile = total >= 0 && juce::int64(size) > total - stream.getPosition();
  if (size > maximumStateBytes || beyondFile)
    return juce::Result::fail("The file is shorter than the program it announces.");

  juce::MemoryBlock read(static_cast<size_t>(size));
  // A size of 0 is accepted and leaves the caller with an empty state.
  if (size > 0 && stream.read(read.getData(), read.getSize()) != static_cast<int>(size))
    return juce::Result::fail("The file is shorter than the program it announces.");
  state = std::move(read);
  return juce::Result::ok();
}

}  // namespace ProgramFile
