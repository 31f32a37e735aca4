#include "allocation_hook.h"

#include <stdlib.h>

#include <atomic>
#include <new>

#include "hx_memory.h"

namespace {

std::atomic<long> g_count{0};
// Index of the refused allocation, counted from the arming call; -1 when disarmed.
std::atomic<long> g_failure{-1};
std::atomic<bool> g_persistent{false};
std::atomic<long> g_armed_at{0};

bool Admit() {
  const long index = g_count++ - g_armed_at.load();
  const long failure = g_failure.load();
  if (failure < 0) return true;
  return g_persistent.load() ? index < failure : index != failure;
}

void Arm(long index, bool persistent) {
  g_failure.store(-1);
  g_persistent.store(persistent);
  g_armed_at.store(g_count.load());
  g_failure.store(index);
}

}  // namespace

namespace allocation_hook {

long Count() { return g_count.load(); }
void FailOne(long index) { Arm(index, false); }
void FailFrom(long successes) { Arm(successes, true); }
void Reset() { g_failure.store(-1); }

}  // namespace allocation_hook

// These definitions take the place of the kernel's for everything linked into the test.
extern "C" void* hx_malloc(size_t size) { return Admit() ? malloc(size) : nullptr; }

extern "C" void* hx_realloc(void* block, size_t size) {
  return Admit() ? realloc(block, size) : nullptr;
}

void* operator new(size_t size) {
  void* block = Admit() ? malloc(size ? size : 1) : nullptr;
  if (!block) throw std::bad_alloc();
  return block;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Admit() ? malloc(size ? size : 1) : nullptr;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
