#!/usr/bin/env bash
# The product server under load: 200 concurrent clients for 60 s (project records, placements,
# catalogue, creatives, analytics uploads) against the cluster of scripts/server-cluster.sh,
# then the same against one instance on a SQLite file; requests per second and p50/p99 per
# endpoint, side by side. During the cluster's run one instance is stopped (SIGTERM: it finishes
# the replies under way, as an orchestrator stops one) and started again,
# and PostgreSQL is restarted once. Requests may fail only while PostgreSQL restarts; every
# analytics event delivered must be stored once (the server's count is compared).
#   scripts/server-load.sh [--clients N] [--seconds N]
# Ends with "cluster: ok", or says what went wrong and exits 1. Loopback only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
clients=200 seconds=60
while (($#)); do
  case "$1" in
    --clients) clients="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    *) sed -n '2,9p' "$0" >&2; exit 2 ;;
  esac
done
cd "$root"
if [[ ! -x build/bin/server-load || ! -x build/bin/product-server ]]; then scripts/build.sh default; fi
work="$(mktemp -d /tmp/trooper-load-XXXXXX)"
chmod 711 "$work"  # PostgreSQL runs as its own user inside it
export TROOPER_CLUSTER_DIR="$work/cluster"
single_pid=""
cleanup() {
  scripts/server-cluster.sh --stop || true
  if [[ -n $single_pid ]]; then kill "$single_pid" 2>/dev/null || true; wait "$single_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

settings=assets/Resources/TolvarInteractive/Ludora/LUDSettings.json
project="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["ProjectID"])' "$settings")"
python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["UserSignature"])' "$settings" >"$work/signature"
chmod 600 "$work/signature"

events_stored() { # the server's count of this project's analytics events
  python3 - "$1" "$project" "$work/signature" <<'EOF'
import json, sys, urllib.parse, urllib.request
url, project, sigfile = sys.argv[1], sys.argv[2], sys.argv[3]
sig = open(sigfile).read().strip()
req = urllib.request.Request(url + "/analytics/summary", data=urllib.parse.urlencode({"ProjectId": project}).encode(),
                             headers={"Signature": sig})
print(json.load(urllib.request.urlopen(req, timeout=30))["Events"])
EOF
}

load() { # URL OUT
  build/bin/server-load --url "$1" --project "$project" --signature-file "$work/signature" \
    --clients "$clients" --seconds "$seconds" >"$2"
}

echo "== cluster"
scripts/server-cluster.sh
cluster="$(scripts/server-cluster.sh --address)"
before="$(events_stored "$cluster")"
load "$cluster" "$work/cluster.json" &
load_pid=$!
# The faults, spread over the run: an instance killed and started again at a quarter,
# PostgreSQL restarted at a half (its window is kept, to judge the failures).
sleep "$(python3 -c "print($seconds * 0.25)")"
echo "   stopping instance 2"
kill_at="$(date +%s%3N)"
scripts/server-cluster.sh --kill 2
sleep 1
scripts/server-cluster.sh --start 2
sleep "$(python3 -c "print($seconds * 0.25)")"
echo "   restarting PostgreSQL"
pg_from="$(date +%s%3N)"
scripts/server-cluster.sh --restart-postgres
pg_to="$(date +%s%3N)"
wait "$load_pid"
after="$(events_stored "$cluster")"
scripts/server-cluster.sh --stop

echo "== one instance on SQLite"
build/bin/product-server seed --db "$work/single.db" --creatives "$work/creatives" \
  $([[ -d build/assets/Videos ]] && echo --videos build/assets/Videos) >/dev/null
build/bin/product-server --port 0 --db "$work/single.db" --creatives "$work/creatives" --quiet >"$work/single.out" &
single_pid=$!
for _ in $(seq 100); do grep -q "^listening on" "$work/single.out" 2>/dev/null && break; sleep 0.1; done
single="http://$(sed -n 's/^listening on //p' "$work/single.out")"
single_before="$(events_stored "$single")"
load "$single" "$work/single.json"
single_after="$(events_stored "$single")"

python3 - "$work/cluster.json" "$work/single.json" "$before" "$after" "$single_before" "$single_after" \
  "$pg_from" "$pg_to" "$kill_at" <<'EOF'
import json, sys
c, s = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
before, after, sbefore, safter, pg_from, pg_to, kill_at = map(int, sys.argv[3:10])
print(f"{'endpoint':18} | {'cluster req/s':>13} {'p50 ms':>8} {'p99 ms':>8} {'failed':>7} | {'SQLite req/s':>13} {'p50 ms':>8} {'p99 ms':>8} {'failed':>7}")
print("-" * 104)
for a, b in zip(c["endpoints"], s["endpoints"]):
    print(f"{a['name']:18} | {a['rps']:13,.0f} {a['p50_ms']:8.2f} {a['p99_ms']:8.2f} {a['failures']:7} | "
          f"{b['rps']:13,.0f} {b['p50_ms']:8.2f} {b['p99_ms']:8.2f} {b['failures']:7}")
total = lambda r: sum(e["rps"] for e in r["endpoints"])
print(f"{'all':18} | {total(c):13,.0f} {'':8} {'':8} {sum(e['failures'] for e in c['endpoints']):7} | "
      f"{total(s):13,.0f} {'':8} {'':8} {sum(e['failures'] for e in s['endpoints']):7}")
# A failure is expected only while PostgreSQL restarts (and the moment after, while the
# instances' connections come back).
grace = 3000
unexpected = [t for t in c["failure_times_ms"] if not (pg_from - grace <= t <= pg_to + grace)]
during = len(c["failure_times_ms"]) - len(unexpected)
stored, delivered = after - before, c["events_delivered"]
sstored, sdelivered = safter - sbefore, s["events_delivered"]
print(f"cluster: {during} requests failed while PostgreSQL restarted, {len(unexpected)} at other times")
if unexpected:
    print("   the others, in ms after the instance was killed: " +
          ", ".join(str(t - kill_at) for t in unexpected[:20]))
print(f"cluster: analytics events delivered {delivered}, stored {stored}")
print(f"SQLite: analytics events delivered {sdelivered}, stored {sstored}, failed requests "
      f"{len(s['failure_times_ms'])}")
problems = []
if unexpected: problems.append(f"{len(unexpected)} requests failed outside the PostgreSQL restart")
if stored < delivered: problems.append(f"{delivered - stored} analytics events lost")
if stored > delivered: problems.append(f"{stored - delivered} analytics events stored twice")
if sstored != sdelivered: problems.append(f"SQLite: {sdelivered} events delivered, {sstored} stored")
if s["failure_times_ms"]: problems.append(f"SQLite: {len(s['failure_times_ms'])} requests failed")
if problems:
    print("cluster: FAILED: " + "; ".join(problems))
    sys.exit(1)
print("cluster: ok")
EOF
