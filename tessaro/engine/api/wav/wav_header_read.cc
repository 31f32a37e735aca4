// Reading the RIFF, fmt and data chunk headers of a WAV file.
#include <cstring>

#include "byte_fields.h"
#include "hx_error.h"
#include "wav_handle.h"

namespace tessaro::wav {
namespace {

// A header the file ends before is content that is not a WAV file (a text file renamed .wav,
// say); only a failure of the stream itself is a read error.
int ReadHeaderBytes(FILE* file, uint8_t* bytes, size_t count) {
  // A short count alone does not tell the end of the file from a stream failure, so ferror decides
  // which code is returned.
  if (std::fread(bytes, 1, count, file) == count) return 0;
  return std::ferror(file) ? kIoError : kInvalidContent;
}

// RIFF chunks of odd size are followed by one pad byte that their size does not count.
off_t PaddedSize(uint32_t size) { return static_cast<off_t>(size) + (size & 1u); }

}  // namespace

// SetFormat puts one of these tails after the format code. GetFormat compares only the B-format
// one; with another tail, the code alone picks the sample type.
const uint8_t kStandardSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const uint8_t kBFormatSubFormatTail[14] = {0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86,
                                           0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};

// Walks from chunk to chunk from the current position and leaves the stream at the start of the
// matching header, so that the reader can take it in whole. Seeking beyond the end of a file
// normally succeeds, so a missing chunk shows up at the next header read, as kInvalidContent.
int SkipChunks(tessaro_wav* wav, const char* identifier) {
  for (;;) {
    const off_t start = ftello(wav->file);
    if (start < 0) return kIoError;
    uint8_t header[kChunkHeaderBytes];
    if (const int error = ReadHeaderBytes(wav->file, header, sizeof header)) return error;
    if (IdentifierIs(header, identifier)) {
      return fseeko(wav->file, start, SEEK_SET) == 0 ? 0 : kIoError;
    }
    // The size excludes the 8 header bytes already read. A chunk of size 27 is skipped by 28
    // bytes, which puts the next header 36 bytes after the start of this one.
    if (fseeko(wav->file, PaddedSize(GetU32(header + 4)), SEEK_CUR) != 0) return kIoError;
  }
}

// Takes 12 bytes, not the whole chunk, because the other chunks lie inside RIFF; the stream is
// left at the first of them. The RIFF size is not used: ReadDataChunk measures the file instead.
int ReadRiffChunk(tessaro_wav* wav) {
  wav->riffPosition = ftello(wav->file);
  if (wav->riffPosition < 0) return kIoError;
  uint8_t header[12];
  if (const int error = ReadHeaderBytes(wav->file, header, sizeof header)) return error;
  if (!IdentifierIs(header, "RIFF") || !IdentifierIs(header + 8, "WAVE")) return kInvalidContent;
  return 0;
}

int ReadFmtChunk(tessaro_wav* wav) {
  wav->fmtPosition = ftello(wav->file);
  if (wav->fmtPosition < 0) return kIoError;
  uint8_t bytes[48];
  // These 24 bytes are the 8-byte chunk header and the 16 bytes of fields that each kind of fmt
  // chunk has.
  if (const int error = ReadHeaderBytes(wav->file, bytes, 24)) return error;
  if (!IdentifierIs(bytes, "fmt ")) return kInvalidContent;
  const uint32_t chunk_size = GetU32(bytes + 4);
  wav->formatTag = GetU16(bytes + 8);
  wav->channels = GetU16(bytes + 10);
  wav->sampleRate = GetU32(bytes + 12);
  wav->byteRate = GetU32(bytes + 16);
  wav->blockAlign = GetU16(bytes + 20);
  wav->bitsPerSample = GetU16(bytes + 22);
  // The optional fields are cleared so that a second read on the same handle cannot keep values
  // from an earlier, longer chunk.
  wav->extensionSize = 0;
  wav->validBits = 0;
  wav->channelMask = 0;
  std::memset(wav->subFormat, 0, sizeof wav->subFormat);

  uint32_t consumed = 24;
  if (wav->formatTag == kTagExtensible) {
    if (const int error = ReadHeaderBytes(wav->file, bytes + 24, 24)) return error;
    wav->extensionSize = GetU16(bytes + 24);
    wav->validBits = GetU16(bytes + 26);
    wav->channelMask = GetU32(bytes + 28);
    std::memcpy(wav->subFormat, bytes + 32, sizeof wav->subFormat);
    consumed = 48;
  } else if (wav->formatTag == kTagFloat && chunk_size != 16) {
    if (const int error = ReadHeaderBytes(wav->file, bytes + 24, 2)) return error;
    wav->extensionSize = GetU16(bytes + 24);
    consumed = 26;
  }
  // Added in 64 bits, since a size near the 32-bit maximum would wrap. A size of 14 ends at byte
  // 22, short of the 24 consumed, and is rejected. A PCM chunk of size 18 ends at 26, so 2 bytes
  // are skipped to reach the next chunk.
  const uint64_t chunk_end = uint64_t{chunk_size} + kChunkHeaderBytes;
  if (consumed > chunk_end) return kInvalidContent;
  const off_t rest = static_cast<off_t>(chunk_end - consumed) + (chunk_size & 1u);
  if (rest > 0 && fseeko(wav->file, rest, SEEK_CUR) != 0) return kInvalidContent;
  return 0;
}

// Turns the raw fmt fields into the stream format and rejects fields that contradict each other.
// wav->format is assigned only after all checks pass. An extensible chunk keeps its real format
// code in the first two bytes of the sub-format.
int GetFormat(tessaro_wav* wav) {
  const uint16_t code = wav->formatTag == kTagExtensible ? GetU16(wav->subFormat) : wav->formatTag;
  uint32_t type;
  if (code == kTagFloat && wav->bitsPerSample == 32) {
    type = TESSARO_SAMPLE_F32;
  } else if (code == kTagPcm && wav->bitsPerSample == 8) {
    type = TESSARO_SAMPLE_UI8;
  } else if (code == kTagPcm && wav->bitsPerSample == 16) {
    type = TESSARO_SAMPLE_I16;
  } else if (code == kTagPcm && wav->bitsPerSample == 24) {
    type = TESSARO_SAMPLE_I24;
  } else if (code == kTagPcm && wav->bitsPerSample == 32) {
    type = TESSARO_SAMPLE_I32;
  } else {
    return kInvalidContent;
  }

  const bool b_format =
      wav->formatTag == kTagExtensible &&
      std::memcmp(wav->subFormat + 2, kBFormatSubFormatTail, sizeof kBFormatSubFormatTail) == 0;
  uint32_t layout = TESSARO_LAYOUT_CUSTOM;
  // FuMa is tested first, because a four-channel .amb file would otherwise take layout 4 from its
  // channel count. The channel mask plays no part in the choice.
  if (std::strcmp(wav->extension, ".amb") == 0 || b_format) {
    layout = TESSARO_LAYOUT_FUMA;
  } else if (wav->channels >= 1 && wav->channels <= 8) {
    layout = wav->channels;
  }

  // Zero channels would make every frame zero bytes long.
  if (wav->channels == 0) return kInvalidContent;
  // Six channels of 24 bits need a block of 6 x 3 = 18 bytes, and at 48000 Hz a byte rate of
  // 864000. The rate is multiplied in 64 bits so that an overflow cannot pass for a match.
  if (wav->blockAlign != uint32_t{wav->channels} * (wav->bitsPerSample / 8u)) {
    return kInvalidContent;
  }
  if (uint64_t{wav->blockAlign} * wav->sampleRate != wav->byteRate) return kInvalidContent;
  if (wav->formatTag == kTagFloat && wav->extensionSize != 0) return kInvalidContent;
  if (wav->formatTag == kTagExtensible && wav->validBits != wav->bitsPerSample) {
    return kInvalidContent;
  }
  wav->format = tessaro_format{wav->sampleRate, type, 0, 0, wav->channels, layout};
  return 0;
}

// Needs a format that GetFormat has accepted, since the frame size is the divisor for the length.
// Leaves the stream on frame 0.
int ReadDataChunk(tessaro_wav* wav) {
  wav->dataPosition = ftello(wav->file);
  if (wav->dataPosition < 0) return kIoError;
  uint8_t header[kChunkHeaderBytes];
  if (const int error = ReadHeaderBytes(wav->file, header, sizeof header)) return error;
  if (!IdentifierIs(header, "data")) return kInvalidContent;
  uint64_t data_bytes = GetU32(header + 4);

  // A data size that claims more than the file holds (a truncated file, or a writer that never
  // came back to fix the size) is held to the bytes present.
  const off_t frames_start = wav->dataPosition + kChunkHeaderBytes;
  if (fseeko(wav->file, 0, SEEK_END) != 0) return kIoError;
  const off_t file_end = ftello(wav->file);
  if (file_end < 0 || fseeko(wav->file, frames_start, SEEK_SET) != 0) return kIoError;
  const uint64_t present =
      file_end > frames_start ? static_cast<uint64_t>(file_end - frames_start) : 0;
  if (data_bytes > present) data_bytes = present;
  // The division drops an incomplete last frame: 402 bytes present at 4 bytes a frame give a
  // length of 100.
  wav->length = data_bytes / FrameBytes(wav);
  return 0;
}

}  // namespace tessaro::wav
