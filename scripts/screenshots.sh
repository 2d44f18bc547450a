#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots/ from windowed runs of the game under
# Xvfb: the main menu, the soldier flipping in mid-air and a level-complete panel. Each run
# quits at its moment of the game (--screenshot-at), so the wall clock's pace does not
# matter; a run that misses its moment within its time is tried again.
# Usage: scripts/screenshots.sh   (builds first if the game is not built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/bin/trooper"
[[ -x "$game" ]] || "$root/scripts/build.sh" default
out="$root/docs/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shoot NAME ARGS...: docs/screenshots/NAME.png from a fresh data folder, up to three tries.
shoot() {
  local name="$1"
  shift
  for try in 1 2 3; do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    if xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data" \
         --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1; then
      echo "screenshots.sh: $out/$name.png"
      return 0
    fi
    echo "screenshots.sh: $name, try $try did not come out:" >&2
    tail -n 3 "$work/$name.log" >&2
  done
  return 1
}

# The scripted player answers the first launch's alert; the picture comes before its first tap.
shoot main-menu --autoplay --screenshot-at menu --seconds 40
# The flip run jumps and spins by itself (the scripted player would keep the soldier upright).
shoot flip --level 2 --screenshot-at flip --seconds 60
shoot level-complete --autoplay --level 1 --screenshot-at level-complete --seconds 240
