/*
 * Each replaced entry point adds one to a shared atomic counter and then hands the request to
 * glibc's own implementation. The counter is never reset, so a caller reads Count before and after
 * the code it measures and takes the difference. Calls that fail are counted as well, because the
 * increment comes first.
 */
#include "counting_allocator.h"

#include <errno.h>
#include <stddef.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSARO_SANITIZED_BUILD 1
#endif
#endif

namespace {

std::atomic<long> allocations{0};

void Counted() { allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

namespace counting_allocator {

#if defined(TESSARO_SANITIZED_BUILD)
bool Counting() { return false; }
#else
bool Counting() { return true; }
#endif

long Count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace counting_allocator

#if !defined(TESSARO_SANITIZED_BUILD)
extern "C" {
// The wrappers must forward to these names: calling malloc from the malloc below would recurse
// without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
  Counted();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Counted();
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  Counted();
  return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
  Counted();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  Counted();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) {
  Counted();
  // With 8-byte pointers, 24 passes the first test but fails the second, as 24 & 23 is 16; 64
  // passes both.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* allocated = __libc_memalign(alignment, size);
  if (allocated == nullptr) return ENOMEM;
  *block = allocated;
  return 0;
}
}
#endif
