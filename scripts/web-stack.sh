# Sourced by web-test.sh and play-web.sh: the reference product server (seeded with the demo
# clips) and the page's static server, both on free loopback ports of their own.
#   web_stack_start WORKDIR  -> sets WEB_SERVER_URL, WEB_PAGE_URL, WEB_SERVER_LOG
web_stack_pids=()
web_stack_stop() {
  for p in "${web_stack_pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  web_stack_pids=()
}
# Waits for `pattern` in `file` (written by process `pid`), up to ten seconds.
web_stack_wait() {
  local file=$1 pattern=$2 pid=$3
  for _ in $(seq 100); do
    grep -q "$pattern" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || { echo "web: $(basename "$file" .out) did not start:" >&2; cat "$file" >&2; return 1; }
    sleep 0.1
  done
  echo "web: $(basename "$file" .out) did not start in time" >&2
  return 1
}
web_stack_start() {
  local work=$1 root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local server="$root/build/bin/product-server"
  mkdir -p "$work"
  rm -rf "$work/demo.db" "$work/creatives"
  "$server" seed --db "$work/demo.db" --creatives "$work/creatives" --videos "$root/build/assets/Videos" > "$work/seed.log"
  "$server" --db "$work/demo.db" --creatives "$work/creatives" --port 0 > "$work/product-server.out" 2> "$work/product-server.log" &
  web_stack_pids+=($!)
  web_stack_wait "$work/product-server.out" '^listening on' $!
  WEB_SERVER_URL="http://127.0.0.1:$(sed -n 's/^listening on 127.0.0.1://p' "$work/product-server.out")"
  WEB_SERVER_LOG="$work/product-server.log"
  python3 "$root/scripts/web-serve.py" 0 "$root/build-web/www" > "$work/page-server.out" 2>&1 &
  web_stack_pids+=($!)
  web_stack_wait "$work/page-server.out" '^serving ' $!
  WEB_PAGE_URL="$(sed -n 's/^serving //p' "$work/page-server.out")index.html"
}
