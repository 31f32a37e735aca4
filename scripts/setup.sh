#!/usr/bin/env bash
# One entry point for a fresh Debian bookworm machine.
#   scripts/setup.sh main   install packages, build in Release, run the main job
#   scripts/setup.sh test   install packages, build and run every test (Release, ASan+UBSan, TSan)
#   scripts/setup.sh bench  install packages, build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libmysofa-dev libeigen3-dev libsoxr-dev
  libsndfile1-dev sox libfftw3-dev libspatialaudio-dev time
  juce-modules-source libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libxcomposite-dev libfreetype-dev libfontconfig1-dev libcurl4-openssl-dev libasound2-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri fonts-liberation2 fonts-dejavu-core xvfb xauth
  libsdbus-c++-dev dbus python3-dbusmock python3-dbus python3-gi
)

install_packages() {
  if [ "${TESSARO_SKIP_APT:-0}" = 1 ]; then return; fi
  local sudo=""
  if [ "$(id -u)" != 0 ]; then sudo=sudo; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

# The executables behind the tests labelled "threaded" in a built tree, by target name.
threaded_test_targets() {
  ctest --test-dir "$1" -L threaded --show-only=json-v1 | python3 -c '
import json, os, sys
names = set()
for test in json.load(sys.stdin)["tests"]:
    for word in test.get("command", []):
        if os.path.isabs(word) and os.path.isfile(word) and os.access(word, os.X_OK) \
                and not word.endswith(".sh") and not word.startswith("/usr/"):
            names.add(os.path.basename(word))
print("\n".join(sorted(names)))'
}

run_tests() {
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

# Installs the plug-in where Linux VST3 hosts look, replacing an older copy of the bundle (which
# carries its libraries and a copy of the default HRTF set), and puts the default HRTF set into
# the plug-in's HRTF folder unless one is there already: a set the user put there is kept.
install_plugin() {
  local bundle=$1/plugin/Vortane_artefacts/Release/VST3/Vortane.vst3
  local plugins=$HOME/.vst3
  mkdir -p "$plugins"
  rm -rf "$plugins/Vortane.vst3"
  cp -R "$bundle" "$plugins/"
  local data=${XDG_DATA_HOME:-$HOME/.local/share}
  if [ -n "${VORTANE_DATA_DIR:-}" ]; then data=$VORTANE_DATA_DIR/data; fi
  local hrtf=$data/Zelt/VortaneData
  mkdir -p "$hrtf"
  if [ ! -e "$hrtf/default.hrtf" ]; then cp "$1/hrtf/default.hrtf" "$hrtf/default.hrtf"; fi
  echo "Installed $plugins/Vortane.vst3 (HRTF sets in $hrtf)"
}

main_job() {
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=OFF
  install_plugin build/release
  echo "Built:"
  find build/release -maxdepth 5 -name 'lib*.so' -printf '  %p\n' | sort
  # The engine's own demonstration: a generated tone circling the listener, rendered binaurally
  # with the default HRTF set.
  build/release/examples/tessaro_circle -H build/release/hrtf/default.hrtf \
    -o build/release/circle.wav -s 8 -p 4
  echo "Rendered build/release/circle.wav (8 s tone circling the head; listen on headphones)"
  # The plug-in itself, as a host runs it: the test host loads the installed bundle and renders
  # a generated 7.1.4 scene, a tone of its own on each speaker in turn, to binaural stereo.
  build/release/plugin/tests/host/vortane_host render "$HOME/.vst3/Vortane.vst3" \
    build/release/demo-binaural.wav --tones 24 --inputs 12 --bus surround
  echo "Rendered $root/build/release/demo-binaural.wav through the installed plug-in" \
    "(24 s, 7.1.4 speakers in turn; listen on headphones)"
}

# The engine and kernel suites built with clang: it compiles some code differently enough (the
# alignment of vector types) to expose faults gcc hides. The plug-in is left out.
clang_engine_tests() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSARO_BUILD_TESTS=ON -DTESSARO_BUILD_PLUGIN=OFF "$@"
  cmake --build "$dir" -j "$jobs" --target tessaro/engine/all tessaro/kernel/all
  run_tests "$dir/tessaro/kernel"
  run_tests "$dir/tessaro/engine"
}

all_tests() {
  # Plug-in tests keep data, settings and logs out of the user's folders, and the plug-ins they
  # load ask a closed port on 127.0.0.1 for updates instead of the maker's server.
  VORTANE_DATA_DIR=$(mktemp -d)
  export VORTANE_DATA_DIR
  mkdir -p "$VORTANE_DATA_DIR/config/Zelt"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="versionServer" val="http://127.0.0.1:9"/>\n</PROPERTIES>\n' \
    > "$VORTANE_DATA_DIR/config/Zelt/Zelt Tools Version.settings"
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=ON -DTESSARO_BUILD_BENCH=ON
  run_tests build/release
  local prebuilt=-DTESSARO_DEFAULT_HRTF_PREBUILT=$root/build/release/hrtf/default.hrtf
  configure_and_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_SANITIZE=address "$prebuilt"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_tests build/asan
  cmake -S "$root" -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_SANITIZE=thread "$prebuilt"
  # Only the suites that run under TSan are built there; the Release build names them.
  mapfile -t threaded < <(threaded_test_targets build/release)
  cmake --build build/tsan -j "$jobs" --target "${threaded[@]}"
  # The suppressions name one race inside JUCE's own VST3 wrapper that bundle tests meet (see the
  # file); our code stays fully checked.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$root/plugin/tests/tsan_suppressions.txt \
    run_tests build/tsan -L threaded
  clang_engine_tests build/clang -DCMAKE_BUILD_TYPE=Release "$prebuilt"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    clang_engine_tests build/clang-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_SANITIZE=address "$prebuilt"
  if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
  fuzz_state_blocks build/fuzz
}

# The plug-in's state-block reader under libFuzzer (clang, ASan+UBSan) for a bounded time.
fuzz_state_blocks() {
  local dir=$1
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARO_BUILD_FUZZ=ON -DTESSARO_BUILD_TESTS=ON -DTESSARO_SANITIZE=
  cmake --build "$dir" --target framing_reader_fuzzer
  mkdir -p "$dir/framing_corpus"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$dir/plugin/framework/fuzz/framing_reader_fuzzer" -max_total_time="${TESSARO_FUZZ_SECONDS:-60}" \
    -max_len=4096 -timeout=10 "$dir/framing_corpus"
  # The product's saved-state reader, from seeds of the chunk's own layout.
  cmake --build "$dir" --target state_chunk_fuzzer state_chunk_fuzz_seeds
  mkdir -p "$dir/state_chunk_corpus"
  "$dir/plugin/processor/fuzz/state_chunk_fuzz_seeds" "$dir/state_chunk_corpus"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$dir/plugin/processor/fuzz/state_chunk_fuzzer" -max_total_time="${TESSARO_FUZZ_SECONDS:-60}" \
    -max_len=131072 -timeout=10 -rss_limit_mb=2048 "$dir/state_chunk_corpus"
}

benchmarks() {
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_BENCH=ON
  build/release/bench/tessaro_bench "$@"
  # The whole plug-in through the test host; its own binary, so only when no filter was given.
  if [ $# -eq 0 ]; then build/release/bench/vortane_host_bench; fi
}

command=${1:-main}
shift || true
case "$command" in
  main) install_packages; main_job ;;
  test) install_packages; all_tests ;;
  bench) install_packages; benchmarks "$@" ;;
  *) echo "usage: $0 main|test|bench" >&2; exit 2 ;;
esac
