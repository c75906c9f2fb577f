#!/usr/bin/env bash
# Builds the web app: installs what is missing (emscripten, Chromium, the library sources),
# builds the C libraries once into a cache outside the clone (scripts/web/build-libs.sh), builds
# the app as WebAssembly and assembles the installable site in build/web/site/.
#   scripts/web.sh                 # TK_WEB_BUILD_DIR (build/web), TK_WEB_CACHE: see build-libs.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs
prefix=$(scripts/web/build-libs.sh)
out=$(realpath -m "${TK_WEB_BUILD_DIR:-build/web}")
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
scripts/web/stage-files.sh "$out/files"
emcmake cmake -S . -B "$out/app" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTK_WEB_PREFIX="$prefix" \
  -DTK_WEB_ASSETS="$out/files" >"$out/configure.log" 2>&1 || { cat "$out/configure.log" >&2; exit 1; }
cmake --build "$out/app" -j"$jobs" --target tallykeep
scripts/web/assemble-site.sh "$out/app" "$out/site"
echo "web app: $out/site (build $(cat "$out/site/BUILD"))"
