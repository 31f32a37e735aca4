/* RIFF/WAVE reader and writer. Samples are never converted here: reading yields the file's
 * tessaro_format and raw interleaved frames, writing appends raw frames in the format given at
 * open (use a tessaro_converter to change formats).
 *
 * Reading accepts format tags 1 (PCM), 3 (IEEE float) and 0xFFFE (extensible) with 8-, 16-, 24-
 * or 32-bit integers (ui8, i16, i24, i32) or 32-bit floats; unknown chunks are skipped. A file
 * named "*.amb" or carrying the ambisonic B-format sub-format opens with layout 9 (FuMa);
 * otherwise the layout is the channel count for 1 to 8 channels, else 0 (custom).
 * Writing always produces the extensible 40-byte fmt chunk and rewrites the RIFF and data sizes
 * after every write, so the file is valid whenever a write has returned.
 *
 * Errors: open, close, set_pos, read and write clear the calling thread's error slot
 * (hx_error.h) when they start and raise one code when they fail: 1 a read, write, seek or close
 * failed (also a write of zero frames, or one that would take the data past 4 GiB); 2 the file
 * cannot be opened; 5 the file is not a supported WAV file (a file that ends before its headers,
 * a text file among them, is not one), or the format cannot be written.
 * Failures return null or 0 frames and leave the handle usable; a transfer cut short raises 1
 * and returns the whole frames it moved, with the position after them.
 *
 * Threads: a handle must not be used by two threads at once. All counts are frames. */
#ifndef TESSARO_WAV_H
#define TESSARO_WAV_H

#include <stdbool.h>
#include <stdint.h>

#include "tessaro_export.h"
#include "tessaro_format.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_wav tessaro_wav;

#define TESSARO_WAV_READ 0
#define TESSARO_WAV_WRITE 1

/* Mode 0 reads: parses the header and fills *format (endianness 0, reserved 0). Any other mode
 * writes: creates or truncates the file and writes the header for *format. Returns null on any
 * failure, with nothing left open. The handle is freed by tessaro_wav_close. */
TESSARO_EXPORT tessaro_wav* tessaro_wav_open(const char* path, int32_t mode,
                                             tessaro_format* format);
/* Closes the file and frees the handle; null does nothing. A failed close raises 1. */
TESSARO_EXPORT void tessaro_wav_close(tessaro_wav* wav);

/* Frames in the data chunk (for a reader, only the whole frames the file really holds). */
TESSARO_EXPORT uint64_t tessaro_wav_length(const tessaro_wav* wav);
TESSARO_EXPORT uint64_t tessaro_wav_pos(const tessaro_wav* wav);
/* Moves to a frame of the data chunk; a frame beyond the length is held at the length, for a
 * reader and a writer alike. After a failed seek the position is unchanged. */
TESSARO_EXPORT void tessaro_wav_set_pos(tessaro_wav* wav, uint64_t frame);
/* True once the position has reached the length. */
TESSARO_EXPORT bool tessaro_wav_eof(const tessaro_wav* wav);

/* Copies at most the remaining frames into buffer (frames x channels x bytes per sample bytes);
 * returns the whole frames read. */
TESSARO_EXPORT uint64_t tessaro_wav_read(tessaro_wav* wav, void* buffer, uint64_t frames);
/* Writes frames at the current position, then updates the header; returns the whole frames
 * written. */
TESSARO_EXPORT uint64_t tessaro_wav_write(tessaro_wav* wav, const void* samples, uint64_t frames);

/* The header steps that tessaro_wav_open runs, each on an open handle, each reporting through
 * the error slot without clearing it first. */

/* Advances to the next chunk whose four-character identifier matches and stands at its
 * header. */
TESSARO_EXPORT void tessaro_skip_chunks(tessaro_wav* wav, const char* identifier);
TESSARO_EXPORT void tessaro_read_riff_chunk(tessaro_wav* wav);
TESSARO_EXPORT void tessaro_read_fmt_chunk(tessaro_wav* wav);
/* Derives the stream format from the fmt fields and checks them. */
TESSARO_EXPORT void tessaro_get_format(tessaro_wav* wav);
TESSARO_EXPORT void tessaro_read_data_chunk(tessaro_wav* wav);
/* Derives the fmt fields from the stream format given at open. */
TESSARO_EXPORT void tessaro_set_format(tessaro_wav* wav);
TESSARO_EXPORT void tessaro_write_riff_chunk_placeholder(tessaro_wav* wav);
TESSARO_EXPORT void tessaro_write_fmt_chunk(tessaro_wav* wav);
TESSARO_EXPORT void tessaro_write_data_chunk_placeholder(tessaro_wav* wav);
/* Rewrite the RIFF and data sizes from the current length, returning to the current place. */
TESSARO_EXPORT void tessaro_write_riff_chunk(tessaro_wav* wav);
TESSARO_EXPORT void tessaro_write_data_chunk(tessaro_wav* wav);

#ifdef __cplusplus
}
#endif

#endif
