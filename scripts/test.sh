#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, and runs every test with CTest; then
# the web app tested as a phone in headless Chromium (scripts/web-test.sh), the sanitizer build
# of the core tests and a short fuzzing run (these three skipped with TK_QUICK=1). Screens
# render headless (SDL's offscreen video driver); the tests start the servers and the virtual
# display they need.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh fuzz
build=${TK_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check -DTK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --timeout 300

[ "${TK_QUICK:-0}" = 1 ] && exit 0
echo "== web app as a phone"
TK_BUILD_DIR=$build scripts/web-test.sh
echo "== sanitizer build"
scripts/sanitize.sh
echo "== fuzzing"
TK_FUZZ_BUILD_DIR=${TK_ASAN_BUILD_DIR:-build/asan} TK_FUZZ_REUSE_BUILD=1 TK_FUZZ_SECONDS=${TK_FUZZ_SECONDS:-10} \
  scripts/fuzz.sh
