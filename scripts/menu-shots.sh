#!/usr/bin/env bash
# Makes the pictures of the menus a player can trust, in both orientations, from windowed
# runs under Xvfb: the reset question, the level selection with the won levels' stars and
# flips, the level-complete panel with its reward lines, and the store with its items for
# play. They are evidence, not part of the project: keep them out of the repository.
# Usage: scripts/menu-shots.sh OUTDIR   (builds first if the game is not built)
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
out="$(mkdir -p "$1" && cd "$1" && pwd)"
tag=menu-shots.sh
source "$(dirname "${BASH_SOURCE[0]}")/shoot.sh"

# A player who has won levels 1 to 3 (the scripted player's own wins, headless), for the
# level selection's stars.
progress="$work/progress"
mkdir -p "$progress"
for level in 1 2 3; do
  "$game" --headless --data-dir "$progress" --level "$level" --autoplay --seconds 150 >"$work/win-$level.log" 2>&1
done

# Every picture over a copy of that progress, on a square screen that holds either orientation.
seed_data="$progress"
shoot_screen=1280x1280x24

for orientation in landscape portrait; do
  flag=()
  [[ $orientation == portrait ]] && flag=(--portrait)
  shoot "reset-confirm-$orientation" "${flag[@]}" --screenshot-at reset-confirm --seconds 40
  shoot "store-$orientation" "${flag[@]}" --screenshot-at store --seconds 40
  shoot "level-select-$orientation" "${flag[@]}" --scene LevelSelection --screenshot-at level-select \
    --seconds 40
  shoot "level-complete-$orientation" "${flag[@]}" --autoplay --level 4 --screenshot-at level-complete \
    --seconds 240
done
