#!/usr/bin/env bash
# The advertisement audit: a headless scripted session of MINUTES against a freshly seeded
# reference product server on a free loopback port. The scripted player fails one level
# attempt in three on purpose and asks for rewarded videos until they are held back. From
# the session's analytics journal it prints the advertisements shown by kind, the
# full-screen ones per 10 minutes, the interstitials between a loss and its retry, the
# first full-screen advertisement's time and the rewarded payouts in any hour; then the
# hit-test audit's misses (every scene, both orientations, banner and each cross-promotion
# view up). It ends with "ads: ok" only when the pacing rules held and the audit found
# nothing, and exits 1 otherwise.
#
# Usage: scripts/ad-audit.sh MINUTES   (builds first if the game is not built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || (( minutes < 1 || minutes > 600 )); then
  echo "usage: scripts/ad-audit.sh MINUTES   (1 to 600)" >&2
  exit 2
fi
tag=ad-audit.sh
source "$root/scripts/seeded-server.sh"
game="$root/build/bin/trooper"
tests="$root/build/bin/trooper_tests"
[[ -x "$game" && -x "$tests" && -x "$server" ]] || "$root/scripts/build.sh" default >/dev/null
start_seeded_server

mkdir -p "$work/data"
"$game" --headless --autoplay-fail-every 3 --server "http://$address" --seconds "$((minutes * 60))" \
  --data-dir "$work/data" >"$work/game.log" 2>&1 || { tail -n 5 "$work/game.log" >&2; exit 1; }
banners="$(grep -c "Brisko: Showing Banner." "$work/game.log" || true)"

"$tests" --gtest_filter='*HitTestAudit*' >"$work/audit.log" 2>&1 || true
grep -o "miss: .*" "$work/audit.log" >"$work/misses.txt" || true
grep -q "PASSED\|FAILED" "$work/audit.log" || { echo "ad-audit.sh: the hit-test audit did not run" >&2; exit 1; }

python3 - "$work/data/Analytics.jsonl" "$minutes" "$banners" "$work/misses.txt" <<'PY'
import json, sys
from collections import Counter

journal, minutes, banners, misses_file = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
PLACEMENTS = {"MainMenu", "LevelSelection", "PlayerSelection", "LoadingScreen", "PauseScreen", "LevelComplete",
              "LevelFailed"}
GRACE_SECONDS, GRACE_LEVEL, SPACING, LOSSES, CAP = 180, 2, 90, 3, 5

events = []
with open(journal, encoding="utf-8", errors="replace") as f:
    for line in f:
        try:
            events.append(json.loads(line))
        except ValueError:
            pass
start = next((e["ts"] for e in events if e.get("event") == "session_start"), events[0]["ts"] if events else 0)

kinds = Counter()
full = []         # (seconds since start, kind, placement)
problems = []
losses_since = 0  # losses since the last win or the last interstitial between a loss and a retry
loss_retry = 0
grace_won = False
for e in events:
    t = e.get("ts", start) - start
    if e.get("event") == "progression" and len(e.get("progression", [])) == 1:
        level = e["progression"][0]
        if e.get("status") == "fail":
            losses_since += 1
        elif e.get("status") == "complete":
            losses_since = 0
            if level.isdigit() and int(level) >= GRACE_LEVEL:
                grace_won = True
    if e.get("event") != "ad" or e.get("action") != "show":
        continue
    kinds[f'{e.get("type")} ({e.get("sdk")})'] += 1
    if e.get("type") in ("interstitial", "rewardedvideo") and e.get("placement") in PLACEMENTS:
        kind, placement = e["type"], e["placement"]
        if kind == "interstitial":
            if not grace_won and t < GRACE_SECONDS - 1:
                problems.append(f"an interstitial at {t} s, inside the grace period")
            if full and t - full[-1][0] < SPACING - 1:
                problems.append(f"an interstitial at {t} s, {t - full[-1][0]} s after the last full-screen one")
            if placement == "LevelFailed":
                loss_retry += 1
                if losses_since < LOSSES:
                    problems.append(f"an interstitial at {t} s after {losses_since} loss(es) in a row")
                losses_since = 0
            if placement in ("PauseScreen",):
                problems.append(f"an interstitial at {t} s on pause")
        full.append((t, kind, placement))

rewarded = [t for t, kind, _ in full if kind == "rewardedvideo"]
most_in_hour = max((sum(1 for u in rewarded if s <= u < s + 3600) for s in rewarded), default=0)
if most_in_hour > CAP:
    problems.append(f"{most_in_hour} rewarded payouts within an hour")
with open(misses_file, encoding="utf-8") as f:
    misses = [m.strip() for m in f if m.strip()]
if misses:
    problems.append(f"{len(misses)} hit-test miss(es)")

print(f"Advertisement audit: {minutes} minute(s) of scripted play, one attempt in three lost on purpose")
print("Advertisements shown by kind:")
print(f"  {'banner (mediation)':36} {banners:5}")
for k in sorted(kinds):
    print(f"  {k:36} {kinds[k]:5}")
inters = [f for f in full if f[1] == "interstitial"]
print(f"Full-screen advertisements per 10 minutes: {len(full) * 10 / minutes:.1f} "
      f"({len(inters)} interstitial(s), {len(rewarded)} rewarded video(s) the player asked for)")
print(f"Interstitials between a loss and its retry: {loss_retry}")
def when(f):
    return f"{f[0]} s ({f[1]}, {f[2]})" if f else "none"
print(f"First full-screen advertisement: {when(full[0] if full else None)}; "
      f"first interstitial: {when(inters[0] if inters else None)}")
print(f"Rewarded payouts in any hour: {most_in_hour} (at most {CAP})")
print(f"Hit-test audit misses: {len(misses)}")
for m in misses[:20]:
    print(f"  {m}")
for p in problems:
    print(f"rule broken: {p}")
print("ads: ok" if not problems else "ads: FAILED")
sys.exit(0 if not problems else 1)
PY
