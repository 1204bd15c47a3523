#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs the tests:
# once in a normal build with g++, and once with clang++ under AddressSanitizer and
# UndefinedBehaviorSanitizer, so both compilers keep the code warning-free.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# The window tests again on a real X server (above they drew offscreen through EGL when there
# was no display): a virtual one of our own, on the first free display number.
if command -v Xvfb >/dev/null; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  DISPLAY=":$n" ctest --test-dir build --output-on-failure --timeout 300 \
    -R '^(LevelPicture|LinePicture|GameCommand|WindowBackend|CaptureTool|KeyRepeat)\.'
  kill "$xvfb_pid" 2>/dev/null || true
  trap - EXIT
fi

if [ "${QUILLON_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
    -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF -DCMAKE_CXX_FLAGS=-Werror
  cmake --build build-asan-clang -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan-clang --output-on-failure -j "$jobs" --timeout 900 -LE slow
fi

# The fuzzers (tests/fuzz/), built with clang, 15 s each: a regression in a reader shows here.
bash scripts/fuzz.sh 15

# The phone build in the system Chromium, headless: consent, menu, a level solved by swipes,
# the save after a reload and the start with no network.
bash scripts/web-test.sh
