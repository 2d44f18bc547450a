# Shared by the picture scripts (sourced, not run): windowed runs of the game under Xvfb
# that quit at their moment of the game (--screenshot-at), so the wall clock's pace does
# not matter; a run that misses its moment within its time is tried again.
# Before sourcing, set `out` (the pictures' folder) and `tag` (the caller's name for its
# messages); `root` and `game` are set here, and the game is built if it is not.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/bin/trooper"
[[ -x "$game" ]] || "$root/scripts/build.sh" default
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shoot NAME ARGS...: $out/NAME.png from a fresh data folder, up to three tries.
shoot() {
  local name="$1"
  shift
  for try in 1 2 3; do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    # A data folder to start from instead of a fresh one (a recorded best win, for the ghost).
    if [[ -n ${seed_data:-} ]]; then cp -r "$seed_data/." "$work/data/"; fi
    # A screen of another size (`shoot_screen`), for callers that shoot both orientations alike.
    if xvfb-run -a -s "-screen 0 ${shoot_screen:-1280x720x24}" "$game" --data-dir "$work/data" \
         --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1; then
      echo "$tag: $out/$name.png"
      return 0
    fi
    echo "$tag: $name, try $try did not come out:" >&2
    tail -n 3 "$work/$name.log" >&2
  done
  return 1
}
