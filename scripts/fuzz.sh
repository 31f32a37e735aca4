#!/usr/bin/env bash
# Builds the engine's libFuzzer targets with clang in build/fuzz-engine (the engine instrumented
# with ASan and UBSan) and runs each for a bounded time over a seed corpus written by the .hrtf
# writer: call sequences on the public C interface, and .hrtf bytes through
# tessaro_hrtf_create_buffer.
# Any finding (crash, sanitizer report, leak, an input slower than the timeout or allocating more
# than the memory limit) fails the script.
#   TESSARO_FUZZ_SECONDS   run time of each fuzzer (default 45)
#   TESSARO_FUZZ_BUILD     build directory (default build/fuzz-engine)
#   TESSARO_FUZZ_JOBS      build parallelism (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TESSARO_FUZZ_BUILD:-build/fuzz-engine}
seconds=${TESSARO_FUZZ_SECONDS:-45}
jobs=${TESSARO_FUZZ_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARO_BUILD_FUZZ=ON -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_PLUGIN=OFF -DTESSARO_SANITIZE=
cmake --build "$build" -j "$jobs" --target interface_fuzzer hrtf_bytes_fuzzer engine_fuzz_seeds

fuzz_dir="$build/tessaro/engine/fuzz"
hrtf_corpus="$build/corpus/hrtf"
interface_corpus="$build/corpus/interface"
mkdir -p "$hrtf_corpus" "$interface_corpus"
"$fuzz_dir/engine_fuzz_seeds" "$hrtf_corpus" "$interface_corpus"

run() {
  local fuzzer=$1 corpus=$2 max_len=$3
  echo "fuzzing with $fuzzer for $seconds s"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$fuzz_dir/$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
      -rss_limit_mb=3072 -malloc_limit_mb=1024 -print_final_stats=1 \
      -artifact_prefix="$build/$fuzzer-" "$corpus"
}
run interface_fuzzer "$interface_corpus" 4096
run hrtf_bytes_fuzzer "$hrtf_corpus" 16384

# The plug-in's layout XML reader, over a JUCE core that clang compiles and instruments for it,
# needs the plug-in configured: it is built in the plug-in's fuzz build, configured as the test
# command's state-block fuzzer configures it.
plugin_build=build/fuzz
cmake -S . -B "$plugin_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARO_BUILD_FUZZ=ON -DTESSARO_BUILD_TESTS=ON -DTESSARO_SANITIZE=
cmake --build "$plugin_build" -j "$jobs" --target layout_xml_fuzzer layout_xml_fuzz_seeds
layout_corpus="$plugin_build/corpus/layouts"
"$plugin_build/plugin/processor/fuzz/layout_xml_fuzz_seeds" "$layout_corpus"
fuzz_dir="$plugin_build/plugin/processor/fuzz" run layout_xml_fuzzer "$layout_corpus" 16384
