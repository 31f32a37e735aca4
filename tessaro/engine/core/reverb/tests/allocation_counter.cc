/*
 * Routes hx_malloc, hx_realloc and the operator new forms through one gate that counts the request
 * and may refuse it before the C library is reached. Both counters are atomic, so threads share
 * one total and one budget of permitted successes. Releasing memory bypasses the gate.
 */
#include "allocation_counter.h"

#include <stdlib.h>

#include <atomic>
#include <new>

#include "hx_memory.h"

namespace {

std::atomic<long> g_count{0};
// Allocations still allowed to succeed; negative means no limit.
std::atomic<long> g_remaining{-1};

// Refused requests are counted too. The exchange reloads the budget when another thread changed
// it, so two threads cannot both take the last permit. With a budget of 2, two calls succeed and
// the value stays at 0 until it is stored anew.
bool Admit() {
  ++g_count;
  long remaining = g_remaining.load();
  while (remaining >= 0) {
    if (remaining == 0) return false;
    if (g_remaining.compare_exchange_weak(remaining, remaining - 1)) return true;
  }
  return true;
}

}  // namespace

namespace allocation_counter {

long Count() { return g_count.load(); }
void FailAfter(long successes) { g_remaining.store(successes); }
void Reset() { g_remaining.store(-1); }

}  // namespace allocation_counter

// These definitions take the place of the kernel's for everything linked into the test.
extern "C" void* hx_malloc(size_t size) { return Admit() ? malloc(size) : nullptr; }

extern "C" void* hx_realloc(void* block, size_t size) {
  return Admit() ? realloc(block, size) : nullptr;
}

void* operator new(size_t size) {
  // malloc(0) may return null, which would look like a refusal, so an empty request asks for one
  // byte.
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
