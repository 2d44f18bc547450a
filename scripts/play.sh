#!/usr/bin/env bash
# Sets up, builds and runs the game against the reference product server on loopback;
# extra arguments go to the game. The demo database is made on first use; the server
# stops when the game ends.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" default
server="$root/build/bin/product-server"
state="$root/build/product-server"
mkdir -p "$state"
# The marker says the database was seeded with the demo videos; one from before is made again.
if [[ ! -f "$state/demo.db" || ! -f "$state/demo.db.videos" ]]; then
  rm -f "$state/demo.db"
  "$server" seed --db "$state/demo.db" --creatives "$state/creatives" --videos "$root/build/assets/Videos"
  touch "$state/demo.db.videos"
fi
"$server" --db "$state/demo.db" --creatives "$state/creatives" --port 8765 --quiet >"$state/server.out" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
# The game's first connectivity probe comes at once; a miss would wait a minute for the next.
for _ in $(seq 100); do
  grep -q "^listening on" "$state/server.out" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { echo "play.sh: the product server did not start" >&2; exit 1; }
  sleep 0.1
done
"$root/build/bin/trooper" "$@"
