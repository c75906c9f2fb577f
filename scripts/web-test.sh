#!/usr/bin/env bash
# The web app tested as a phone: builds it (scripts/web.sh, reusing the library cache), then
# drives it in headless Chromium against the real service (tests/web/run.mjs). Failures leave
# screenshots in build/web/test-results/ (TK_WEB_BUILD_DIR: see scripts/web.sh).
#   scripts/web-test.sh [--only NAME]    # TK_BUILD_DIR: the native build with the service
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh
build=${TK_BUILD_DIR:-build/test}
[ -x "$build/service/tallykeep-service" ] || cmake --build "$build" --target tallykeep-service
# puppeteer-core as pinned in the lock file; it never downloads a browser (Debian's Chromium).
lock=$(sha256sum tests/web/package-lock.json | cut -c1-16)
if [ "$(cat tests/web/node_modules/.tk-lock 2>/dev/null)" != "$lock" ]; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error && echo "$lock" >node_modules/.tk-lock)
fi
web=${TK_WEB_BUILD_DIR:-build/web}
node tests/web/run.mjs --service "$build/service/tallykeep-service" --site "$web/site" \
  --out "$web/test-results" "$@"
