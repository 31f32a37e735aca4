/* The per-thread error slot: how every library of the system reports synchronous failures.
 *
 * An operation that can fail clears the slot when it starts, raises one code on its failing
 * path and returns null, 0 or false; the caller checks the return value first and only then
 * reads the code with hx_get_error. A code raised on one thread is never seen on another.
 * All operations may be called from any thread and cannot fail. */
#ifndef HX_ERROR_H
#define HX_ERROR_H

#include "hx_export.h"

/* The codes the libraries raise; 0 means no error. */
#define HX_ERROR_NONE 0
/* A read, write, seek or size query on an opened file failed. */
#define HX_ERROR_IO 1
/* The file cannot be opened. */
#define HX_ERROR_CANNOT_OPEN 2
/* Malformed or unsupported content (file header, address or UUID text). */
#define HX_ERROR_INVALID_CONTENT 5

HX_EXTERN_C_BEGIN

/* Stores code in the calling thread's slot, replacing any code there; 0 clears it. */
HX_EXPORT void hx_raise_error(int code);
/* Returns the calling thread's code and clears the slot, so a second call returns 0. */
HX_EXPORT int hx_get_error(void);
HX_EXPORT void hx_reset_error(void);
/* "No Error" for 0, the empty text for every other code; never null, owned by the library. */
HX_EXPORT const char* hx_get_error_string(int code);

HX_EXTERN_C_END

#endif
