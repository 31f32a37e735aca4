// The tessaro_wav handle: open, close, positioning and the raw frame transfers.
#include <algorithm>
#include <cstring>
#include <limits>

#include "hx_error.h"
#include "hx_memory.h"
#include "wav_handle.h"

namespace tessaro::wav {
namespace {

// The path's text from its last '.', when that is at most 10 characters long.
void TakeExtension(const char* path, char* extension) {
  // The empty string stands when the path has no '.' or too long an ending. Ten characters plus
  // the terminator exactly fill the 11 bytes of the handle's field, so the limit and the field
  // size must change together. "take.amb" yields ".amb", which GetFormat tests.
  extension[0] = '\0';
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || std::strlen(dot) > 10) return;
  std::strcpy(extension, dot);
}

// SetFormat has to run before WriteFmtChunk, which stores the fields that SetFormat derives. The
// three chunks take 12, 48 and 8 bytes, so the stream ends up at byte 68, where frame 0 goes.
int OpenForWriting(tessaro_wav* wav) {
  int error = WriteRiffChunkPlaceholder(wav);
  if (error == 0) error = SetFormat(wav);
  if (error == 0) error = WriteFmtChunk(wav);
  if (error == 0) error = WriteDataChunkPlaceholder(wav);
  return error;
}

// Each SkipChunks call stops at the start of the header it finds, and the reader after it reads
// that header again and records its position. GetFormat must come before ReadDataChunk, which
// divides by the frame size of the format found there.
int OpenForReading(tessaro_wav* wav) {
  int error = SkipChunks(wav, "RIFF");
  if (error == 0) error = ReadRiffChunk(wav);
  if (error == 0) error = SkipChunks(wav, "fmt ");
  if (error == 0) error = ReadFmtChunk(wav);
  if (error == 0) error = GetFormat(wav);
  if (error == 0) error = SkipChunks(wav, "data");
  if (error == 0) error = ReadDataChunk(wav);
  return error;
}

// After a short transfer the stream may stand inside a frame; put it back at the frame the
// position names, so that file and position stay in step.
void ReturnToPosition(tessaro_wav* wav) {
  fseeko(wav->file, FrameOffset(wav, wav->position), SEEK_SET);
}

// Both sizes are computed from wav->length, so the length has to be brought up to date before this
// runs.
int UpdateHeader(tessaro_wav* wav) {
  int error = WriteRiffChunk(wav);
  if (error == 0) error = WriteDataChunk(wav);
  // Write errors can hide in the stdio buffer until it is flushed.
  if (error == 0 && std::fflush(wav->file) != 0) error = kIoError;
  return error;
}

void Report(int error) {
  if (error != 0) hx_raise_error(error);
}

}  // namespace
}  // namespace tessaro::wav

using namespace tessaro::wav;

// The error slot is cleared first, so after the call it speaks for this call alone. On a null
// return nothing stays allocated or open, and the caller's format is left as it was. Every mode
// other than TESSARO_WAV_READ opens for writing, which empties an existing file.
tessaro_wav* tessaro_wav_open(const char* path, int32_t mode, tessaro_format* format) {
  hx_reset_error();
  if (path == nullptr || format == nullptr) {
    hx_raise_error(path == nullptr ? kCannotOpen : kInvalidContent);
    return nullptr;
  }
  auto* wav = static_cast<tessaro_wav*>(hx_malloc(sizeof(tessaro_wav)));
  if (wav == nullptr) {
    hx_raise_error(kCannotOpen);
    return nullptr;
  }
  // Zeroing sets length and position to 0, which is where both kinds of opening leave the stream:
  // at frame 0.
  std::memset(wav, 0, sizeof *wav);
  TakeExtension(path, wav->extension);
  wav->mode = mode;
  if (mode != TESSARO_WAV_READ) wav->format = *format;

  wav->file = std::fopen(path, mode == TESSARO_WAV_READ ? "rb" : "wb");
  if (wav->file == nullptr) {
    hx_free(wav);
    hx_raise_error(kCannotOpen);
    return nullptr;
  }
  const int error = mode == TESSARO_WAV_READ ? OpenForReading(wav) : OpenForWriting(wav);
  if (error != 0) {
    std::fclose(wav->file);
    hx_free(wav);
    hx_raise_error(error);
    return nullptr;
  }
  if (mode == TESSARO_WAV_READ) *format = wav->format;
  return wav;
}

// No header work is needed for frames already written, since each tessaro_wav_write updates the
// sizes itself. fclose can still report a failure, and the handle is released either way.
void tessaro_wav_close(tessaro_wav* wav) {
  hx_reset_error();
  if (wav == nullptr) return;
  if (std::fclose(wav->file) != 0) hx_raise_error(kIoError);
  hx_free(wav);
}

uint64_t tessaro_wav_length(const tessaro_wav* wav) { return wav->length; }

uint64_t tessaro_wav_pos(const tessaro_wav* wav) { return wav->position; }

bool tessaro_wav_eof(const tessaro_wav* wav) { return wav->position >= wav->length; }

void tessaro_wav_set_pos(tessaro_wav* wav, uint64_t frame) {
  hx_reset_error();
  // Keeping position at or below length is what lets tessaro_wav_read subtract the two without
  // wrapping. In a file of 100 frames, a request for 250 lands on 100, the end.
  frame = std::min(frame, wav->length);
  if (frame == wav->position) return;
  if (fseeko(wav->file, FrameOffset(wav, frame), SEEK_SET) != 0) {
    hx_raise_error(kIoError);
    return;
  }
  // The position moves only once the seek has succeeded.
  wav->position = frame;
}

uint64_t tessaro_wav_read(tessaro_wav* wav, void* buffer, uint64_t frames) {
  hx_reset_error();
  // The request is cut to the frames left, so reading at the end returns 0 without raising an
  // error.
  const uint64_t wanted = std::min(frames, wav->length - wav->position);
  if (wanted == 0) return 0;
  const uint64_t frame_bytes = FrameBytes(wav);
  const size_t bytes = std::fread(buffer, 1, wanted * frame_bytes, wav->file);
  // Only whole frames count. With 4-byte frames, 1022 bytes read give 255 frames, and the 2 bytes
  // over are undone by seeking back.
  const uint64_t moved = bytes / frame_bytes;
  wav->position += moved;
  if (moved < wanted) {
    ReturnToPosition(wav);
    hx_raise_error(kIoError);
  }
  return moved;
}

uint64_t tessaro_wav_write(tessaro_wav* wav, const void* samples, uint64_t frames) {
  hx_reset_error();
  const uint64_t frame_bytes = FrameBytes(wav);
  // The RIFF size (60 + data bytes) must stay within its 32 bits.
  const uint64_t limit = (std::numeric_limits<uint32_t>::max() - 60) / frame_bytes;
  // Testing position against the limit first keeps the subtraction from wrapping. For 4-byte
  // frames the limit is 1073741808, whose 4294967232 data bytes plus 60 still fit. A request for
  // zero frames is also refused with an error.
  if (wav->mode == TESSARO_WAV_READ || frames == 0 || wav->position > limit ||
      frames > limit - wav->position) {
    hx_raise_error(kIoError);
    return 0;
  }
  const size_t bytes = std::fwrite(samples, 1, frames * frame_bytes, wav->file);
  const uint64_t moved = bytes / frame_bytes;
  wav->position += moved;
  // Rewriting earlier frames after a seek back must not shorten the file, hence the maximum.
  wav->length = std::max(wav->length, wav->position);
  if (moved < frames) ReturnToPosition(wav);
  const int error = UpdateHeader(wav);
  if (error != 0 || moved < frames) {
    hx_raise_error(kIoError);
    return error != 0 ? 0 : moved;
  }
  return frames;
}

// These wrappers run one step on its own and do not clear the error slot first: a zero code leaves
// whatever an earlier call raised. The caller has to keep the order that the open sequences use.
void tessaro_skip_chunks(tessaro_wav* wav, const char* identifier) {
  Report(SkipChunks(wav, identifier));
}
void tessaro_read_riff_chunk(tessaro_wav* wav) { Report(ReadRiffChunk(wav)); }
void tessaro_read_fmt_chunk(tessaro_wav* wav) { Report(ReadFmtChunk(wav)); }
void tessaro_get_format(tessaro_wav* wav) { Report(GetFormat(wav)); }
void tessaro_read_data_chunk(tessaro_wav* wav) { Report(ReadDataChunk(wav)); }
void tessaro_set_format(tessaro_wav* wav) { Report(SetFormat(wav)); }
void tessaro_write_riff_chunk_placeholder(tessaro_wav* wav) {
  Report(WriteRiffChunkPlaceholder(wav));
}
void tessaro_write_fmt_chunk(tessaro_wav* wav) { Report(WriteFmtChunk(wav)); }
void tessaro_write_data_chunk_placeholder(tessaro_wav* wav) {
  Report(WriteDataChunkPlaceholder(wav));
}
void tessaro_write_riff_chunk(tessaro_wav* wav) { Report(WriteRiffChunk(wav)); }
void tessaro_write_data_chunk(tessaro_wav* wav) { Report(WriteDataChunk(wav)); }
