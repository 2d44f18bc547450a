#!/usr/bin/env bash
# Builds the game for the browser into build-web/www/ (index.html, .js, .wasm, .data):
# the toolchain installed if missing, the libraries built once (scripts/web-deps.sh), the
# sounds synthesised natively, the game compiled with the "web" preset.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
source scripts/web-env.sh
deps="${TROOPER_WEB_DEPS:-$root/build-web/deps}"
out="$root/build-web/www"
T0=$(date +%s); say() { echo "[web $(( $(date +%s) - T0 )) s] $*"; }

TROOPER_WEB_DEPS="$deps" scripts/web-deps.sh

# The synthesiser is a plain native program: build and run it only when its sources change.
gen="$root/build-web/gen-assets"
synth="$root/build-web/synth/trooper_synth"
if [[ ! -x "$synth" || -n "$(find tools/synth -newer "$synth" -name '*.cpp' -o -newer "$synth" -name '*.h' | head -1)" ]]; then
  mkdir -p "$(dirname "$synth")"
  g++ -std=c++20 -O2 -pthread tools/synth/*.cpp -o "$synth"
  rm -rf "$gen"
fi
[[ -d "$gen/Resources/Sounds" ]] || "$synth" "$gen/Resources/Sounds" > /dev/null
say "sounds ready"

cmake --preset web -DTROOPER_WEB_PREFIX="$deps/prefix" -DTROOPER_WEB_GEN_ASSETS="$gen" > build-web/configure.log \
  || { cat build-web/configure.log; exit 1; }
cmake --build --preset web
mkdir -p "$out"
bin="$root/build-web/game/bin"
for f in index.html trooper.js trooper.wasm trooper.data trooper.worker.js; do
  [[ -f "$bin/$f" ]] && cp "$bin/$f" "$out/$f"
done
say "page in $out: $(du -b "$out/trooper.wasm" | cut -f1) bytes of wasm, $(du -b "$out/trooper.data" | cut -f1) bytes of data"
