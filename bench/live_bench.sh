#!/usr/bin/env bash
# A live table's delay from the owner's change to a follower's phone, beside the raw SSE
# delivery to a plain EventSource page (bench/web/live_bench.mjs); prints "name value" lines.
#   bench/live_bench.sh [native-build-dir]     (default build/test; needs its tallykeep-service)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
scripts/web.sh >/dev/null
[ -x "$build/service/tallykeep-service" ] || cmake --build "$build" --target tallykeep-service
lock=$(sha256sum tests/web/package-lock.json | cut -c1-16)
if [ "$(cat tests/web/node_modules/.tk-lock 2>/dev/null)" != "$lock" ]; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error && echo "$lock" >node_modules/.tk-lock)
fi
node bench/web/live_bench.mjs --service "$build/service/tallykeep-service" --site build/web/site \
  --changes "${TK_LIVE_BENCH_CHANGES:-40}"
