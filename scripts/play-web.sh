#!/usr/bin/env bash
# Builds the browser build if needed, starts the reference product server and the page's
# server on loopback, and prints the address to open (opening it when a browser is found).
# Extra arguments go to the game (as the page's ?args=). Ctrl-C stops both servers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/web-env.sh
scripts/setup.sh
if [[ ! -f build/bin/product-server || ! -f build/assets/Videos/201/video.mp4 ]]; then
  cmake --preset default > /dev/null
  cmake --build --preset default --target product-server trooper_generated_videos > /dev/null
fi
[[ -f build-web/www/trooper.wasm ]] || scripts/web.sh
source scripts/web-stack.sh
trap web_stack_stop EXIT
web_stack_start "$root/build-web/play"
args=(--server "$WEB_SERVER_URL" "$@")
query="$(python3 -c 'import sys, urllib.parse; print(urllib.parse.urlencode({"args": " ".join(sys.argv[1:])}))' "${args[@]}")"
address="$WEB_PAGE_URL?$query"
echo "The game: $address"
echo "(product server $WEB_SERVER_URL; Ctrl-C stops both servers)"
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  for b in xdg-open chromium firefox; do
    if command -v "$b" > /dev/null; then "$b" "$address" > /dev/null 2>&1 & break; fi
  done
fi
wait
