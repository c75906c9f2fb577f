#!/usr/bin/env bash
# The whole bench in one command: a release build, then every figure beside its reference in
# the same run, printed as one table (docs/performance.md explains each row).
#   bench/run_all.sh [build-dir]        (default build-perf, and its tests in build-dir-tests; takes about 30 minutes)
# Installs what it needs (Xvfb, hyperfine, wrk, nginx, jq) when missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-perf}
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTK_BUILD_TESTS=OFF >/dev/null
ninja -C "$build" -j6 >/dev/null
cc -O2 -o "$work/bare_sdl" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
offline=(--set BannerFeedUrl=http://127.0.0.1:9/banners.xml --set VessoraRequestUrl=http://127.0.0.1:9)

echo "cold start..." >&2
"$here/cold_start.sh" "$build" "$work/cold.json" >/dev/null
cold() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median * 1000' "$work/cold.json"; }
# The spread of a cold start: its fastest and slowest of the 30 runs.
cold_range() { jq -r --arg n "$1" '.results[] | select(.command == $n) | "\(.min * 1000 | floor)-\(.max * 1000 | ceil)"' "$work/cold.json"; }

echo "memory..." >&2
peak_kb() { /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || true; cat "$work/rss"; }
rss_bare=$(peak_kb "$work/bare_sdl")
rss_bare_sw=$(peak_kb "$work/bare_sdl" software)
rss_bare_off=$(SDL_VIDEODRIVER=offscreen peak_kb "$work/bare_sdl")
rss_headless=$(SDL_VIDEODRIVER=offscreen peak_kb "$build/tallykeep" --headless --data-dir "$work/app2" "${offline[@]}" --script "$here/open_play_screen.txt")
# The whole app in a window, from its start through the loading screen to the play screen.
rss_window_app=$(peak_kb "$build/tallykeep" --data-dir "$work/app3" "${offline[@]}" --script "$here/open_play_screen.txt")

echo "idle CPU (2 x 2 x 30 s, app and bare loop in turn)..." >&2
idle() { "$build/bench/idle_bench" --benchmark_format=json 2>/dev/null >"$work/idle.json"; jq '.benchmarks[0].cpu_pct_of_one_core' "$work/idle.json"; }
bare() { "$work/bare_sdl" "$@" idle 30 | awk '{ print $5 }'; }
idle_cpu=$(idle); bare_idle=$(bare); bare_idle_sw=$(bare software)
idle_cpu2=$(idle); bare_idle2=$(bare); bare_idle_sw2=$(bare software)
# The window's memory with the play screen opened directly (no start screens, no request).
rss_window=$(jq '.benchmarks[0].peak_rss_mb * 1024 | floor' "$work/idle.json")

echo "frames, allocations, record..." >&2
"$build/bench/play_bench" --benchmark_format=json >"$work/play.json" 2>/dev/null
play() { jq -r --arg n "$1" --arg f "$2" '.benchmarks[] | select(.name == $n) | .[$f]' "$work/play.json"; }
"$build/bench/model_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/model.json" 2>/dev/null
model() { jq -r --arg n "$1_median" '.benchmarks[] | select(.name == $n) | .real_time' "$work/model.json"; }
"$build/bench/engine_bench" --benchmark_format=json >"$work/engine.json" 2>/dev/null
"$build/bench/sheet_bench" --benchmark_format=json >"$work/sheet.json" 2>/dev/null
sheet() { jq -r --arg n "$1" --arg f "$2" '.benchmarks[] | select(.name | startswith($n + "/")) | .[$f]' "$work/sheet.json"; }
echo "history list..." >&2
"$build/bench/history_bench" --benchmark_format=json >"$work/history.json" 2>/dev/null
hist() { jq -r --arg n "$1" --arg f "$2" '.benchmarks[] | select(.name == $n) | .[$f]' "$work/history.json"; }
"$build/bench/kept_games_bench" --benchmark_format=json >"$work/kept.json" 2>/dev/null
kept() { jq -r --arg n "$1" '.benchmarks[] | select(.name == $n) | .real_time' "$work/kept.json"; }
"$build/bench/reply_gzip_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/gzip.json" 2>/dev/null
gz() { jq -r --arg n "$1_median" --arg f "$2" '.benchmarks[] | select(.name == $n) | .[$f]' "$work/gzip.json"; }

echo "service (4 runs of 10 s of wrk)..." >&2
"$here/service_bench.sh" "$build" 10 >"$work/service.txt"
svc() { awk -v k="$1" '$1 == k { print $2 }' "$work/service.txt"; }

echo "service mix (200 clients: closed and open loop, 60 s each, then 10 s steps up from the goal)..." >&2
# The mix is the reliability tests' load test, so it runs from a release build with the tests.
cmake -S "$root" -B "$build-tests" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTK_BUILD_BENCH=OFF >/dev/null
ninja -C "$build-tests" -j6 tallykeep-service test_reliability >/dev/null
"$here/service_mix_bench.sh" "$build-tests" 10 >"$work/mix.txt"
mix() { awk -v k="$1" '$1 == k { print $2 }' "$work/mix.txt"; }
# One mix row's measure: engine, open or closed.
mix_figures() {
  echo "p50 $(mix "$1_$2_p50_ms") / p99 $(mix "$1_$2_p99_ms") ms, $(mix "$1_$2_uploads_per_s") uploads/s, $(mix "$1_$2_result"); sign-in $(mix "$1_$2_sign_in_p50_p99_ms") ms"
}

echo "live table (the web app as a follower, 40 changes)..." >&2
"$here/live_bench.sh" "$build" >"$work/live.txt"
live() { awk -v k="$1" '$1 == k { print $2 }' "$work/live.txt"; }
echo "web app in headless Chromium (3 runs of each page, 60 s idle)..." >&2
web_rows=$(TK_WEB_BENCH_FORMAT=markdown "$root/bench/web_bench.sh" "$build")

strip -o "$work/tallykeep.stripped" "$build/tallykeep"
size_mb=$(stat -c %s "$work/tallykeep.stripped" | awk '{ printf "%.2f", $1 / 1048576 }')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
f1() { awk -v a="$1" 'BEGIN { printf "%.1f", a }'; }
f2() { awk -v a="$1" 'BEGIN { printf "%.2f", a }'; }
mb() { awk -v a="$1" 'BEGIN { printf "%.1f", a / 1024 }'; }

cat <<EOF
| What | Goal | Measured | Reference (same run) | Ratio |
|---|---|---|---|---|
| Cold start to first drawn frame, X window (Xvfb), median (range of 30) | <= 60 ms, <= 3x bare | $(f1 "$(cold "tallykeep window (x11)")") ms ($(cold_range "tallykeep window (x11)")) | bare SDL2 window $(f1 "$(cold "bare SDL2 window (x11)")") ms ($(cold_range "bare SDL2 window (x11)")) | $(ratio "$(cold "tallykeep window (x11)")" "$(cold "bare SDL2 window (x11)")")x |
| Cold start to first drawn frame, headless, median (range of 30) | <= 60 ms | $(f1 "$(cold "tallykeep headless")") ms ($(cold_range "tallykeep headless")) | bare SDL2 offscreen $(f1 "$(cold "bare SDL2 offscreen")") ms ($(cold_range "bare SDL2 offscreen")) | $(ratio "$(cold "tallykeep headless")" "$(cold "bare SDL2 offscreen")")x |
| Cold start, X window, beside a bare window drawing as tallykeep's does (SDL's software renderer) | — | $(f1 "$(cold "tallykeep window (x11)")") ms | bare SDL2 software window $(f1 "$(cold "bare SDL2 software window (x11)")") ms ($(cold_range "bare SDL2 software window (x11)")) | $(ratio "$(cold "tallykeep window (x11)")" "$(cold "bare SDL2 software window (x11)")")x |
| Peak RSS, X window, start to the 4-column play screen (bench/open_play_screen.txt) | <= bare SDL2 window + 25 MB | $(mb "$rss_window_app") MB | bare SDL2 window $(mb "$rss_bare") MB; with its software renderer $(mb "$rss_bare_sw") MB | $(awk -v a="$rss_window_app" -v b="$rss_bare" 'BEGIN { printf "%+.1f", (a - b) / 1024 }') MB; $(awk -v a="$rss_window_app" -v b="$rss_bare_sw" 'BEGIN { printf "%+.1f", (a - b) / 1024 }') MB |
| Peak RSS, X window, 4-column play screen opened directly (idle_bench) | <= bare SDL2 window + 25 MB | $(mb "$rss_window") MB | bare SDL2 window $(mb "$rss_bare") MB; with its software renderer $(mb "$rss_bare_sw") MB | $(awk -v a="$rss_window" -v b="$rss_bare" 'BEGIN { printf "%+.1f", (a - b) / 1024 }') MB; $(awk -v a="$rss_window" -v b="$rss_bare_sw" 'BEGIN { printf "%+.1f", (a - b) / 1024 }') MB |
| Peak RSS, 4-column play screen, headless | <= 40 MB | $(mb "$rss_headless") MB | bare SDL2 offscreen $(mb "$rss_bare_off") MB | $(ratio "$rss_headless" "$rss_bare_off")x |
| CPU, play screen open 30 s, clock running (two runs) | <= 1 % of a core and <= bare | $(f2 "$idle_cpu") % / $(f2 "$idle_cpu2") % | bare SDL2 idle loop $(f2 "$bare_idle") % / $(f2 "$bare_idle2") %; with its software renderer $(f2 "$bare_idle_sw") % / $(f2 "$bare_idle_sw2") % | $(ratio "$idle_cpu" "$bare_idle")x; $(ratio "$idle_cpu" "$bare_idle_sw")x |
| Heap allocations in the clock-tick frame (the most in one frame), 4 / 12 groups | <= 10 | $(play "BM_PlayScreenSteadyFrameAllocations/4/iterations:1" most_allocs_in_a_frame) / $(play "BM_PlayScreenSteadyFrameAllocations/12/iterations:1" most_allocs_in_a_frame) (none on $(awk -v p="$(play "BM_PlayScreenSteadyFrameAllocations/12/iterations:1" frames_with_allocs_pct)" 'BEGIN { printf "%.1f", 100 - p }') % of frames) | — | — |
| Whole frame of the 12-group play screen, software renderer: median / p99 | median <= 2 ms | $(f2 "$(play BM_PlayScreen12GroupsFrameAndDraw p50_ms)") / $(f2 "$(play BM_PlayScreen12GroupsFrameAndDraw p99_ms)") ms | one opaque fill of the canvas $(f2 "$(play BM_ReferenceOneOpaqueCanvasFill p50_ms)") / $(f2 "$(play BM_ReferenceOneOpaqueCanvasFill p99_ms)") ms | $(ratio "$(play BM_PlayScreen12GroupsFrameAndDraw p50_ms)" "$(play BM_ReferenceOneOpaqueCanvasFill p50_ms)")x |
| Frames of the 12-group play screen as drawn, clock running (only what changed): median / p99 | — | $(f2 "$(play BM_PlayScreen12GroupsFrameAndChangedDraw p50_ms)") / $(f2 "$(play BM_PlayScreen12GroupsFrameAndChangedDraw p99_ms)") ms | one opaque fill of the canvas $(f2 "$(play BM_ReferenceOneOpaqueCanvasFill p50_ms)") ms | $(ratio "$(play BM_PlayScreen12GroupsFrameAndChangedDraw p50_ms)" "$(play BM_ReferenceOneOpaqueCanvasFill p50_ms)")x |
| JSON text, 99 matches x 12 groups | <= 100 us | $(f1 "$(model BM_RecordJsonText)") us | nlohmann dump $(f1 "$(model BM_ReferenceNlohmannDumpOfTheSameDocument)") us | $(ratio "$(model BM_RecordJsonText)" "$(model BM_ReferenceNlohmannDumpOfTheSameDocument)")x |
| Save + load of its state, with the sync | <= 5 ms | $(f2 "$(model BM_SaveAndLoadState)") ms | write + fsync $(f2 "$(model BM_ReferencePlainWriteAndFsync)") ms | $(ratio "$(model BM_SaveAndLoadState)" "$(model BM_ReferencePlainWriteAndFsync)")x |
| Service GET /gambling.json, 10,000 games (as is), 64 conn.: p99 / rate (wrk's own CPU) | <= 10 ms / >= 30 % of nginx | $(svc get_p99_ms) ms / $(svc get_rps) req/s ($(svc get_wrk_cpu_pct) %) | nginx $(svc nginx_p99_ms) ms / $(svc nginx_rps) req/s ($(svc nginx_wrk_cpu_pct) %) | $(svc get_share_of_nginx_pct) % |
| Same, gzip-compressed as browsers ask ($(svc get_gzip_bytes) bytes; nginx's pre-compressed file $(svc nginx_gzip_bytes)) | p99 <= 10 ms | $(svc get_gzip_p99_ms) ms / $(svc get_gzip_rps) req/s ($(svc get_gzip_wrk_cpu_pct) %) | nginx gzip_static $(svc nginx_gzip_p99_ms) ms / $(svc nginx_gzip_rps) req/s ($(svc nginx_gzip_wrk_cpu_pct) %) | $(svc get_gzip_share_of_nginx_pct) % |
| Floor: 200 connections asking the service for the banner feed (no database, no hash) | — | p99 $(svc floor_p99_ms) ms / $(svc floor_rps) req/s | load average at the end $(svc load_average_at_end) | — |
| Service POST /gambling.json, 10 matches, 200 users / 200 conn., SQLite | >= 1,000/s, p99 <= 100 ms, all stored | $(svc post_rps) uploads/s, p99 $(svc post_p99_ms) ms; $(svc post_answered) answered, $(svc post_non2xx) refused, $(svc post_stored) stored | — | — |
| Same, 3 instances on PostgreSQL behind nginx | more than SQLite | $(svc post3_rps) uploads/s, p99 $(svc post3_p99_ms) ms; $(svc post3_answered) answered, $(svc post3_non2xx) refused, $(svc post3_stored) stored | SQLite $(svc post_rps) uploads/s | — |
| 200 clients x 60 s mix (5 % sign-in, 40 % upload, 25 % list, 30 % fetch), open loop at 2,500 requests/s, SQLite: all requests; per kind p50/p99 | 0 errors, 1,000 uploads/s, p99 <= 100 ms | $(mix_figures sqlite open); upload $(mix sqlite_open_upload_p50_p99_ms), list $(mix sqlite_open_list_p50_p99_ms), fetch $(mix sqlite_open_fetch_p50_p99_ms) ms | load average after $(mix sqlite_open_load_average) | — |
| Same, 3 instances on PostgreSQL | as SQLite | $(mix_figures pg3 open); upload $(mix pg3_open_upload_p50_p99_ms), list $(mix pg3_open_list_p50_p99_ms), fetch $(mix pg3_open_fetch_p50_p99_ms) ms | load average after $(mix pg3_open_load_average) | — |
| Capacity at the goal: the highest offered rate (10 s steps from 2,500/s, x1.25 up, or /1.25 down when the goal rate misses) with p99 of all <= 100 ms and 0 errors, SQLite / 3 instances | 3 instances more than SQLite | $(mix sqlite_capacity_requests_per_s) / $(mix pg3_capacity_requests_per_s) requests/s ($(mix sqlite_capacity_uploads_per_s) / $(mix pg3_capacity_uploads_per_s) uploads/s, p99 $(mix sqlite_capacity_p99_ms) / $(mix pg3_capacity_p99_ms) ms); steps rate:p99 $(mix sqlite_capacity_steps) / $(mix pg3_capacity_steps) | load average $(mix sqlite_capacity_load_average) / $(mix pg3_capacity_load_average) | $(ratio "$(mix pg3_capacity_requests_per_s)" "$(mix sqlite_capacity_requests_per_s)")x |
| Same mix, closed loop (each client sends as soon as answered: the most taken), SQLite / 3 instances | — | $(mix_figures sqlite closed) / $(mix_figures pg3 closed) | load average after $(mix sqlite_closed_load_average) / $(mix pg3_closed_load_average) | $(ratio "$(mix pg3_closed_uploads_per_s)" "$(mix sqlite_closed_uploads_per_s)")x |
| Sign-in, wrong password: known / unknown e-mail (median) | the same | $(svc sign_in_known_ms) / $(svc sign_in_unknown_ms) ms | — | — |
| A 50-game history page gzip-compressed per request (fast level 1): CPU / bytes | — | $(f1 "$(gz BM_Gzip/1 cpu_time)") us / $(gz BM_Gzip/1 bytes) bytes | copying the plain page $(f2 "$(gz BM_PlainCopy cpu_time)") us ($(gz BM_PlainCopy bytes) bytes); zlib's full window and hash $(f1 "$(gz BM_GzipFullWindow cpu_time)") us; level 6 $(f1 "$(gz BM_Gzip/6 cpu_time)") us / $(gz BM_Gzip/6 bytes) bytes | $(ratio "$(gz BM_Gzip/1 cpu_time)" "$(gz BM_GzipFullWindow cpu_time)")x the full window's |
| History of 1,000 / 10,000 games, paged: first frame with games | <= 100 ms | $(f1 "$(hist BM_HistoryPaged/1000/iterations:3 first_items_ms)") / $(f1 "$(hist BM_HistoryPaged/10000/iterations:3 first_items_ms)") ms | empty list $(f1 "$(hist BM_ReferenceHistoryEmpty/0/iterations:3 first_items_ms)") ms | — |
| History of 1,000 / 10,000 games, paged: longest frame (scrolled to the end a screen a frame) | <= 16 ms | $(f1 "$(hist BM_HistoryPaged/1000/iterations:3 longest_frame_ms)") / $(f1 "$(hist BM_HistoryPaged/10000/iterations:3 longest_frame_ms)") ms | empty list $(f1 "$(hist BM_ReferenceHistoryEmpty/0/iterations:3 longest_frame_ms)") ms | — |
| History of 1,000 / 10,000 games from a service that sends them all at once: first frame / longest frame | — | $(f1 "$(hist BM_HistoryWholeListAtOnce/1000/iterations:3 first_items_ms)") / $(f1 "$(hist BM_HistoryWholeListAtOnce/10000/iterations:3 first_items_ms)") ms; $(f1 "$(hist BM_HistoryWholeListAtOnce/1000/iterations:3 longest_frame_ms)") / $(f1 "$(hist BM_HistoryWholeListAtOnce/10000/iterations:3 longest_frame_ms)") ms | — | — |
| Statistics of 10,000 kept games | <= 50 ms | $(f1 "$(kept BM_StatisticsOf10000Games)") ms | reading the same rows $(f1 "$(kept BM_ReferenceReadTheSameRows)") ms | $(ratio "$(kept BM_StatisticsOf10000Games)" "$(kept BM_ReferenceReadTheSameRows)")x |
| Opening "Minhas partidas" with 10,000 games | <= 100 ms | $(f1 "$(kept BM_OpenHistoryListWith10000Games)") ms | "Sobre o Tallykeep" $(f2 "$(kept BM_ReferenceOpenAboutScreen)") ms | $(ratio "$(kept BM_OpenHistoryListWith10000Games)" "$(kept BM_ReferenceOpenAboutScreen)")x |
| Frame of the list scrolling, software renderer | <= 16 ms | $(f2 "$(kept BM_HistoryListScrollingFrame)") ms | standing still $(f2 "$(kept BM_ReferenceHistoryListStillFrame)") ms | $(ratio "$(kept BM_HistoryListScrollingFrame)" "$(kept BM_ReferenceHistoryListStillFrame)")x |
| Storing a finished game, synced | <= 5 ms | $(f2 "$(kept BM_StoreAFinishedGame)") ms | atomic write of the record $(f2 "$(kept BM_ReferenceAtomicWriteOfTheRecord)") ms | $(ratio "$(kept BM_StoreAFinishedGame)" "$(kept BM_ReferenceAtomicWriteOfTheRecord)")x |
| Stripped release executable | <= 6 MB | $size_mb MB | — | — |
| Point change with its journal write: median / p99 | <= 1 ms | $(f2 "$(sheet BM_PointChangeWithJournalWrite p50_ms)") / $(f2 "$(sheet BM_PointChangeWithJournalWrite p99_ms)") ms | the change alone $(f2 "$(sheet BM_PointChangeAlone p50_ms)") / $(f2 "$(sheet BM_PointChangeAlone p99_ms)") ms | — |
| Opening the score sheet, 99 matches x 12 groups, with its draw: median / p99 | — | $(f2 "$(sheet BM_OpenSheet99x12 p50_ms)") / $(f2 "$(sheet BM_OpenSheet99x12 p99_ms)") ms | a play screen frame $(f2 "$(sheet BM_PlayFrame12 p50_ms)") / $(f2 "$(sheet BM_PlayFrame12 p99_ms)") ms | $(ratio "$(sheet BM_OpenSheet99x12 p50_ms)" "$(sheet BM_PlayFrame12 p50_ms)")x |
| Live table: points typed on the owner's phone shown on a follower's phone (web apps, headless Chromium), median / p95 | <= 500 ms | $(live app_follower_median_ms) / $(live app_follower_p95_ms) ms | the owner's event at a plain EventSource page $(live app_sse_median_ms) / $(live app_sse_p95_ms) ms | $(ratio "$(live app_follower_median_ms)" "$(live app_sse_median_ms)")x |
| Live table: an event posted to the service shown on a follower's phone, median / p95 | — | $(live posted_follower_median_ms) / $(live posted_follower_p95_ms) ms | the same event at a plain EventSource page $(live posted_sse_median_ms) / $(live posted_sse_p95_ms) ms | $(ratio "$(live posted_follower_median_ms)" "$(live posted_sse_median_ms)")x |
| (1,000-object engine frame: step / step + software draw) | — | $(jq -r '.benchmarks[0].real_time / 1e6' "$work/engine.json" | xargs printf "%.2f") / $(jq -r '.benchmarks[1].real_time / 1e6' "$work/engine.json" | xargs printf "%.2f") ms | — | — |
$web_rows
EOF
