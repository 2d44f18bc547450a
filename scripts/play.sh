#!/usr/bin/env bash
# Sets up, builds and runs the game; extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" default
# Until the menus exist, a plain run opens the gameplay scene.
if (($# == 0)); then set -- --scene GamePlay; fi
exec "$root/build/bin/trooper" "$@"
