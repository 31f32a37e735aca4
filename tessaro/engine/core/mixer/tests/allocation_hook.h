// Test hook on the engine's allocator (hx_malloc, hx_realloc) and on operator new: counts every
// allocation and can refuse one of them or all from some point on, to prove that Mix allocates
// nothing and that a setter which meets a failed allocation leaves the Mixer as it was.
#ifndef TESSARO_ENGINE_CORE_MIXER_TESTS_ALLOCATION_HOOK_H_
#define TESSARO_ENGINE_CORE_MIXER_TESTS_ALLOCATION_HOOK_H_

namespace allocation_hook {

// Allocations made on any thread since the program started.
long Count();
// Refuses the allocation `index` allocations from now (0 = the next one), and only that one.
void FailOne(long index);
// Lets `successes` allocations through, then refuses every later one until Reset.
void FailFrom(long successes);
void Reset();

}  // namespace allocation_hook

#endif  // TESSARO_ENGINE_CORE_MIXER_TESTS_ALLOCATION_HOOK_H_
