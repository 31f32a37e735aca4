/*
 * Forwards to the C library unchanged, so its rules apply: a failed allocation returns null, and
 * freeing null does nothing.
 */
#include <cstdlib>
#include <cstring>

#include "hx_memory.h"

void* hx_malloc(size_t size) { return std::malloc(size); }

void* hx_realloc(void* block, size_t size) { return std::realloc(block, size); }

void hx_free(void* block) { std::free(block); }

// The two ranges must not overlap; hx_memmove handles those that do.
void* hx_memcpy(void* destination, const void* source, size_t count) {
  return std::memcpy(destination, source, count);
}

void* hx_memset(void* buffer, int value, size_t count) { return std::memset(buffer, value, count); }

void* hx_memmove(void* destination, const void* source, size_t count) {
  return std::memmove(destination, source, count);
}

int hx_memcmp(const void* a, const void* b, size_t count) { return std::memcmp(a, b, count); }
