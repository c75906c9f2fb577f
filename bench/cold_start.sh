#!/usr/bin/env bash
# Cold start of tallykeep to its first drawn frame, headless and in an X window, beside a
# bare SDL2 program that opens a window and presents one frame (with SDL's default renderer,
# and with its software renderer as tallykeep's window uses). Needs hyperfine and a display
# (DISPLAY, as run_all.sh sets it; otherwise an Xvfb of its own).
#   bench/cold_start.sh [build-dir] [json-out]
set -euo pipefail
build=${1:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb"' EXIT
# One frame, rasterised (a headless run draws only when asked), then quit. A wait runs frames
# until it is covered to within half a frame; a window's first frame takes real time, so a
# wait of a whole frame (17 ms) ran a second frame there, after a frame's sleep.
printf 'wait 0.009\ndraw\nquit\n' > "$data/quit.txt"

cc -O2 -o "$data/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

if [ -z "${DISPLAY:-}" ]; then
  Xvfb :91 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY=:91
fi
export SDL_AUDIODRIVER=dummy
# The banner feed is asked of a closed local port, so no run waits on the network.
offline="--set BannerFeedUrl=http://127.0.0.1:9/banners.xml"

hyperfine -N --warmup 3 --runs 30 --export-markdown "$data/cold.md" --export-json "${2:-$data/cold.json}" \
  -n "bare SDL2 window (x11)" "$data/bare_sdl" \
  -n "bare SDL2 software window (x11)" "$data/bare_sdl software" \
  -n "tallykeep window (x11)" "$build/tallykeep --data-dir $data/app $offline --script $data/quit.txt" \
  -n "bare SDL2 offscreen" "env SDL_VIDEODRIVER=offscreen $data/bare_sdl" \
  -n "tallykeep headless" "env SDL_VIDEODRIVER=offscreen $build/tallykeep --headless --data-dir $data/app $offline --script $data/quit.txt"
cat "$data/cold.md"
