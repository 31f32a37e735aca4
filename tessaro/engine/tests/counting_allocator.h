// Counts every heap allocation of the process, from any library, by taking the place of the C
// allocator's entry points (glibc keeps its own under __libc_*). Sanitizer builds bring their own
// allocator; there the hook is absent and Counting() is false.
#ifndef TESSARO_ENGINE_TESTS_COUNTING_ALLOCATOR_H_
#define TESSARO_ENGINE_TESTS_COUNTING_ALLOCATOR_H_

namespace counting_allocator {

// True when the hook is in place.
bool Counting();
// Allocations (malloc, calloc, realloc, aligned forms, and operator new through them) so far.
long Count();

}  // namespace counting_allocator

#endif  // TESSARO_ENGINE_TESTS_COUNTING_ALLOCATOR_H_
