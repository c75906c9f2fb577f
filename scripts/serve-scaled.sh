#!/usr/bin/env bash
# N instances of tallykeep-service on one PostgreSQL database, behind nginx, all on loopback.
#   scripts/serve-scaled.sh N [--data-dir DIR] [--port PORT] [--build DIR]
# DIR (default ~/.local/share/tallykeep-scaled) holds the PostgreSQL cluster (postgres/, made
# on the first start), one folder per instance (instanceK/, with its service.log) and the nginx
# configuration generated for this start (nginx/nginx.conf). Prints "listening on
# 127.0.0.1:PORT" (default port 8080) once nginx answers; Ctrl-C or SIGTERM stops everything.
set -euo pipefail
cd "$(dirname "$0")/.."

count=${1:-}
[[ "$count" =~ ^[1-9][0-9]?$ ]] || { echo "usage: $0 N [--data-dir DIR] [--port PORT] [--build DIR]" >&2; exit 2; }
shift
data=${XDG_DATA_HOME:-$HOME/.local/share}/tallykeep-scaled
port=8080
build=${TK_BUILD_DIR:-build/release}
while [ $# -gt 0 ]; do
  case $1 in
    --data-dir) data=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "serve-scaled: unknown option $1" >&2; exit 2 ;;
  esac
done
service=$build/service/tallykeep-service
[ -x "$service" ] || { echo "serve-scaled: no $service; build it first (scripts/run.sh builds it)" >&2; exit 1; }
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$pg_bin" ] || { echo "serve-scaled: PostgreSQL is not installed (scripts/install-deps.sh)" >&2; exit 1; }
command -v nginx >/dev/null || { echo "serve-scaled: nginx is not installed (scripts/install-deps.sh bench)" >&2; exit 1; }

pids=()
stop() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
  # runuser does not pass signals on: the server's own pid is in its folder.
  [ -f "${cluster:-}/data/postmaster.pid" ] && kill -INT "$(head -1 "$cluster/data/postmaster.pid")" 2>/dev/null
  wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM

# PostgreSQL refuses to run as root: then it runs as the system's postgres user.
mkdir -p "$data/postgres" "$data/nginx"
run_pg=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin postgres
  chmod 711 "$data"
  chown postgres: "$data/postgres"
  run_pg=(runuser -u postgres --)
fi
cluster=$data/postgres
if [ ! -f "$cluster/data/PG_VERSION" ]; then
  "${run_pg[@]}" "$pg_bin/initdb" -D "$cluster/data" -U tk --auth=trust -E UTF8 --locale=C >"$data/postgres.init.log"
fi
# Socket only, in the cluster's folder: nothing listens on TCP.
"${run_pg[@]}" "$pg_bin/postgres" -D "$cluster/data" -k "$cluster" -c listen_addresses= \
  -c max_connections=$((count * 30 + 20)) -c shared_buffers=256MB >>"$data/postgres.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do "$pg_bin/pg_isready" -q -h "$cluster" -U tk && break; sleep 0.1; done
"$pg_bin/pg_isready" -q -h "$cluster" -U tk || { echo "serve-scaled: PostgreSQL did not start; see $data/postgres.log" >&2; exit 1; }
"$pg_bin/psql" -h "$cluster" -U tk -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'tallykeep'" | grep -q 1 ||
  "$pg_bin/createdb" -h "$cluster" -U tk tallykeep
url="postgresql:///tallykeep?host=$cluster&user=tk"

upstreams=""
for k in $(seq "$count"); do
  folder=$data/instance$k
  mkdir -p "$folder"
  "$service" --data-dir "$folder" --listen 127.0.0.1:0 --database "$url" --trusted-proxy 127.0.0.1 \
    >"$folder/listening" 2>>"$folder/service.log" &
  pids+=($!)
  for _ in $(seq 200); do grep -q '^listening on ' "$folder/listening" && break; sleep 0.05; done
  address=$(awk '/^listening on / { print $3; exit }' "$folder/listening")
  [ -n "$address" ] || { echo "serve-scaled: instance $k did not start; see $folder/service.log" >&2; exit 1; }
  upstreams+="    server $address;"$'\n'
done

# nginx holds the public side: its own deadlines and per-address bound in front of the
# instances, the client's address passed on in X-Real-IP, bodies kept in memory (no temporary
# files, so its workers need no folder of their own).
cat >"$data/nginx/nginx.conf" <<EOF
worker_processes auto;
daemon off;
pid $data/nginx/nginx.pid;
error_log $data/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $data/nginx;
  proxy_temp_path $data/nginx;
  fastcgi_temp_path $data/nginx;
  uwsgi_temp_path $data/nginx;
  scgi_temp_path $data/nginx;
  client_header_timeout 10s;
  client_body_timeout 10s;
  client_max_body_size 2m;
  client_body_buffer_size 2m;
  limit_conn_zone \$binary_remote_addr zone=per_address:10m;
  upstream tallykeep {
    least_conn;
$upstreams    keepalive 256;
    # Closed before an instance closes them (5 s idle): a request sent on a connection the
    # instance is closing would fail, and nginx does not send an upload again elsewhere.
    keepalive_timeout 4s;
  }
  server {
    listen 127.0.0.1:$port;
    limit_conn per_address 384;
    location / {
      proxy_pass http://tallykeep;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$http_host;
      proxy_set_header X-Real-IP \$remote_addr;
      proxy_buffering off;
    }
  }
}
EOF
nginx -c "$data/nginx/nginx.conf" -p "$data/nginx" &
pids+=($!)
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/mobilegames/banners.xml" && break
  sleep 0.1
done
curl -sf -o /dev/null "http://127.0.0.1:$port/mobilegames/banners.xml" ||
  { echo "serve-scaled: nginx did not answer; see $data/nginx/error.log" >&2; exit 1; }
echo "listening on 127.0.0.1:$port"
wait
