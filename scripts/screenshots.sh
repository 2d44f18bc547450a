#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots/ from windowed runs of the game under
# Xvfb: the main menu, the soldier flipping in mid-air, a level-complete panel, and the
# aim guide while the jump is held, in both orientations.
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
