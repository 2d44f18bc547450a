#!/usr/bin/env bash
# Peak resident memory of a windowed start to the main menu, beside a bare SDL + OpenGL window
# measured in the same run (median of three runs each). Prints "game_kB=N bare_kB=M".
# Needs a display; without one it runs itself again under xvfb-run.
#   scripts/start-memory.sh [build dir, default build]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/${1:-build}/bin"
if [[ -z ${DISPLAY:-} ]]; then
  command -v xvfb-run >/dev/null || { echo "start-memory: no display and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a "$0" "$@"
fi
for exe in trooper bare-window refusing-port; do
  [[ -x $bin/$exe ]] || { echo "start-memory: $bin/$exe is not built" >&2; exit 1; }
done
# The game's peak as the process ends: its VmHWM read until it exits. The server address refuses
# at once, as for a player without a network.
game_peak() {
  "$bin/refusing-port" bash -c '"$0" --scene MainMenu --seconds 5 --server "http://127.0.0.1:$REFUSING_PORT" \
    >/dev/null 2>&1 & pid=$!; peak=0
    while kill -0 "$pid" 2>/dev/null; do
      v=$(awk "/^VmHWM/{print \$2}" "/proc/$pid/status" 2>/dev/null || true); [[ -n $v ]] && peak=$v; sleep 0.1
    done; echo "$peak"' "$bin/trooper"
}
bare_peak() { "$bin/bare-window" 5 2>/dev/null | sed -n 's/^VmHWM_kB=//p'; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
g=() b=()
for _ in 1 2 3; do g+=("$(game_peak)"); b+=("$(bare_peak)"); done
echo "game_kB=$(median "${g[@]}") bare_kB=$(median "${b[@]}")"
