#!/usr/bin/env bash
# The README's advertisement pictures in docs/screenshots/: the main menu, the level
# selection and the player selection with the test banner up (the screens laid out clear of
# it), in both orientations, and the native cross-promotion view beside the main menu's
# buttons. Windowed runs under Xvfb against a freshly seeded reference server on a free
# loopback port.
#
# Usage: scripts/ad-screenshots.sh   (builds first if the game is not built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/docs/screenshots"
tag=ad-screenshots.sh
source "$root/scripts/seeded-server.sh"
game="$root/build/bin/trooper"
[[ -x "$game" && -x "$server" ]] || "$root/scripts/build.sh" default >/dev/null
mkdir -p "$out"
start_seeded_server
url="http://$address"

# shot NAME ORIENTATION ARGS...: $out/NAME.png from a fresh data folder.
shot() {
  local name="$1" orientation="$2" screen="1280x720x24" extra=()
  shift 2
  if [[ "$orientation" == portrait ]]; then screen="720x1280x24" extra=(--portrait); fi
  rm -rf "$work/data" && mkdir -p "$work/data"
  xvfb-run -a -s "-screen 0 $screen" "$game" --data-dir "$work/data" --server "$url" "${extra[@]}" \
    --banner-up bottom --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 ||
    { echo "ad-screenshots.sh: $name did not come out" >&2; tail -n 3 "$work/$name.log" >&2; return 1; }
  echo "ad-screenshots.sh: $out/$name.png"
}

for orientation in landscape portrait; do
  shot "banner-main-menu-$orientation" "$orientation" --scene MainMenu --seconds 5
  shot "banner-level-selection-$orientation" "$orientation" --scene LevelSelection --seconds 5
  shot "banner-player-selection-$orientation" "$orientation" --scene PlayerSelection --seconds 5
done
shot native-beside-menu landscape --scene MainMenu --crosspromo-showcase Native --seconds 8
