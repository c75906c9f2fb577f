#!/usr/bin/env bash
# The web service under wrk, each figure beside its reference in the same run:
# - GET /gambling.json for a user with 10,000 games (wrk: 4 threads, 64 connections) beside
#   nginx serving the same reply body as a static file (its workers can read the file; any reply
#   but 200 from nginx fails the bench), as is and gzip-compressed (as browsers ask for it; nginx
#   sends the same file pre-compressed), with the CPU wrk itself took (% of one core): the
#   closed loop's p99 is mostly its 64 connections over the rate, so a client that cannot keep
#   up shows as the server's latency;
# - POST /gambling.json of a 10-match game by 200 users over 200 connections on SQLite, then the
#   stored count against the uploads answered 201;
# - the same POST through nginx to 3 instances on one PostgreSQL database (scripts/serve-scaled.sh);
# - sign-in of a known e-mail with a wrong password beside an unknown e-mail (median ms);
# - the floor of 200 connections asking for the banner feed, beside the 200-client mix
#   (bench/service_mix_bench.sh).
#   bench/service_bench.sh [build-dir] [seconds]
# Prints one "name value" line per figure for run_all.sh.
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# nginx's workers run as nobody: they must be able to reach the body they serve.
chmod 755 "$work"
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
  curl -sf -X POST "${2:-$base}/create-user.json" --data-urlencode "name=Bench $1" --data-urlencode "email=bench$1@example.com" \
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
# 10,000 uploads over one kept-alive connection.
for _ in $(seq 10000); do
  printf 'url = "%s/gambling.json"\nrequest = "POST"\nheader = "UserToken: %s"\nheader = "Content-Type: application/x-www-form-urlencoded"\ndata-binary = "@%s"\noutput = "/dev/null"\nnext\n' \
    "$base" "$reader" "$work/game.json"
done | sed '$d' >"$work/uploads.curl"
curl -sf -K "$work/uploads.curl"
curl -sf -H "UserToken: $reader" "$base/gambling.json" >"$work/list.json"
listed=$(jq '.gamblings | length' "$work/list.json")
[ "$listed" = 10000 ] || { echo "expected 10000 games, the list holds $listed" >&2; exit 1; }

# nginx serving the same body, same content type, no logging.
mkdir -p "$work/nginx/root" "$work/nginx/tmp"
cp "$work/list.json" "$work/nginx/root/gambling.json"
gzip -k -6 "$work/nginx/root/gambling.json"
chmod 755 "$work/nginx" "$work/nginx/root"
chmod 644 "$work/nginx/root/gambling.json" "$work/nginx/root/gambling.json.gz"
nginx_port=$(free_port)
cat >"$work/nginx/nginx.conf" <<EOF
worker_processes auto;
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
    gzip_static on;
    # nginx at its best for a static file (both are off by default).
    sendfile on;
    tcp_nopush on;
  }
}
EOF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" &
pids+=($!)
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$nginx_port/gambling.json" -o /dev/null && break; sleep 0.1; done
nginx_status=$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$nginx_port/gambling.json")
[ "$nginx_status" = 200 ] || { echo "nginx answers $nginx_status, not 200: no baseline" >&2; exit 1; }

# wrk's latency table and its rate, as "p99_ms requests_per_s non2xx".
wrk_figures() {
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    $1 == "99%" { p99 = ms($2) }
    $1 == "Requests/sec:" { rate = $2 }
    /Non-2xx/ { bad = $NF }
    END { printf "%.2f %.0f %d\n", p99, rate, bad + 0 }'
}

# Stops the bench when wrk met any socket error (connect, read, write or time-out) in the run
# saved as $work/NAME.txt: its figures would leave those requests out. A wrk that could not
# connect at all prints no rate and would read as a run of zeros.
check_sockets() {  # name...
  local name errors
  for name in "$@"; do
    grep -q '^Requests/sec:' "$work/$name.txt" || { echo "wrk made no requests in the $name run: no figure" >&2; exit 1; }
    errors=$(sed -n 's/^ *Socket errors: //p' "$work/$name.txt")
    [ -z "$errors" ] || { echo "wrk met socket errors in the $name run ($errors): no figure" >&2; exit 1; }
  done
}

# "p99_ms requests_per_s non2xx wrk_cpu_pct" of one GET run: name url [header...]
get_run() {
  local name=$1 url=$2
  shift 2
  local headers=()
  for h in "$@"; do headers+=(-H "$h"); done
  /usr/bin/time -f %P -o "$work/$name.cpu" wrk -t4 -c64 -d"${seconds}s" --latency "${headers[@]}" "$url" >"$work/$name.txt"
  echo "$(wrk_figures <"$work/$name.txt") $(tr -d '%' <"$work/$name.cpu")"
}
nginx_url="http://127.0.0.1:$nginx_port/gambling.json"
gzip_size=$(curl -sf -H "Accept-Encoding: gzip" -H "UserToken: $reader" "$base/gambling.json" | wc -c)
nginx_gzip_size=$(curl -sf -H "Accept-Encoding: gzip" "$nginx_url" | wc -c)
read -r get_p99 get_rate get_bad get_cpu < <(get_run get "$base/gambling.json" "UserToken: $reader")
read -r ref_p99 ref_rate ref_bad ref_cpu < <(get_run nginx "$nginx_url")
read -r gz_p99 gz_rate gz_bad gz_cpu < <(get_run get-gzip "$base/gambling.json" "UserToken: $reader" "Accept-Encoding: gzip")
read -r refgz_p99 refgz_rate refgz_bad refgz_cpu < <(get_run nginx-gzip "$nginx_url" "Accept-Encoding: gzip")
check_sockets get nginx get-gzip nginx-gzip
[ "$ref_bad" = 0 ] && [ "$refgz_bad" = 0 ] ||
  { echo "nginx answered $ref_bad / $refgz_bad requests with something but 2xx" >&2; exit 1; }

# Uploads by 200 users, each request under the next user's token; every upload answered 201 is
# counted against the games stored.
post_run() {  # base label
  local tokens=() k
  for k in $(seq 200); do tokens+=("$(sign_up "$2$k" "$1")"); done
  {
    echo "local tokens = {"
    printf '"%s",\n' "${tokens[@]}"
    echo "}"
    cat <<EOF
local file = io.open("$work/game.json")
local body = file:read("*a")
file:close()
local n = 0
request = function()
  n = n + 1
  return wrk.format("POST", "/gambling.json",
    {["UserToken"] = tokens[n % #tokens + 1], ["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
EOF
  } >"$work/post-$2.lua"
  wrk -t4 -c200 -d"${seconds}s" --latency -s "$work/post-$2.lua" "$1/gambling.json" >"$work/post-$2.txt"
  local stored=0 token
  for token in "${tokens[@]}"; do
    stored=$((stored + $(curl -sf -H "UserToken: $token" "$1/gambling.json" | jq '.gamblings | length')))
  done
  read -r p99 rate bad < <(wrk_figures <"$work/post-$2.txt")
  echo "$p99 $rate $bad $(awk '/requests in/ { print $1 }' "$work/post-$2.txt") $stored"
}
read -r post_p99 post_rate post_bad answered stored < <(post_run "$base" writer)
check_sockets post-writer
# The floor under the mixes' 200 clients on this machine as it is now: 200 connections asking
# the same service for the banner feed, which touches neither the database nor a hash.
wrk -t4 -c200 -d"${seconds}s" --latency "$base/mobilegames/banners.xml" >"$work/floor.txt"
check_sockets floor
read -r floor_p99 floor_rate floor_bad < <(wrk_figures <"$work/floor.txt")
[ "$floor_bad" = 0 ] || { echo "the feed answered $floor_bad requests with something but 2xx" >&2; exit 1; }

# A wrong password for a known e-mail beside an unknown e-mail, each from an address of its own
# (127.0.0.N) so that no limit steps in: the same work either way.
sign_in_ms() {  # email address
  curl -s -o /dev/null -w '%{time_total}' --interface "$2" -X POST "$base/authenticate.json" \
    --data-urlencode "email=$1" --data-urlencode "password=errada-123"
}
known=() unknown=()
for k in $(seq 20); do
  sign_up "timing$k" >/dev/null
  known+=("$(sign_in_ms "bench-timing$k@example.com" "127.0.0.$((10 + k))")")
  unknown+=("$(sign_in_ms "ninguem$k@example.com" "127.0.0.$((40 + k))")")
done
median_ms() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", 1000 * v[int((NR + 1) / 2)] }'; }

# 3 instances on one PostgreSQL database behind nginx.
scaled_port=$(free_port)
"$here/../scripts/serve-scaled.sh" 3 --data-dir "$work/scaled" --port "$scaled_port" --build "$build" >"$work/scaled.out" 2>&1 &
pids+=($!)
for _ in $(seq 300); do grep -q '^listening on ' "$work/scaled.out" && break; sleep 0.1; done
grep -q '^listening on ' "$work/scaled.out" || { cat "$work/scaled.out" >&2; exit 1; }
read -r scaled_p99 scaled_rate scaled_bad scaled_answered scaled_stored < <(post_run "http://127.0.0.1:$scaled_port" scaled)
check_sockets post-scaled

share() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", 100 * a / b }'; }
echo "load_average_at_end $(cut -d' ' -f1-3 /proc/loadavg | tr ' ' /)"
echo "get_p99_ms $get_p99"
echo "get_rps $get_rate"
echo "get_non2xx $get_bad"
echo "get_wrk_cpu_pct $get_cpu"
echo "nginx_p99_ms $ref_p99"
echo "nginx_rps $ref_rate"
echo "nginx_wrk_cpu_pct $ref_cpu"
echo "get_share_of_nginx_pct $(share "$get_rate" "$ref_rate")"
echo "get_gzip_bytes $gzip_size"
echo "nginx_gzip_bytes $nginx_gzip_size"
echo "get_gzip_p99_ms $gz_p99"
echo "get_gzip_rps $gz_rate"
echo "get_gzip_non2xx $gz_bad"
echo "get_gzip_wrk_cpu_pct $gz_cpu"
echo "nginx_gzip_p99_ms $refgz_p99"
echo "nginx_gzip_rps $refgz_rate"
echo "nginx_gzip_wrk_cpu_pct $refgz_cpu"
echo "get_gzip_share_of_nginx_pct $(share "$gz_rate" "$refgz_rate")"
echo "post_rps $post_rate"
echo "post_p99_ms $post_p99"
echo "post_non2xx $post_bad"
echo "post_answered $answered"
echo "post_stored $stored"
echo "post3_rps $scaled_rate"
echo "post3_share_of_sqlite_pct $(share "$scaled_rate" "$post_rate")"
echo "post3_p99_ms $scaled_p99"
echo "post3_non2xx $scaled_bad"
echo "post3_answered $scaled_answered"
echo "post3_stored $scaled_stored"
echo "sign_in_known_ms $(median_ms "${known[@]}")"
echo "sign_in_unknown_ms $(median_ms "${unknown[@]}")"
echo "floor_p99_ms $floor_p99"
echo "floor_rps $floor_rate"
