// Test hook on the engine's allocator: counts hx_malloc, hx_realloc and operator new calls and
// can make them fail, to prove that processing allocates nothing and that failures are handled.
#ifndef TESSARO_ENGINE_CORE_REVERB_TESTS_ALLOCATION_COUNTER_H_
#define TESSARO_ENGINE_CORE_REVERB_TESTS_ALLOCATION_COUNTER_H_

namespace allocation_counter {

// Allocations made on any thread since the program started.
long Count();

// Lets the next `successes` allocations succeed and fails every later one, until Reset.
void FailAfter(long successes);
void Reset();

}  // namespace allocation_counter

#endif  // TESSARO_ENGINE_CORE_REVERB_TESTS_ALLOCATION_COUNTER_H_
