#!/usr/bin/env bash
# Kills the headless game N times (default 100) with SIGKILL at random moments while it
# saves on every frame (the hidden --save-every-frame option: one more coin, one more save),
# and checks after each kill that
#   - the next start loads the save file ("Game Load Successful"), never the reset path
#     and never a new game;
#   - the coins on disk never go down.
# Uses the default build (scripts/build.sh). Exit code 0 only with no loss at all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-100}"
bin="$root/build/bin/trooper"
[ -x "$bin" ] || { echo "crash-test: $bin is missing; run scripts/build.sh first" >&2; exit 2; }

data="$(mktemp -d /tmp/trooper-crash-XXXXXX)"
trap 'rm -rf "$data"' EXIT
save="$data/SavedGame.json"
coins() { sed -n 's/^ *"Coins": *\(-\{0,1\}[0-9]*\),\{0,1\}$/\1/p' "$save" 2>/dev/null | head -n 1; }

losses=0 resets=0 fresh=0 decreases=0 unloaded=0 midwrite=0
last=0
start=$(date +%s.%N)
for ((i = 1; i <= kills; i++)); do
  log="$data/run.log"
  "$bin" --headless --scene GamePlay --autoplay --save-every-frame --seconds 3600 --data-dir "$data" >"$log" 2>&1 &
  pid=$!
  # 50 to 349 ms: after the start-up load, in the middle of the stream of saves.
  sleep "0.$(printf '%03d' $((RANDOM % 300 + 50)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  if grep -q "Resetting your progress" "$log"; then
    resets=$((resets + 1))
    echo "kill $i: the start before it reset the progress" >&2
  fi
  if ((i > 1)) && grep -q "New Game Creation Successful" "$log"; then
    fresh=$((fresh + 1))
    echo "kill $i: the start before it found no save file" >&2
  fi
  grep -q "Game Load Successful\|New Game Creation Successful" "$log" || unloaded=$((unloaded + 1))
  # A temporary file beside the save: the kill came in the middle of a write.
  if compgen -G "$data/SavedGame.json.tmp-*" >/dev/null; then midwrite=$((midwrite + 1)); fi

  now="$(coins)"
  if [ -z "$now" ]; then
    losses=$((losses + 1))
    echo "kill $i: no readable coin count in the save file" >&2
  elif ((now < last)); then
    decreases=$((decreases + 1))
    echo "kill $i: coins went down from $last to $now" >&2
  else
    last=$now
  fi
done

# One more start checks the file the last kill left.
log="$data/run.log"
"$bin" --headless --scene GamePlay --frames 2 --data-dir "$data" >"$log" 2>&1
grep -q "Game Load Successful" "$log" && ! grep -q "Resetting your progress" "$log" || resets=$((resets + 1))

end=$(date +%s.%N)
losses=$((losses + resets + fresh + decreases))
printf 'crash-test: %d kills, %d losses (resets %d, new games %d, coins down %d); %d kills came mid-write, %d before the load; final coins %s; %.1f s\n' \
  "$kills" "$losses" "$resets" "$fresh" "$decreases" "$midwrite" "$unloaded" "$last" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
[ "$losses" -eq 0 ]
