#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots/ from windowed runs of the game under
# Xvfb: the main menu, the soldier flipping in mid-air, a level-complete panel, the aim guide
# while the jump is held (both orientations), a replay's slow motion seen from its side camera
# and a ghost run.
# Usage: scripts/screenshots.sh   (builds first if the game is not built)
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/docs/screenshots"
tag=screenshots.sh
source "$(dirname "${BASH_SOURCE[0]}")/shoot.sh"

# The scripted player answers the first launch's alert; the picture comes before its first tap.
shoot main-menu --autoplay --screenshot-at menu --seconds 40
# The flip run jumps and spins by itself (the scripted player would keep the soldier upright).
shoot flip --level 2 --screenshot-at flip --seconds 60
shoot level-complete --autoplay --level 1 --screenshot-at level-complete --seconds 240
# The aim run holds the jump and leans back on level 1's first deck.
shoot aim --level 1 --screenshot-at aim --seconds 30
shoot aim-portrait --level 1 --portrait --screenshot-at aim --seconds 30

# A beginner's crash on level 3, recorded headless, then viewed: its slow motion, side-on.
"$game" --headless --level 3 --novice 5 --seconds 120 --data-dir "$work/crash" >/dev/null 2>&1
shoot replay-slow-motion --replay "$work/crash/Replays/3-last.replay" --screenshot-at replay --seconds 60
# Level 2 won headless by the scripted player; a beginner's try then runs beside its ghost.
"$game" --headless --autoplay --level 2 --seconds 90 --data-dir "$work/best" >/dev/null 2>&1
seed_data="$work/best" shoot ghost-run --level 2 --novice 4 --screenshot-at ghost --seconds 60
