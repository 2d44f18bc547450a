#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (preset "default", or the one named).
# Without a display the suite runs on a virtual X server when Xvfb is installed, so the
# OpenGL renderer's tests run too instead of being skipped.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$preset"
cd "$root"
# Mesa's software renderer draws on this thread alone: the suite runs its tests side by side
# anyway, and the leak checker of the sanitizer build trips over renderer threads that are
# still ending when a test process exits.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
if [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset"
fi
exec ctest --preset "$preset"
