#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots/ from windowed runs of the game under
# Xvfb: the main menu, the soldier flipping in mid-air and a level-complete panel.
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
