#!/usr/bin/env bash
# The web app's figures beside an empty SDL2 page built the same way and a blank page
# (bench/web/web_bench.mjs).
#   bench/web_bench.sh [native-build-dir]     (default build/test; needs its tallykeep-service)
#   TK_WEB_BENCH_RUNS (3) runs of each page, TK_WEB_IDLE_SECONDS (60) of idle CPU in each,
#   TK_WEB_BENCH_FORMAT=markdown: rows of bench/run_all.sh's table
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
scripts/web.sh >/dev/null
export NODE_PATH=/usr/share/nodejs
prefix=$(scripts/web/build-libs.sh)
site=$(mktemp -d)
trap 'rm -rf "$site"' EXIT
cp -r build/web/site/. "$site/"
emcc -Os bench/web/bare_sdl_web.c -o "$site/bare.js" -I"$prefix/include/SDL2" "$prefix/lib/libSDL2.a" \
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=BareModule -sALLOW_MEMORY_GROWTH=1 \
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@src/platform/backend/web/sdl_library_funcs.json
cp bench/web/bare.html bench/web/blank.html "$site/"
for file in "$site"/bare.*; do gzip -9 -k -n "$file"; brotli -q 11 -k "$file"; done
[ -x "$build/service/tallykeep-service" ] || cmake --build "$build" --target tallykeep-service
node bench/web/web_bench.mjs --service "$build/service/tallykeep-service" --site "$site" --runs "${TK_WEB_BENCH_RUNS:-3}" \
  --idle "${TK_WEB_IDLE_SECONDS:-60}" --format "${TK_WEB_BENCH_FORMAT:-text}"
