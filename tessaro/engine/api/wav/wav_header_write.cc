// Writing the header of a WAV file: the fmt fields derived from a stream format, the chunk
// placeholders, and the size updates after each write.
#include <cstring>
#include <limits>

#include "byte_fields.h"
#include "wav_handle.h"

namespace tessaro::wav {
namespace {

bool WriteExactly(FILE* file, const uint8_t* bytes, size_t count) {
  return std::fwrite(bytes, 1, count, file) == count;
}

// Notes where the placeholder begins, so that the later rewrite can seek back to it. The count may
// not exceed the 12 bytes of the array.
int WriteZeros(tessaro_wav* wav, off_t* position, size_t count) {
  *position = ftello(wav->file);
  if (*position < 0) return kIoError;
  const uint8_t zeros[12] = {};
  return WriteExactly(wav->file, zeros, count) ? 0 : kIoError;
}

// Each set bit assigns one channel to a speaker, so the number of bits matches the layout's
// channel count: 0x3F has six for 5.1, and 0x63F has eight for 7.1. FuMa and custom layouts get 0,
// no assignment.
uint32_t ChannelMaskOf(uint32_t layout) {
  switch (layout) {
    case TESSARO_LAYOUT_MONO:
      return 0x4;
    case TESSARO_LAYOUT_STEREO:
      return 0x3;
    case TESSARO_LAYOUT_2_1:
      return 0xB;
    case TESSARO_LAYOUT_QUAD:
      return 0x33;
    case TESSARO_LAYOUT_5_0:
      return 0x37;
    case TESSARO_LAYOUT_5_1:
      return 0x3F;
    case TESSARO_LAYOUT_7_0:
      return 0x637;
    case TESSARO_LAYOUT_7_1:
      return 0x63F;
    default:
      return 0;
  }
}

// Rewrites one chunk header (identifier and size) and returns to where the file stood.
int RewriteChunkHeader(tessaro_wav* wav, off_t at, const char* identifier, uint32_t size) {
  // The old place is kept because the next sample write carries on from wherever the stream
  // stands.
  const off_t here = ftello(wav->file);
  if (here < 0 || fseeko(wav->file, at, SEEK_SET) != 0) return kIoError;
  uint8_t header[kChunkHeaderBytes];
  std::memcpy(header, identifier, 4);
  PutU32(size, header + 4);
  if (!WriteExactly(wav->file, header, sizeof header)) return kIoError;
  return fseeko(wav->file, here, SEEK_SET) == 0 ? 0 : kIoError;
}

uint32_t DataBytes(const tessaro_wav* wav) {
  // The narrowing loses nothing as long as the length stays within the limit that
  // tessaro_wav_write enforces.
  return static_cast<uint32_t>(wav->length * FrameBytes(wav));
}

}  // namespace

// Derives the fmt fields from wav->format. They are assigned only after the last check, so a
// rejected format leaves them unchanged.
int SetFormat(tessaro_wav* wav) {
  uint16_t code;
  uint16_t bits;
  switch (wav->format.sample_type) {
    case TESSARO_SAMPLE_UI8:
      code = kTagPcm, bits = 8;
      break;
    case TESSARO_SAMPLE_I16:
      code = kTagPcm, bits = 16;
      break;
    case TESSARO_SAMPLE_I24:
      code = kTagPcm, bits = 24;
      break;
    case TESSARO_SAMPLE_I32:
      code = kTagPcm, bits = 32;
      break;
    case TESSARO_SAMPLE_F32:
      code = kTagFloat, bits = 32;
      break;
    default:
      return kInvalidContent;
  }
  // WAV samples are little-endian and are written as handed over, so big-endian frames would
  // be stored under a header that misdescribes them.
  if (wav->format.endianness != 0) return kInvalidContent;
  const uint64_t channels = wav->format.channels;
  // Computed in 64 bits so that too large a value is seen and refused before it is narrowed to its
  // field. Eight channels of 32-bit float at 48000 Hz give a block of 32 bytes and a rate of
  // 1536000.
  const uint64_t block_align = channels * (bits / 8u);
  const uint64_t byte_rate = block_align * wav->format.sample_rate;
  if (channels == 0 || block_align > std::numeric_limits<uint16_t>::max() ||
      byte_rate > std::numeric_limits<uint32_t>::max()) {
    return kInvalidContent;
  }
  // The extensible form is used for plain PCM and float too, which fixes the fmt chunk at 48
  // bytes; the 60 in WriteRiffChunk depends on that.
  wav->formatTag = kTagExtensible;
  wav->channels = static_cast<uint16_t>(channels);
  wav->sampleRate = wav->format.sample_rate;
  wav->blockAlign = static_cast<uint16_t>(block_align);
  wav->byteRate = static_cast<uint32_t>(byte_rate);
  wav->bitsPerSample = bits;
  // The extension is 2 bytes of valid bits, 4 of channel mask and 16 of sub-format.
  wav->extensionSize = 22;
  wav->validBits = bits;
  wav->channelMask = ChannelMaskOf(wav->format.layout);
  PutU16(code, wav->subFormat);
  // The B-format tail lets GetFormat recognise FuMa whatever the file is called. Both tails are 14
  // bytes and, with the 2-byte code, fill the sub-format exactly.
  std::memcpy(
      wav->subFormat + 2,
      wav->format.layout == TESSARO_LAYOUT_FUMA ? kBFormatSubFormatTail : kStandardSubFormatTail,
      sizeof kStandardSubFormatTail);
  return 0;
}

int WriteRiffChunkPlaceholder(tessaro_wav* wav) { return WriteZeros(wav, &wav->riffPosition, 12); }

// Stores the fields as they stand in the handle, so SetFormat or ReadFmtChunk must have filled
// them. The 48-byte buffer fits the largest case, 8 header bytes plus 40; the float form is 16
// plus the 2-byte extension size.
int WriteFmtChunk(tessaro_wav* wav) {
  wav->fmtPosition = ftello(wav->file);
  if (wav->fmtPosition < 0) return kIoError;
  const uint32_t chunk_size = wav->formatTag == kTagExtensible ? 40
                              : wav->formatTag == kTagFloat    ? 18
                                                               : 16;
  uint8_t bytes[48];
  std::memcpy(bytes, "fmt ", 4);
  PutU32(chunk_size, bytes + 4);
  PutU16(wav->formatTag, bytes + 8);
  PutU16(wav->channels, bytes + 10);
  PutU32(wav->sampleRate, bytes + 12);
  PutU32(wav->byteRate, bytes + 16);
  PutU16(wav->blockAlign, bytes + 20);
  PutU16(wav->bitsPerSample, bytes + 22);
  if (wav->formatTag == kTagExtensible) {
    PutU16(wav->extensionSize, bytes + 24);
    PutU16(wav->validBits, bytes + 26);
    PutU32(wav->channelMask, bytes + 28);
    std::memcpy(bytes + 32, wav->subFormat, sizeof wav->subFormat);
  } else if (wav->formatTag == kTagFloat) {
    PutU16(wav->extensionSize, bytes + 24);
  }
  return WriteExactly(wav->file, bytes, kChunkHeaderBytes + chunk_size) ? 0 : kIoError;
}

int WriteDataChunkPlaceholder(tessaro_wav* wav) { return WriteZeros(wav, &wav->dataPosition, 8); }

// Writes all 12 bytes, since the placeholder left zeros where "WAVE" belongs, then returns the
// stream to its old place for the next samples.
int WriteRiffChunk(tessaro_wav* wav) {
  const off_t here = ftello(wav->file);
  if (here < 0 || fseeko(wav->file, wav->riffPosition, SEEK_SET) != 0) return kIoError;
  uint8_t header[12];
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 48 of fmt chunk and 8 of
  // data header make 60. With 100 frames of 4 bytes it is 460, in a file of 468 bytes.
  PutU32(60 + DataBytes(wav), header + 4);
  std::memcpy(header + 8, "WAVE", 4);
  if (!WriteExactly(wav->file, header, sizeof header)) return kIoError;
  return fseeko(wav->file, here, SEEK_SET) == 0 ? 0 : kIoError;
}

// Unlike the RIFF size, this one counts the sample bytes alone.
int WriteDataChunk(tessaro_wav* wav) {
  return RewriteChunkHeader(wav, wav->dataPosition, "data", DataBytes(wav));
}

}  // namespace tessaro::wav
