#!/usr/bin/env bash
# Builds the browser build and checks it in headless Chromium (Playwright from npm driving
# Debian's chromium) against the reference product server; prints "N passed, M failed".
# The pictures it took and its measures go to build-web/check/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
half=$(( jobs > 1 ? jobs / 2 : 1 ))
source scripts/web-env.sh

# The server and the demo clips are native programs: built beside the browser build.
scripts/setup.sh
( cmake --preset default > /dev/null &&
  CMAKE_BUILD_PARALLEL_LEVEL=$half cmake --build --preset default --target product-server trooper_generated_videos > build-web/native.log 2>&1 ) &
native=$!
mkdir -p build-web
CMAKE_BUILD_PARALLEL_LEVEL=$(( jobs - half > 0 ? jobs - half : 1 )) scripts/web.sh
wait "$native" || { cat build-web/native.log >&2; exit 1; }
rm -f build-web/native.log

# The check's own tools, kept between runs.
node_dir="${TROOPER_WEB_NODE:-$root/build-web/node}"
if [[ ! -d "$node_dir/node_modules/playwright-core" || ! -d "$node_dir/node_modules/pngjs" ]]; then
  mkdir -p "$node_dir"
  (cd "$node_dir" && { [[ -f package.json ]] || npm init -y > /dev/null; } &&
    npm install -q --no-audit --no-fund playwright-core@1 pngjs@7 > npm.log 2>&1) || { cat "$node_dir/npm.log" >&2; exit 1; }
fi

source scripts/web-stack.sh
out="$root/build-web/check"
rm -rf "$out"; mkdir -p "$out"
trap web_stack_stop EXIT
web_stack_start "$out/servers"
NODE_PATH="$node_dir/node_modules" node tests/browser/check.js "$WEB_PAGE_URL" "$WEB_SERVER_URL" "$WEB_SERVER_LOG" \
  "$out" "$root/docs/screenshots/main-menu.png"
