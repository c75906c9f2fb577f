#!/usr/bin/env bash
# Runs Tallykeep: installs what is missing, builds, starts the reference web service on
# loopback with its data in the user's data folder, and opens the app pointed at it. Ctrl-C or
# closing the window stops both. Without a display, or with --tour DIR, the app runs headless
# on its guided tour (fresh data folders of its own) and prints where the screenshots went.
# The service also serves the web app (scripts/web.sh; TK_WEB=0 skips it) at /app/ and its
# address is printed with a QR code; TK_LISTEN=HOST:PORT and TK_TLS_CERT/TK_TLS_KEY (HTTPS,
# which phones need for installing) let a phone on the local network reach it.
#   scripts/run.sh [--tour DIR]
set -euo pipefail
tour=""
case "${1:-}" in
  "") ;;
  --tour) [ $# -eq 2 ] || { echo "usage: scripts/run.sh [--tour DIR]" >&2; exit 2; }; tour=$(realpath -m -- "$2") ;;
  *) echo "usage: scripts/run.sh [--tour DIR]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${TK_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTK_BUILD_TESTS=OFF -DTK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${TK_JOBS:-$(nproc)}" --target tallykeep tallykeep-service
web=()
if [ "${TK_WEB:-1}" != 0 ]; then scripts/web.sh >/dev/null && web=(--web-dir build/web/site); fi
tls=()
if [ -n "${TK_TLS_CERT:-}" ]; then tls=(--tls-cert "$TK_TLS_CERT" --tls-key "$TK_TLS_KEY"); fi

# The app uses its own data folder, the same as when started alone; the local service keeps its
# database beside it.
shared=${XDG_DATA_HOME:-$HOME/.local/share}
service_data=$shared/tallykeep-service
app_data=()
headless=0
if [ -n "$tour" ] || [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  headless=1
  # The tour creates an account and plays games: it gets fresh folders of its own.
  tour_data=$(mktemp -d)
  service_data=$tour_data/service
  app_data=(--data-dir "$tour_data/app")
elif [ -d "$shared/tallykeep/service" ] && [ ! -e "$service_data" ]; then
  # Earlier versions kept the service's data inside the app's folder.
  mv "$shared/tallykeep/service" "$service_data"
  if [ -f "$shared/tallykeep/service.log" ]; then mv "$shared/tallykeep/service.log" "$service_data/"; fi
fi
mkdir -p "$service_data"
log=$service_data/service.log

coproc SERVICE { exec "$build/service/tallykeep-service" --listen "${TK_LISTEN:-127.0.0.1:0}" --data-dir "$service_data" \
  "${web[@]}" "${tls[@]}" 2>>"$log"; }
service_pid=$SERVICE_PID
stop() {
  kill "$service_pid" 2>/dev/null || true
  wait "$service_pid" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM
read -r -t 20 ready <&"${SERVICE[0]}" || { echo "tallykeep: the service did not start; see $log" >&2; exit 1; }
base="http${tls:+s}://${ready#listening on }"
echo "Service at $base (data in $service_data)"
if [ ${#web[@]} -gt 0 ]; then
  echo "Web app at $base/app/"
  qrencode -t ANSIUTF8 "$base/app/" || true
fi

app=("$build/tallykeep" "${app_data[@]}"
     --set "VessoraRequestUrl=$base"
     --set "BannerFeedUrl=$base/mobilegames/banners.xml"
     --set "AnalyticsCollectUrl=$base/collect")

if [ "$headless" = 1 ]; then
  shots=${tour:-${TK_TOUR_DIR:-$PWD/tour-screenshots}}
  [ -n "$tour" ] || echo "No display found: running the app headless on its guided tour."
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "${app[@]}" --tour "$shots" >/dev/null 2>"$tour_data/app.log" ||
    { echo "tallykeep: the tour stopped; see $tour_data/app.log" >&2; exit 1; }
  echo "Tour screenshots: $shots"
else
  "${app[@]}"
fi
