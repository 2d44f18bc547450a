#!/usr/bin/env bash
# The maker's side at scale, on loopback only: a PostgreSQL server in a temporary folder (run
# as the "postgres" system user when started as root), three product-server instances on it
# and haproxy in front of them.
#   scripts/server-cluster.sh                start it all; prints "cluster: http://127.0.0.1:PORT"
#   scripts/server-cluster.sh --stop         end it all and remove the folder
#   scripts/server-cluster.sh --kill N       stop instance N (1-3): SIGTERM, it finishes the replies under way
#   scripts/server-cluster.sh --kill-hard N  end instance N at once (SIGKILL): replies under way are cut
#   scripts/server-cluster.sh --start N      start instance N again on its port
#   scripts/server-cluster.sh --restart-postgres
#   scripts/server-cluster.sh --address      print the load balancer's address
# The folder is $TROOPER_CLUSTER_DIR (default /tmp/trooper-cluster); the game runs against it
# with: build/bin/trooper --server "$(scripts/server-cluster.sh --address)".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${TROOPER_CLUSTER_DIR:-/tmp/trooper-cluster}"
server="$root/build/bin/product-server"
pgbin=/usr/lib/postgresql/15/bin
instances=3

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
as_pg() { if [[ $(id -u) == 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi; }
state() { cat "$dir/$1"; }
pg_address() { echo "postgresql://trooper@127.0.0.1:$(state pg.port)/postgres"; }

start_instance() {
  local n="$1" port
  port="$(state "instance$n.port")"
  "$server" --port "$port" --db "$(pg_address)" --creatives "$dir/creatives" --quiet \
    >"$dir/instance$n.out" 2>"$dir/instance$n.log" &
  echo $! >"$dir/instance$n.pid"
  for _ in $(seq 100); do
    grep -q "^listening on" "$dir/instance$n.out" 2>/dev/null && return 0
    kill -0 "$(state "instance$n.pid")" 2>/dev/null || break
    sleep 0.1
  done
  echo "server-cluster.sh: instance $n did not start (see $dir/instance$n.log)" >&2
  return 1
}

kill_instance() {
  local n="$1" signal="${2:-TERM}" pid
  [[ -f $dir/instance$n.pid ]] || return 0
  pid="$(state "instance$n.pid")"
  kill -"$signal" "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  rm -f "$dir/instance$n.pid"
}

pg_ctl() { as_pg "$pgbin/pg_ctl" -D "$dir/pg/data" "$@" >/dev/null; }
pg_start() {
  pg_ctl -l "$dir/pg/postgres.log" -w start \
    -o "-h 127.0.0.1 -p $(state pg.port) -k $dir/pg -c max_connections=400 -c listen_addresses=127.0.0.1"
}

stop_all() {
  [[ -d $dir ]] || return 0
  for n in $(seq "$instances"); do kill_instance "$n" KILL; done
  if [[ -f $dir/haproxy.pid ]]; then
    local pid
    pid="$(state haproxy.pid)"
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  fi
  if [[ -f $dir/pg/data/postmaster.pid ]]; then pg_ctl -m fast -w stop || true; fi
  rm -rf "$dir"
}

case "${1:-}" in
  --stop) stop_all; exit 0 ;;
  --kill) kill_instance "$2"; exit 0 ;;
  --kill-hard) kill_instance "$2" KILL; exit 0 ;;
  --start) start_instance "$2"; exit 0 ;;
  --restart-postgres) pg_ctl -m fast -w stop; pg_start; exit 0 ;;
  --address) echo "http://127.0.0.1:$(state lb.port)"; exit 0 ;;
  "") ;;
  *) sed -n '2,13p' "$0" >&2; exit 2 ;;
esac

if [[ -f $dir/lb.port ]]; then
  echo "server-cluster.sh: a cluster runs already in $dir (--stop ends it)" >&2
  exit 1
fi
[[ -x $server ]] || "$root/scripts/build.sh" default
for tool in "$pgbin/initdb" haproxy; do
  command -v "$tool" >/dev/null || { echo "server-cluster.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
mkdir -p "$dir/pg"
if [[ $(id -u) == 0 ]]; then chmod o+x "$dir"; chown postgres "$dir/pg"; fi
trap 'echo "server-cluster.sh: start failed, stopping what started" >&2; stop_all' ERR

free_port >"$dir/pg.port"
as_pg "$pgbin/initdb" -D "$dir/pg/data" -A trust -U trooper -E UTF8 >/dev/null
pg_start
videos=()
[[ -d $root/build/assets/Videos ]] && videos=(--videos "$root/build/assets/Videos")
"$server" seed --db "$(pg_address)" --creatives "$dir/creatives" "${videos[@]}" >/dev/null

for n in $(seq "$instances"); do
  free_port >"$dir/instance$n.port"
  start_instance "$n"
done

free_port >"$dir/lb.port"
{
  echo "global"
  echo "  maxconn 4096"
  echo "defaults"
  echo "  mode http"
  echo "  timeout connect 2s"
  echo "  timeout client 30s"
  echo "  timeout server 30s"
  echo "  timeout http-request 10s"
  # A request that meets a killed instance goes to another one: every request the game makes
  # can be repeated (the analytics batches carry their id).
  echo "  retries 3"
  echo "  option http-buffer-request"
  echo "  retry-on all-retryable-errors"
  echo "  option redispatch 1"
  echo "frontend game"
  echo "  bind 127.0.0.1:$(state lb.port)"
  echo "  default_backend instances"
  echo "backend instances"
  echo "  balance roundrobin"
  echo "  option httpchk GET /probe"
  echo "  default-server inter 500ms fall 1 rise 1"
  for n in $(seq "$instances"); do echo "  server i$n 127.0.0.1:$(state "instance$n.port") check"; done
} >"$dir/haproxy.cfg"
haproxy -f "$dir/haproxy.cfg" -D -p "$dir/haproxy.pid"
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$(state lb.port)/probe" >/dev/null && break
  sleep 0.1
done
trap - ERR
echo "cluster: http://127.0.0.1:$(state lb.port)"
