#!/usr/bin/env bash
# Measures the browser build against the native one in the same run: the page's load to
# the main menu, the course frame (level 1 played by --autoplay, headless in both so the
# game's own work is compared, then drawn in both), the wasm heap, and the sizes sent.
# Needs scripts/web-test.sh's builds (run it first). Prints one figure a line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/web-env.sh
node_dir="${TROOPER_WEB_NODE:-$root/build-web/node}"
source scripts/web-stack.sh
out="$root/build-web/bench"
rm -rf "$out"; mkdir -p "$out"
trap web_stack_stop EXIT
web_stack_start "$out/servers"
seconds=30
export TROOPER_FRAME_TIMES=1
mean() { sed -n "s/.*Frame loop in GamePlay: .* mean \([0-9.]*\) ms.*/\1/p" "$1" | tail -1; }
# Native: headless (the null renderer), then drawn on a virtual display.
build/bin/trooper --headless --autoplay --level 1 --seconds $seconds --data-dir "$out/native-data" > "$out/native-headless.log" 2>&1
rm -rf "$out/native-data"
if command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/trooper --autoplay --level 1 --seconds $seconds --portrait \
    --data-dir "$out/native-data" > "$out/native-drawn.log" 2>&1 || true
fi
NODE_PATH="$node_dir/node_modules" node tests/browser/measure.js "$WEB_PAGE_URL" "$WEB_SERVER_URL" "$seconds" "$out"
nh=$(mean "$out/native-headless.log"); bh=$(mean "$out/browser-headless.log")
nd=$(mean "$out/native-drawn.log" 2>/dev/null || true); bd=$(mean "$out/browser-drawn.log")
echo "course frame, headless: browser ${bh} ms, native ${nh} ms, ratio $(python3 -c "print(round($bh/$nh, 2))")"
# Drawn, the figures are not alike: the browser's GL calls only queue work for its GPU process,
# while llvmpipe draws within the native frame.
[[ -n $nd ]] && echo "course frame, drawn (frame thread only): browser ${bd} ms (WebGL2, SwiftShader in the GPU process), native ${nd} ms (GL 3.3 on llvmpipe, drawn in the frame)"
cat "$out/page.txt"
for f in trooper.wasm trooper.data trooper.js; do
  echo "$f: $(stat -c %s "build-web/www/$f") bytes, $(gzip -9c "build-web/www/$f" | wc -c) gzipped"
done
