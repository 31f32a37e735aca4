/* Heap blocks and raw memory operations. Thin forwards to the C library: they add no checks,
 * never touch the error slot and may be called from any thread. Blocks the libraries hand to
 * their callers come from hx_malloc and are released with hx_free. */
#ifndef HX_MEMORY_H
#define HX_MEMORY_H

#include <stddef.h>

#include "hx_export.h"

HX_EXTERN_C_BEGIN

HX_EXPORT void* hx_malloc(size_t size);
HX_EXPORT void* hx_realloc(void* block, size_t size);
/* A null block does nothing. */
HX_EXPORT void hx_free(void* block);
/* Buffers must not overlap; use hx_memmove when they may. */
HX_EXPORT void* hx_memcpy(void* destination, const void* source, size_t count);
HX_EXPORT void* hx_memset(void* buffer, int value, size_t count);
HX_EXPORT void* hx_memmove(void* destination, const void* source, size_t count);
HX_EXPORT int hx_memcmp(const void* a, const void* b, size_t count);

HX_EXTERN_C_END

#endif
