#!/usr/bin/env bash
# Sets up, builds and runs the game; extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" default
exec "$root/build/bin/trooper" "$@"
