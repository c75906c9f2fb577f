#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays the committed corpora (fuzz/corpus/<target>/)
# and fuzzes each target for a short while. Any crash, leak, time-out or memory blow-up fails
# the script; the input that caused it is kept in build/fuzz/artifacts/.
#
#   scripts/fuzz.sh                              # CI: 20 s per target, 2 at a time
#   TK_FUZZ_SECONDS=600 scripts/fuzz.sh          # the long local run
#   scripts/fuzz.sh json_reply_fuzz              # some targets only
#   TK_FUZZ_REUSE_BUILD=1 TK_FUZZ_BUILD_DIR=build/asan scripts/fuzz.sh   # the sanitizer build's targets
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TK_FUZZ_BUILD_DIR:-build/fuzz}
seconds=${TK_FUZZ_SECONDS:-20}
jobs=${TK_FUZZ_JOBS:-2}

if [ "${TK_FUZZ_REUSE_BUILD:-0}" != 1 ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTK_FUZZ=ON -DTK_BUILD_TESTS=OFF -DTK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target tk_fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/artifacts" "$build/logs"

run_target() {
  local target=$1 exe="$build/fuzz/$1" work="$build/corpus/$1" log="$build/logs/$1.log"
  local limits=(-rss_limit_mb=2048 -timeout=10 -artifact_prefix="$build/artifacts/$target-")
  mkdir -p "$work"
  if ! "$exe" "${limits[@]}" -runs=0 "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "$target: FAILED replaying fuzz/corpus/$target (see $log)"
    return 1
  fi
  if ! "$exe" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work" "fuzz/corpus/$target" >>"$log" 2>&1; then
    echo "$target: FAILED (see $log and $build/artifacts/)"
    return 1
  fi
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  echo "$target: ok, $runs runs in ${seconds} s, $(grep -o 'cov: [0-9]*' "$log" | tail -1)"
}
export -f run_target
export build seconds

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {}
