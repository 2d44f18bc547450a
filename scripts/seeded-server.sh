# Shared by the scripts that run the game against the reference product server (sourced, not
# run): a work folder and a freshly seeded server on a free loopback port, both gone at exit.
# Before sourcing, set `root` (the checkout) and `tag` (the caller's name for its messages);
# `server` and `work` are set here.
server="$root/build/bin/product-server"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# start_seeded_server: seeds a database and creatives in $work, serves them and sets `address`
# (host:port) to where the server listens; exits the script when it does not come up.
start_seeded_server() {
  "$server" seed --db "$work/demo.db" --creatives "$work/creatives" >/dev/null
  # Port 0: the server takes a free port and names it on its first line.
  "$server" --db "$work/demo.db" --creatives "$work/creatives" --port 0 --quiet >"$work/server.out" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q "^listening on" "$work/server.out" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || { echo "$tag: the product server did not start" >&2; exit 1; }
    sleep 0.1
  done
  address="$(sed -n 's/^listening on //p' "$work/server.out")"
  [[ -n "$address" ]] || { echo "$tag: the product server named no port" >&2; exit 1; }
}
