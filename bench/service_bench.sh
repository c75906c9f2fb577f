#!/usr/bin/env bash
# The web service under wrk, each figure beside its reference in the same run:
# - GET /gambling.json for a user with 1,000 games (2 threads, 64 connections) beside nginx
#   serving the same reply body as a static file;
# - POST /gambling.json of a 10-match game (2 threads, 32 connections), then a count of the
#   games stored against the uploads answered 201.
#   bench/service_bench.sh [build-dir] [seconds]
# Prints one "name value" line per figure for run_all.sh.
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# The service, its address read from the line it prints once it listens.
"$build/service/tallykeep-service" --data-dir "$work/service" --listen 127.0.0.1:0 >"$work/service.out" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q '^listening on ' "$work/service.out" && break; sleep 0.05; done
base="http://$(awk '/^listening on / { print $3; exit }' "$work/service.out")"

sign_up() {
  curl -sf -X POST "$base/create-user.json" --data-urlencode "name=Bench $1" --data-urlencode "email=bench$1@example.com" \
    --data-urlencode "password=segredo123" --data-urlencode "gender=" --data-urlencode "birthday=0000-00-00" |
    jq -r .user_token
}

# A finished running game of `matches` matches, two pairs.
game_json() {
  python3 - "$1" <<'EOF'
import json, sys
n = int(sys.argv[1])
matches = [{"time": "00:07:45", "scores": [{"player": 0, "points": 12 + m}, {"player": 1, "points": 7}]} for m in range(n)]
print(json.dumps({"game": "truco", "type": "running", "num_matches": n, "type_players": "doubles", "num_players": 4,
                  "players": ["Ana e Bia", "Caio e Duda"], "matches": matches}, separators=(",", ":")))
EOF
}

reader=$(sign_up reader)
game_json 10 >"$work/game.json"
# 1,000 uploads over one kept-alive connection.
for _ in $(seq 1000); do
  printf 'url = "%s/gambling.json"\nrequest = "POST"\nheader = "UserToken: %s"\nheader = "Content-Type: application/x-www-form-urlencoded"\ndata-binary = "@%s"\noutput = "/dev/null"\nnext\n' \
    "$base" "$reader" "$work/game.json"
done | sed '$d' >"$work/uploads.curl"
curl -sf -K "$work/uploads.curl"
curl -sf -H "UserToken: $reader" "$base/gambling.json" >"$work/list.json"
listed=$(jq '.gamblings | length' "$work/list.json")
[ "$listed" = 1000 ] || { echo "expected 1000 games, the list holds $listed" >&2; exit 1; }

# nginx serving the same body, same content type, no logging.
mkdir -p "$work/nginx/root" "$work/nginx/tmp"
cp "$work/list.json" "$work/nginx/root/gambling.json"
nginx_port=$(free_port)
cat >"$work/nginx/nginx.conf" <<EOF
worker_processes 1;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/tmp;
  proxy_temp_path $work/nginx/tmp;
  fastcgi_temp_path $work/nginx/tmp;
  uwsgi_temp_path $work/nginx/tmp;
  scgi_temp_path $work/nginx/tmp;
  types { }
  default_type "application/json; charset=utf-8";
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/nginx/root;
  }
}
EOF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" &
pids+=($!)
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$nginx_port/gambling.json" -o /dev/null && break; sleep 0.1; done

# wrk's latency table and its rate, as "p99_ms requests_per_s non2xx".
wrk_figures() {
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    $1 == "99%" { p99 = ms($2) }
    $1 == "Requests/sec:" { rate = $2 }
    /Non-2xx/ { bad = $NF }
    END { printf "%.2f %.0f %d\n", p99, rate, bad + 0 }'
}

wrk -t2 -c64 -d"${seconds}s" --latency -H "UserToken: $reader" "$base/gambling.json" >"$work/get.txt"
read -r get_p99 get_rate get_bad < <(wrk_figures <"$work/get.txt")
wrk -t2 -c64 -d"${seconds}s" --latency "http://127.0.0.1:$nginx_port/gambling.json" >"$work/nginx.txt"
read -r ref_p99 ref_rate _ < <(wrk_figures <"$work/nginx.txt")

writer=$(sign_up writer)
cat >"$work/post.lua" <<EOF
wrk.method = "POST"
wrk.headers["UserToken"] = "$writer"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local file = io.open("$work/game.json")
wrk.body = file:read("*a")
file:close()
EOF
wrk -t2 -c32 -d"${seconds}s" --latency -s "$work/post.lua" "$base/gambling.json" >"$work/post.txt"
read -r post_p99 post_rate post_bad < <(wrk_figures <"$work/post.txt")
answered=$(awk '/requests in/ { print $1 }' "$work/post.txt")
stored=$(curl -sf -H "UserToken: $writer" "$base/gambling.json" | jq '.gamblings | length')

echo "get_p99_ms $get_p99"
echo "get_rps $get_rate"
echo "get_non2xx $get_bad"
echo "nginx_p99_ms $ref_p99"
echo "nginx_rps $ref_rate"
echo "get_share_of_nginx_pct $(awk -v a="$get_rate" -v b="$ref_rate" 'BEGIN { printf "%.1f", 100 * a / b }')"
echo "post_rps $post_rate"
echo "post_p99_ms $post_p99"
echo "post_non2xx $post_bad"
echo "post_answered $answered"
echo "post_stored $stored"
