// libFuzzer target over the state-block reader: whatever the bytes, every block it returns lies
// inside the chunk (ASan watches every byte read), and reading ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "myMemoryBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the offset of the first length field, sometimes past the end.
  const long offset = data[0] % 8;
  const std::uint8_t* chunk = data + 1;
  const std::size_t chunkSize = size - 1;
  myMemoryBlock reader;
  reader.setDataBlock(chunk, offset, chunkSize);
  std::uint32_t length = 0;
  unsigned sum = 0;
  std::size_t blocks = 0;
  while (const std::uint8_t* block = reader.getNextBlock(length)) {
    if (block < chunk || block + length > chunk + chunkSize) std::abort();
    for (std::uint32_t i = 0; i < length; ++i) sum += block[i];
    // Each block takes at least its four-byte length field.
    if (++blocks > chunkSize / 4) std::abort();
  }
  if (reader.getNextBlock(length) != nullptr || length != 0) std::abort();
  return static_cast<int>(sum & 0);
}
