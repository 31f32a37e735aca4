// Small HRTF sets a renderer can use, written by the .hrtf writer, shared by the fuzzers and
// their seed corpus.
#ifndef TESSARO_ENGINE_FUZZ_FUZZ_SETS_H_
#define TESSARO_ENGINE_FUZZ_FUZZ_SETS_H_

#include <cstdint>
#include <vector>

namespace fuzz {

// Variant 0: orders 1 to 3 and four measured speakers at 44100, 48000 and 96000 Hz, 32 taps.
// Variant 1: orders 1 and 2 at 48000 Hz only, 200 taps, and speakers in two containers.
std::vector<uint8_t> RenderableSet(int variant);

}  // namespace fuzz

#endif  // TESSARO_ENGINE_FUZZ_FUZZ_SETS_H_
