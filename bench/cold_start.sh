#!/usr/bin/env bash
# Cold start of tallykeep to its first presented frame, headless and under Xvfb, beside a bare
# SDL2 program that opens a window and presents one frame. Needs hyperfine and Xvfb.
#   bench/cold_start.sh [build-dir]
set -euo pipefail
build=${1:-build/release}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"; [ -n "${xvfb:-}" ] && kill "$xvfb"' EXIT
printf 'wait 0.017\nquit\n' > "$data/quit.txt"

cc -O2 -o "$data/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

Xvfb :91 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=:91 SDL_AUDIODRIVER=dummy

hyperfine -N --warmup 3 --runs 30 --export-markdown "$data/cold.md" \
  -n "bare SDL2 window (x11)" "$data/bare_sdl" \
  -n "tallykeep window (x11)" "$build/tallykeep --data-dir $data/app --script $data/quit.txt" \
  -n "tallykeep headless" "env SDL_VIDEODRIVER=offscreen $build/tallykeep --headless --data-dir $data/app --script $data/quit.txt"
cat "$data/cold.md"
