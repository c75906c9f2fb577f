#!/usr/bin/env bash
# Tests built with clang's AddressSanitizer and UndefinedBehaviorSanitizer: any finding (memory
# error, leak, undefined behaviour) stops the test that hit it, and the script exits non-zero.
# The same build holds the fuzz targets, so scripts/fuzz.sh can reuse it
# (TK_FUZZ_BUILD_DIR=build/asan TK_FUZZ_REUSE_BUILD=1).
#
#   scripts/sanitize.sh                     # CI: the platform, model, core and service tests
#   TK_SANITIZE_ALL=1 scripts/sanitize.sh   # every test, the screens' too (too slow for CI on 2 cores)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TK_ASAN_BUILD_DIR:-build/asan}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check -DTK_SANITIZE=ON -DTK_FUZZ=ON \
  -DTK_BUILD_BENCH=OFF >/dev/null
if [ "${TK_SANITIZE_ALL:-0}" = 1 ]; then
  cmake --build "$build" -j"$(nproc)"
else
  cmake --build "$build" -j"$(nproc)" --target test_platform test_model test_core test_service tallykeep-service \
    tk_fuzz_targets
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Test programs left out of this build register as "<name>_NOT_BUILT"; they are not run here.
# The real-window test runs in the main build only: the X and GL client libraries it loads keep
# allocations past exit that the leak checker cannot tell from ours.
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --timeout 600 -E '_NOT_BUILT$|^SdlBackend\.' "$@"
