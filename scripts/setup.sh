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

run_tests() {
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

main_job() {
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=OFF
  echo "Built:"
  find build/release -maxdepth 5 -name 'lib*.so' -printf '  %p\n' | sort
  # The engine's own demonstration: a generated tone circling the listener, rendered binaurally
  # with the default HRTF set.
  build/release/examples/tessaro_circle -H build/release/hrtf/default.hrtf \
    -o build/release/circle.wav -s 8 -p 4
  echo "Rendered build/release/circle.wav (8 s tone circling the head; listen on headphones)"
}

all_tests() {
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=ON -DTESSARO_BUILD_BENCH=ON
  run_tests build/release
  local prebuilt=-DTESSARO_DEFAULT_HRTF_PREBUILT=$root/build/release/hrtf/default.hrtf
  configure_and_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_SANITIZE=address "$prebuilt"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_tests build/asan -LE slow
  configure_and_build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_SANITIZE=thread "$prebuilt"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_tests build/tsan -L threaded
  if [ -x scripts/fuzz.sh ]; then scripts/fuzz.sh; fi
}

benchmarks() {
  configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_BENCH=ON
  build/release/bench/tessaro_bench "$@"
}

command=${1:-main}
shift || true
case "$command" in
  main) install_packages; main_job ;;
  test) install_packages; all_tests ;;
  bench) install_packages; benchmarks "$@" ;;
  *) echo "usage: $0 main|test|bench" >&2; exit 2 ;;
esac
