#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz (each instruments its own code with ASan
# and UBSan) and runs each for a bounded
# time over a seed corpus written by the .hrtf writer.
#   TESSARO_FUZZ_SECONDS   run time of each fuzzer (default 60)
#   TESSARO_FUZZ_BUILD     build directory (default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TESSARO_FUZZ_BUILD:-build/fuzz}
seconds=${TESSARO_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARO_BUILD_FUZZ=ON -DTESSARO_BUILD_TESTS=ON -DTESSARO_SANITIZE=
cmake --build "$build" --target hrtf_descriptor_fuzzer hrtf_fuzz_seeds

fuzz_dir="$build/tessaro/engine/core/hrtf/fuzz"
corpus="$build/hrtf_corpus"
mkdir -p "$corpus"
"$fuzz_dir/hrtf_fuzz_seeds" "$corpus"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$fuzz_dir/hrtf_descriptor_fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -print_final_stats=1 "$corpus"
