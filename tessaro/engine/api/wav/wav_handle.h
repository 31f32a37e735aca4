// The record behind a tessaro_wav handle, and the steps that tessaro_wav_open runs. The steps
// return an error code (0 on success) so that a sequence can stop at the first failure; the
// exported wrappers put a non-zero code into the calling thread's error slot.
#ifndef TESSARO_ENGINE_API_WAV_WAV_HANDLE_H
#define TESSARO_ENGINE_API_WAV_WAV_HANDLE_H

#include <sys/types.h>

#include <cstdint>
#include <cstdio>

#include "tessaro_format.h"
#include "tessaro_wav.h"

struct tessaro_wav {
  int32_t mode;
  FILE* file;
  char extension[11];
  uint64_t length;    // frames
  uint64_t position;  // frames
  tessaro_format format;
  uint16_t formatTag;
  uint16_t channels;
  uint32_t sampleRate;
  uint32_t byteRate;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extensionSize;
  uint16_t validBits;
  uint32_t channelMask;
  uint8_t subFormat[16];
  off_t riffPosition;
  off_t fmtPosition;
  off_t dataPosition;
};

namespace tessaro::wav {

constexpr int kIoError = 1;
constexpr int kCannotOpen = 2;
constexpr int kInvalidContent = 5;

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr off_t kChunkHeaderBytes = 8;

// The sub-format GUID after its 2-byte format code.
extern const uint8_t kStandardSubFormatTail[14];
extern const uint8_t kBFormatSubFormatTail[14];

// Bytes of one interleaved frame of the handle's format.
inline uint64_t FrameBytes(const tessaro_wav* wav) {
  return uint64_t{wav->format.channels} * tessaro_bytes_per_sample(wav->format.sample_type);
}

// File offset of a frame of the data chunk.
inline off_t FrameOffset(const tessaro_wav* wav, uint64_t frame) {
  return wav->dataPosition + kChunkHeaderBytes + static_cast<off_t>(frame * FrameBytes(wav));
}

int SkipChunks(tessaro_wav* wav, const char* identifier);
int ReadRiffChunk(tessaro_wav* wav);
int ReadFmtChunk(tessaro_wav* wav);
int GetFormat(tessaro_wav* wav);
int ReadDataChunk(tessaro_wav* wav);

int SetFormat(tessaro_wav* wav);
int WriteRiffChunkPlaceholder(tessaro_wav* wav);
int WriteFmtChunk(tessaro_wav* wav);
int WriteDataChunkPlaceholder(tessaro_wav* wav);
int WriteRiffChunk(tessaro_wav* wav);
int WriteDataChunk(tessaro_wav* wav);

}  // namespace tessaro::wav

#endif
