#!/usr/bin/env bash
# Makes the pictures that show the game's payoff and looks, from windowed runs under Xvfb:
# a graded landing, a crash in slow motion with the camera pushed in, the flight ring
# green, a trampoline sagging under the soldier, the stars panel, the shadows, and the
# gameplay scene in each of the four themes. They are evidence, not part of the project:
# keep them out of the repository.
# Usage: scripts/evidence-shots.sh OUTDIR   (builds first if the game is not built)
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
out="$(mkdir -p "$1" && cd "$1" && pwd)"
tag=evidence-shots.sh
source "$(dirname "${BASH_SOURCE[0]}")/shoot.sh"

# The scripted player's own play: on level 1 it lands and flies upright, on level 2 it is
# thrown by the trampoline.
shoot graded-landing --autoplay --level 1 --screenshot-at landing --seconds 60
shoot ring-green --autoplay --level 1 --screenshot-at ring-green --seconds 60
shoot sag --autoplay --level 2 --screenshot-at sag --seconds 90
shoot stars-panel --autoplay --level 1 --screenshot-at level-complete --seconds 240
# The crash run holds the spin into a bad landing by itself.
shoot crash-slow-motion --level 2 --screenshot-at crash --seconds 60
# The soldier's shadow on the deck below him and the course pieces' shadows on the ground.
shoot shadows --autoplay --level 4 --screenshot-at ring-green --seconds 90
for theme in 0 1 2 3; do
  shoot "theme-$theme" --autoplay --level 1 --theme "$theme" --screenshot-at ring-green --seconds 60
done
