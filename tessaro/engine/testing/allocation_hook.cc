/*
 * Admit stands in front of hx_malloc, hx_realloc and the operator new forms: it records each
 * request and decides whether it goes on to malloc or realloc. Arm picks the refused request
 * relative to the count at that moment, so a test arms right before the operation it examines and
 * calls Reset afterwards. Without a sanitizer, an admitted request then enters the malloc or
 * realloc defined further down, which adds to a separate process count; a refused one never gets
 * there.
 */
#include "allocation_hook.h"

#include <errno.h>
#include <stdlib.h>

#include <atomic>
#include <new>

#include "hx_memory.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSARO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSARO_SANITIZED_BUILD 1
#endif
#endif

// The replacements must win over the libraries' definitions at run time as well, whatever the
// build's default visibility.
#define TESSARO_HOOK_EXPORT __attribute__((visibility("default")))

namespace {

std::atomic<long> g_count{0};
std::atomic<long> g_process_count{0};
std::atomic<size_t> g_largest{0};
// Index of the refused request, counted from the arming call; -1 when disarmed.
std::atomic<long> g_failure{-1};
std::atomic<bool> g_persistent{false};
std::atomic<long> g_armed_at{0};

bool Admit(size_t size) {
  size_t largest = g_largest.load();
  // A failed exchange reloads largest, so the loop ends once this size is stored or another thread
  // has stored one at least as big.
  while (size > largest && !g_largest.compare_exchange_weak(largest, size)) {
  }
  // Armed at count 10 with index 2, requests 10 and 11 pass and 12 is refused; 13 passes after
  // FailOne but not after FailFrom. Refused requests use up an index too.
  const long index = g_count++ - g_armed_at.load();
  const long failure = g_failure.load();
  if (failure < 0) return true;
  return g_persistent.load() ? index < failure : index != failure;
}

void Arm(long index, bool persistent) {
  // Disarming first means that a request loading g_failure between these stores is admitted.
  g_failure.store(-1);
  g_persistent.store(persistent);
  g_armed_at.store(g_count.load());
  g_failure.store(index);
}

}  // namespace

namespace allocation_hook {

long Count() { return g_count.load(); }
size_t Largest() { return g_largest.load(); }
void ForgetLargest() { g_largest.store(0); }
void FailOne(long index) { Arm(index, false); }
void FailFrom(long successes) { Arm(successes, true); }
void Reset() { g_failure.store(-1); }

#if defined(TESSARO_SANITIZED_BUILD)
bool CountsProcess() { return false; }
#else
bool CountsProcess() { return true; }
#endif
long ProcessCount() { return g_process_count.load(); }

}  // namespace allocation_hook

extern "C" TESSARO_HOOK_EXPORT void* hx_malloc(size_t size) {
  return Admit(size) ? malloc(size) : nullptr;
}

// A refusal returns null without touching the old block, which the caller still owns.
extern "C" TESSARO_HOOK_EXPORT void* hx_realloc(void* block, size_t size) {
  return Admit(size) ? realloc(block, size) : nullptr;
}

TESSARO_HOOK_EXPORT void* operator new(size_t size) {
  // malloc(0) may return null, which would be taken for a failure here, so a zero size asks for
  // one byte; Admit still records 0.
  void* block = Admit(size) ? malloc(size ? size : 1) : nullptr;
  if (!block) throw std::bad_alloc();
  return block;
}

TESSARO_HOOK_EXPORT void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Admit(size) ? malloc(size ? size : 1) : nullptr;
}

TESSARO_HOOK_EXPORT void* operator new[](size_t size) { return operator new(size); }
TESSARO_HOOK_EXPORT void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
TESSARO_HOOK_EXPORT void operator delete(void* block) noexcept { free(block); }
TESSARO_HOOK_EXPORT void operator delete(void* block, size_t) noexcept { free(block); }
TESSARO_HOOK_EXPORT void operator delete[](void* block) noexcept { free(block); }
TESSARO_HOOK_EXPORT void operator delete[](void* block, size_t) noexcept { free(block); }

#if !defined(TESSARO_SANITIZED_BUILD)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

namespace {
// Relaxed order is enough: the count publishes no other data.
void CountedByProcess() { g_process_count.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

TESSARO_HOOK_EXPORT void* malloc(size_t size) {
  CountedByProcess();
  return __libc_malloc(size);
}

TESSARO_HOOK_EXPORT void* calloc(size_t count, size_t size) {
  CountedByProcess();
  return __libc_calloc(count, size);
}

TESSARO_HOOK_EXPORT void* realloc(void* block, size_t size) {
  CountedByProcess();
  return __libc_realloc(block, size);
}

TESSARO_HOOK_EXPORT void* memalign(size_t alignment, size_t size) {
  CountedByProcess();
  return __libc_memalign(alignment, size);
}

TESSARO_HOOK_EXPORT void* aligned_alloc(size_t alignment, size_t size) {
  CountedByProcess();
  return __libc_memalign(alignment, size);
}

TESSARO_HOOK_EXPORT int posix_memalign(void** block, size_t alignment, size_t size) {
  CountedByProcess();
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* allocated = __libc_memalign(alignment, size);
  // Failure travels in the return value, and *block keeps its old value.
  if (allocated == nullptr) return ENOMEM;
  *block = allocated;
  return 0;
}
}
#endif
