#!/usr/bin/env bash
# Builds the libFuzzer harnesses (tests/fuzz/) with clang into build-fuzz/, the whole code
# instrumented with AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for SECONDS
# (default 15) on one core. Exits non-zero when a harness crashes, leaks, hangs or grows past
# its memory limit; the input that did it is kept in build-fuzz/fuzz-crashes/.
#   scripts/fuzz.sh          # the short run of scripts/test.sh
#   scripts/fuzz.sh 600      # a longer hunt: ten minutes each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
case "$seconds" in '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number (got '$seconds')" >&2; exit 2 ;; esac
harnesses=(fuzz_level_pack fuzz_save_codec fuzz_save_file fuzz_line_reader fuzz_line_touch fuzz_language fuzz_sound_file)

# UBSan's "function" check is left out: with coverage and ASan, clang 14 cannot compile the
# coroutines' frames with it ("Cannot represent a difference across sections").
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLON_BENCH=OFF -DQUILLON_WINDOW=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-sanitize=function" >/dev/null
cmake --build build-fuzz -j "${QUILLON_JOBS:-6}" --target fuzz_corpora "${harnesses[@]}"

mkdir -p build-fuzz/fuzz-work build-fuzz/fuzz-crashes
failed=()
for h in "${harnesses[@]}"; do
  seeds=build-fuzz/tests/fuzz/corpus/${h#fuzz_}
  work=build-fuzz/fuzz-work/$h  # grows from run to run; the seeds stay as built
  mkdir -p "$work"
  echo "== $h: ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/tests/fuzz/$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz-crashes/$h-" "$work" "$seeds" \
    >"build-fuzz/fuzz-work/$h.log" 2>&1; then
    tail -n 40 "build-fuzz/fuzz-work/$h.log" >&2
    failed+=("$h")
  else
    grep -E "stat::number_of_executed_units|cov: " "build-fuzz/fuzz-work/$h.log" | tail -n 1
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: crashed: ${failed[*]} (inputs in build-fuzz/fuzz-crashes/)" >&2
  exit 1
fi
echo "fuzz.sh: ${#harnesses[@]} harnesses ran ${seconds} s each without a fault"
