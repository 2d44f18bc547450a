#!/usr/bin/env bash
# Builds and runs every benchmark and prints one table: figure, value, target, and for the
# targets given as a ratio the ratio against the bare trampoline prototype, measured in
# the same run (its mean frame, the median of three runs taken around the benchmarks).
#   scripts/bench.sh [extra Google Benchmark flags]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
cmake --preset default >/dev/null
cmake --build --preset default --target trooper_bench >/dev/null
proto="$root/build/bin/limit-trampolines"
if cmake --build --preset default --target limit_trampolines >/dev/null 2>&1 && [[ -x "$proto" ]]; then
  have_proto=1
else
  have_proto=0
  echo "bench: the reference prototype (shared/peers/limit-trampolines.cpp) is absent; ratios are skipped" >&2
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
prototype() { [[ $have_proto == 1 ]] && "$proto" 4 >>"$out/proto.txt"; true; }

prototype
# Short runs: the figures are frame costs of a few microseconds to milliseconds.
"$root/build/bin/trooper_bench" --benchmark_min_time=0.2 --benchmark_format=json \
  --benchmark_out="$out/bench.json" --benchmark_out_format=json "$@" >/dev/null
prototype
prototype

python3 - "$out/bench.json" "$out/proto.txt" <<'PY'
import json, re, statistics, sys
bench = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
         if b.get("run_type", "iteration") == "iteration"}
proto = []
try:
    for line in open(sys.argv[2]):
        m = re.search(r"mean_frame_ms=([0-9.]+)", line)
        if m: proto.append(float(m.group(1)) * 1000)
except FileNotFoundError:
    pass
ref = statistics.median(proto) if proto else None
UNIT = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
def us(b, counter=None):
    return b[counter] if counter else b["real_time"] * UNIT[b["time_unit"]]
# figure, benchmark, counter (None: the mean), target: ("ratio", r) or ("us", limit)
targets = [
    ("course frame in play (mean)", "BM_CourseFrameInPlay", None, ("ratio", 1.0)),
    ("course frame at rest (mean)", "BM_CourseFrameAtRest", None, ("ratio", 0.3)),
    ("checkpoint restart (median)", "BM_CheckpointRestart", "median_us", ("us", 4000)),
    ("frame that wins a level", "BM_LevelWinFrame", None, ("us", 2000)),
    ("winning a level (calls only)", "BM_LevelWin", None, ("us", 20000)),
    ("running level frame", "BM_RunningLevelFrame", None, ("us", 2000)),
    ("windowed gameplay frame, looks' extra, still view (median)", "BM_GamePlayFrameLooks", "extra_us", ("us", 2000)),
    ("windowed gameplay frame, looks' extra, moving view (median)", "BM_GamePlayFrameLooks", "extra_moving_us",
     ("us", 2000)),
]
rows, seen = [], set()
def fmt(v): return f"{v:,.1f} us" if v < 10000 else f"{v / 1000:,.2f} ms"
if ref: rows.append(("prototype frame, 4 trampolines (reference)", fmt(ref), "", "", ""))
for name, key, counter, (kind, limit) in targets:
    b = bench.get(key)
    if not b or b.get("error_occurred"):
        rows.append((name, "not run", "", "", "")); continue
    seen.add(key)
    v = us(b, counter)
    if kind == "ratio":
        target = f"<= {limit:g} x prototype"
        if ref:
            r = v / ref
            rows.append((name, fmt(v), target, f"{r:.2f}", "ok" if r <= limit else "OVER"))
        else:
            rows.append((name, fmt(v), target, "-", "?"))
    else:
        rows.append((name, fmt(v), f"<= {fmt(limit)}", "", "ok" if v <= limit else "OVER"))
# The product server's load beside the bare HTTP handler of the same run.
srv, bare = bench.get("BM_ProductServerRecords"), bench.get("BM_BareHttplibRecords")
if srv and bare and not srv.get("error_occurred") and not bare.get("error_occurred"):
    seen.update({"BM_ProductServerRecords", "BM_BareHttplibRecords"})
    rows.append(("bare handler, 1,000 records / 50 clients (reference)",
                 f"{bare['req_per_s']:,.0f} req/s, p99 {fmt(bare['p99_us'])}", "", "", ""))
    rows.append(("product server throughput", f"{srv['req_per_s']:,.0f} req/s", "x bare",
                 f"{srv['req_per_s'] / bare['req_per_s']:.2f}", ""))
    rows.append(("product server p99 latency", fmt(srv["p99_us"]), "x bare", f"{srv['p99_us'] / bare['p99_us']:.2f}", ""))
for key, b in sorted(bench.items()):
    if key in seen: continue
    rows.append((key, fmt(us(b)) if not b.get("error_occurred") else "error", "", "", ""))
w = [max(len(r[i]) for r in rows + [("figure", "value", "target", "ratio", "")]) for i in range(5)]
line = lambda r: "  ".join(c.ljust(w[i]) for i, c in enumerate(r)).rstrip()
print(line(("figure", "value", "target", "ratio", "")))
print(line(tuple("-" * x for x in w)))
for r in rows: print(line(r))
PY
