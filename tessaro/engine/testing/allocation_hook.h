// Test hook on the heap, one per test executable that links it. It replaces the engine's
// allocator (hx_malloc, hx_realloc) and operator new, counting each request and refusing a chosen
// one or all from some point on, to prove that processing allocates nothing and that an operation
// meeting a failed allocation leaves its object as it was. In builds without a sanitizer it also
// takes the place of the C allocator's entry points (glibc keeps its own as __libc_*), so that
// every allocation of the process, from any library, is counted.
#ifndef TESSARO_ENGINE_TESTING_ALLOCATION_HOOK_H_
#define TESSARO_ENGINE_TESTING_ALLOCATION_HOOK_H_

#include <cstddef>

namespace allocation_hook {

// Requests to hx_malloc, hx_realloc and operator new on any thread since the program started.
long Count();
// Bytes of the largest of those requests since the last ForgetLargest (or the start).
std::size_t Largest();
void ForgetLargest();

// Refuses the request `index` requests from now (0 = the next one), and only that one.
void FailOne(long index);
// Lets `successes` requests through, then refuses every later one until Reset.
void FailFrom(long successes);
void Reset();

// Whether the C allocator is hooked: false in sanitizer builds, whose runtime owns it.
bool CountsProcess();
// Calls of malloc, calloc, realloc and the aligned forms in the whole process; 0 when
// CountsProcess is false.
long ProcessCount();

}  // namespace allocation_hook

#endif  // TESSARO_ENGINE_TESTING_ALLOCATION_HOOK_H_
