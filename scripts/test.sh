#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, and runs every test with CTest.
# Screens render headless (SDL's offscreen video driver); the tests start the servers they need.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${TK_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Check >/dev/null
cmake --build "$build" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure --timeout 300
