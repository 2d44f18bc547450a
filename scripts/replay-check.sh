#!/usr/bin/env bash
# Records 20 scripted level tries headless (levels 1 to 10: the scripted player's wins and a
# seeded beginner's crashes), plays each replay back headless in a fresh process and
# prints "replays: N of 20 exact". A try is exact when the playback ends the same way, with
# the same landing grades and the same final state hash. Exit code 0 only when all are.
# Uses the default build (scripts/build.sh). TROOPER_RECORD_BIN names another build to record
# with (an older commit's, say): its replays then must play back exactly on this one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${TROOPER_BIN:-$root/build/bin/trooper}"
[ -x "$bin" ] || { echo "replay-check: $bin is missing; run scripts/build.sh first" >&2; exit 2; }
recorder="${TROOPER_RECORD_BIN:-$bin}"
[ -x "$recorder" ] || { echo "replay-check: $recorder is missing" >&2; exit 2; }

work="$(mktemp -d /tmp/trooper-replays-XXXXXX)"
trap 'rm -rf "$work"' EXIT

exact=0 total=0 wins=0 losses=0
check() {  # name, level, player options...
  local name="$1" level="$2"
  shift 2
  local data="$work/$name"
  "$recorder" --headless --level "$level" --seconds 240 --data-dir "$data" "$@" >"$data.record.log" 2>&1 || true
  local file="$data/Replays/$level-last.replay"
  total=$((total + 1))
  if [ ! -f "$file" ]; then
    echo "  $name: no replay was recorded"
    return
  fi
  local line
  if line=$("$bin" --headless --replay "$file" --data-dir "$work/$name-playback" 2>/dev/null | grep '^replay:' | head -n 1) &&
    [ -n "$line" ]; then
    exact=$((exact + 1))
  fi
  case "$line" in *"recorded won"*) wins=$((wins + 1)) ;; *"recorded lost"*) losses=$((losses + 1)) ;; esac
  echo "  $name: ${line#replay: }"
}

for level in 1 2 3 4 5 6 7 8 9 10; do
  check "level$level-scripted" "$level" --autoplay
  check "level$level-beginner" "$level" --novice "$level"
done
echo "($wins won, $losses lost)"
echo "replays: $exact of $total exact"
[ "$exact" -eq "$total" ]
