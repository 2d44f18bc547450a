#!/usr/bin/env bash
# The beginners' curve: 50 beginners (the beginner's model, seeds 1 to 50) each play the ten
# levels in order and then the survival run, carrying their practice from level to level,
# headless and on the manual clock. Prints, per level, the wins within three tries, the
# median tries, the landing-to-control and crash-to-control times and the main cause of
# crashes; ends with "curve: ok" only when the curve holds (app/Playtest.h says when), and
# then exits 0.
# Usage: scripts/playtest.sh [BEGINNERS]   (builds first if the game is not built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/bin/trooper"
[[ -x "$game" ]] || "$root/scripts/build.sh" default
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --playtest "${1:-50}" --data-dir "$work"
