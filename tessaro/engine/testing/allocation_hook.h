// Test hook on the engine's allocator (hx_malloc, hx_realloc) and on operator new: counts every
// allocation and can refuse one of them or all from some point on, to prove that processing
// allocates nothing and that an operation which meets a failed allocation leaves its object as
// it was. Linked into a test executable, its definitions take the place of the kernel's.
#ifndef TESSARO_ENGINE_TESTING_ALLOCATION_HOOK_H_
#define TESSARO_ENGINE_TESTING_ALLOCATION_HOOK_H_

namespace allocation_hook {

// Allocations made on any thread since the program started.
long Count();
// Refuses the allocation `index` allocations from now (0 = the next one), and only that one.
void FailOne(long index);
// Lets `successes` allocations through, then refuses every later one until Reset.
void FailFrom(long successes);
void Reset();

}  // namespace allocation_hook

#endif  // TESSARO_ENGINE_TESTING_ALLOCATION_HOOK_H_
