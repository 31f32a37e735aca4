/* HRTF handle: one loaded ".hrtf" set.
 *
 * The handle owns a copy of the file's bytes; the renderer reads them in place for as long as the
 * handle lives. A handle may be set on listeners of any number of contexts. Destroying a handle
 * that is still set on a listener, or whose set a renderer kept after refusing an invalid one,
 * first takes it off that listener, which loses its renderer; so no renderer ever reads freed
 * bytes, and a later handle at the same address is never taken for this one.
 *
 * Errors go to the calling thread's error slot (hx_error.h); only tessaro_hrtf_create raises one.
 * Bytes that are not a valid set still give a handle; tessaro_hrtf_is_valid tells them apart and
 * such a handle never creates a renderer.
 *
 * Threads: no locks; see tessaro_context.h. */
#ifndef TESSARO_HRTF_H
#define TESSARO_HRTF_H

#include <stdbool.h>
#include <stddef.h>

#include "tessaro_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tessaro_hrtf tessaro_hrtf;

/* Reads the whole file at path. Clears the error slot first; returns null and raises 2
 * (HX_ERROR_CANNOT_OPEN) when the file cannot be opened, 1 (HX_ERROR_IO) when it cannot be sized
 * or read, is empty or is not a regular file. Invalid content is not an error here (see
 * tessaro_hrtf_is_valid). */
TESSARO_EXPORT tessaro_hrtf* tessaro_hrtf_create(const char* path);
/* Copies length bytes of data; the caller keeps its own buffer. Null only when memory runs out
 * or data is null. */
TESSARO_EXPORT tessaro_hrtf* tessaro_hrtf_create_buffer(const void* data, size_t length);
/* Takes the handle off every listener still using it (see above), then frees it; null does
 * nothing. */
TESSARO_EXPORT void tessaro_hrtf_destroy(tessaro_hrtf* hrtf);

/* True when the bytes are a valid HRTF set that a renderer can use. A set holding a filter (an
 * HOA channel or a binaural-direct ear) longer than 4096 taps is not: no head-related response
 * is that long, and the renderer's cost grows with its longest filter. */
TESSARO_EXPORT bool tessaro_hrtf_is_valid(const tessaro_hrtf* hrtf);

#ifdef __cplusplus
}
#endif

#endif
