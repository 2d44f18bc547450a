#!/usr/bin/env bash
# The dashboard end to end, on loopback: a seeded product server with a dashboard account, a
# scripted headless game session that uploads its analytics, then headless Chromium (driven by
# Playwright, tools/admin-check) signs in, sees the funnel and turns the LevelComplete placement
# off, and a second headless game run no longer shows that placement's advertisement.
# Ends with "admin check: ok".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if [[ ! -x build/bin/product-server || ! -x build/bin/trooper ]]; then scripts/build.sh default; fi
# Debian's npm comes apart from its nodejs; some Node builds bring their own.
if ! command -v npm >/dev/null; then apt-get install -y npm >/dev/null; fi
if [[ ! -d tools/admin-check/node_modules/playwright-core ]]; then
  (cd tools/admin-check && npm ci --no-audit --no-fund >/dev/null)
fi
work="$(mktemp -d /tmp/trooper-admin-XXXXXX)"
server_pid=""
cleanup() {
  if [[ -n $server_pid ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
printf '%s' "$password" | build/bin/product-server hash-password | sed 's/^/maker:/' >"$work/credentials"
build/bin/product-server seed --db "$work/db" --creatives "$work/creatives" >/dev/null
build/bin/product-server --port 0 --db "$work/db" --creatives "$work/creatives" --admin-credentials "$work/credentials" \
  --cache-ttl-ms 200 >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do grep -q "^listening on" "$work/server.out" 2>/dev/null && break; sleep 0.1; done
url="http://$(sed -n 's/^listening on //p' "$work/server.out")"

play() { # a scripted session from the splash screen to a won level; its log in $1
  build/bin/trooper --headless --autoplay --seconds 120 --server "$url" --data-dir "$work/data-$1" >"$work/game-$1.log" 2>&1
}
play first
grep -q "Placement Name : LevelComplete" "$work/game-first.log" ||
  { echo "admin check: FAILED: the first session showed no LevelComplete advertisement" >&2; exit 1; }

node tools/admin-check/check.mjs "$url" maker "$password"

sleep 0.3  # past the server's cache time of the placements
play second
if grep -q "Placement Name : LevelComplete" "$work/game-second.log"; then
  echo "admin check: FAILED: the game still shows the LevelComplete advertisement the dashboard turned off" >&2
  exit 1
fi
grep -q "Ads are turned off for this Placement" "$work/game-second.log" ||
  { echo "admin check: FAILED: the second session did not see the placement turned off" >&2; exit 1; }
echo "admin check: ok"
