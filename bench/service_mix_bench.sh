#!/usr/bin/env bash
# The reliability tests' mix of sign-in (5 %), upload (40 %), list (25 %) and fetch (30 %) by
# 200 clients, on SQLite and on 3 instances on one PostgreSQL database:
# - closed loop, 60 s (each client sends its next request as soon as the last is answered): the
#   most the service takes, and its latency when saturated;
# - open loop at the goal, 2,500 requests/s offered (1,000 uploads/s), 60 s: p50/p99 of all
#   requests and of each kind, each timed from its scheduled start;
# - the capacity at the goal: the offered rate stepped up x1.25 from the goal, STEP s a step, to
#   the highest at which the p99 of all requests stays <= 100 ms with no error (stepped down
#   /1.25 when the goal rate itself misses).
# The load average is printed after each run.
#   bench/service_mix_bench.sh [build-dir] [step-seconds]
# BUILD must hold tests/test_reliability (a build with the tests). Prints "name value" lines.
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
step=${2:-10}
goal_rate=2500
goal_p99_ms=100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$build/tests/test_reliability" ] || { echo "no $build/tests/test_reliability: build the tests there" >&2; exit 1; }

filter_of() { [ "$1" = sqlite ] && echo 'ReliabilityServiceLoad.Many*' || echo 'ReliabilityServiceInstances.*'; }
load_average() { cut -d' ' -f1-3 /proc/loadavg | tr ' ' /; }

# One run of the mix: engine (sqlite or pg3), offered rate (0: closed loop), seconds. Prints
# "requests p50 p99 uploads_per_s signin_p50/p99 upload_p50/p99 list_p50/p99 fetch_p50/p99
# others_p99 late_p99 result"; a failed run shows its failures on stderr.
mix_run() {
  local out="$work/$1-$2-$3.txt" env=(TK_LONG_LOAD=1 TK_LOAD_SECONDS="$3")
  [ "$2" = 0 ] || env+=(TK_LOAD_RATE="$2")
  env "${env[@]}" "$build/tests/test_reliability" --gtest_filter="$(filter_of "$1")" >"$out" 2>&1 || true
  grep -q 'OK \]' "$out" || grep -B2 -A12 'Failure' "$out" | head -40 >&2
  awk '/ clients, .*requests, p50/ {
         for (i = 1; i <= NF; i++) {
           if ($i == "requests,") req = $(i - 1)
           if ($i == "p50") p50 = $(i + 1)
           if ($i == "p99") p99 = $(i + 1)
           if ($i == "acknowledged") up = $(i - 1)
         } }
       /p50\/p99 ms:/ {
         for (i = 1; i <= NF; i++) {
           if ($i ~ /^(sign-in|upload|list|fetch)$/ && $(i + 1) ~ /\//) kind[$i] = $(i + 1)
           if ($i == "fetch" && $(i + 1) == "p99") others = $(i + 2)
           if ($i == "late") late = $(i + 2)
         } }
       /OK \]/ { ok = 1 }
       END { printf "%s %.1f %.1f %.0f %s %s %s %s %.1f %.1f %s\n", req, p50, p99, up, kind["sign-in"], kind["upload"],
                    kind["list"], kind["fetch"], others, late, ok ? "0-errors" : "FAILED" }' "$out"
}
# "a/b" of two latencies, rounded.
pair() { awk -v s="$1" 'BEGIN { split(s, v, "/"); printf "%.1f/%.1f", v[1], v[2] }'; }

# The highest offered rate, from the goal up by x1.25, at which p99 <= the goal with no error;
# when the goal rate itself misses, the highest below it, down by /1.25 (8 steps at most each
# way). Prints "rate uploads_per_s p99 load steps" (rate 0: none met), steps as rate:p99.
meets() { [ "$2" = 0-errors ] && awk -v p="$1" -v g="$goal_p99_ms" 'BEGIN { exit !(p <= g) }'; }
capacity() {
  local rate=$goal_rate factor=1.25 best=0 best_up=0 best_p99="-" best_load="-" steps="" k p99 up result
  for k in $(seq 8); do
    read -r _ _ p99 up _ _ _ _ _ _ result < <(mix_run "$1" "$rate" "$step")
    steps+="${steps:+,}$rate:$p99"
    if meets "$p99" "$result"; then
      best=$rate best_up=$up best_p99=$p99 best_load=$(load_average)
      [ "$factor" = 1.25 ] || break
    else
      [ "$factor" = 1.25 ] && [ "$best" != 0 ] && break
      factor=0.8
    fi
    rate=$(awk -v r="$rate" -v f="$factor" 'BEGIN { printf "%.0f", r * f }')
  done
  echo "$best $best_up $best_p99 $best_load $steps"
}

for engine in sqlite pg3; do
  read -r req p50 p99 up signin upload list fetch others late result < <(mix_run "$engine" 0 60)
  echo "${engine}_closed_requests $req"
  echo "${engine}_closed_p50_ms $p50"
  echo "${engine}_closed_p99_ms $p99"
  echo "${engine}_closed_uploads_per_s $up"
  echo "${engine}_closed_sign_in_p50_p99_ms $(pair "$signin")"
  echo "${engine}_closed_without_sign_in_p99_ms $others"
  echo "${engine}_closed_result $result"
  echo "${engine}_closed_load_average $(load_average)"
  read -r req p50 p99 up signin upload list fetch others late result < <(mix_run "$engine" "$goal_rate" 60)
  echo "${engine}_open_requests $req"
  echo "${engine}_open_p50_ms $p50"
  echo "${engine}_open_p99_ms $p99"
  echo "${engine}_open_uploads_per_s $up"
  echo "${engine}_open_sign_in_p50_p99_ms $(pair "$signin")"
  echo "${engine}_open_upload_p50_p99_ms $(pair "$upload")"
  echo "${engine}_open_list_p50_p99_ms $(pair "$list")"
  echo "${engine}_open_fetch_p50_p99_ms $(pair "$fetch")"
  echo "${engine}_open_sent_late_p99_ms $late"
  echo "${engine}_open_result $result"
  echo "${engine}_open_load_average $(load_average)"
  read -r rate cap_up cap_p99 cap_load steps < <(capacity "$engine")
  echo "${engine}_capacity_requests_per_s $rate"
  echo "${engine}_capacity_uploads_per_s $cap_up"
  echo "${engine}_capacity_p99_ms $cap_p99"
  echo "${engine}_capacity_load_average $cap_load"
  echo "${engine}_capacity_steps $steps"
done
echo "goal_requests_per_s $goal_rate"
echo "goal_p99_ms $goal_p99_ms"
