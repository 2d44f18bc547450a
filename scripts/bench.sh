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
# The heaviest level is measured against the prototype with as many trampolines.
heavy="$(python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith("BM_HeaviestLevelFrameInPlay") and "trampolines" in b: print(int(b["trampolines"])); break' "$out/bench.json")"
if [[ $have_proto == 1 && -n $heavy ]]; then
  for _ in 1 2 3; do "$proto" "$heavy" >>"$out/proto_heavy.txt"; done
fi

# Windowed start to the main menu: peak resident memory beside a bare SDL + GL window.
cmake --build --preset default --target trooper bare-window refusing-port >/dev/null
"$root/scripts/start-memory.sh" >"$out/start_memory.txt" 2>/dev/null || true

python3 - "$out/bench.json" "$out/proto.txt" "$out/proto_heavy.txt" "$out/start_memory.txt" <<'PY'
import json, re, statistics, sys
bench = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
         if b.get("run_type", "iteration") == "iteration"}
# Figures of one argument are asked for by name and argument ("BM_CheckpointRestart/10").
by_arg = {"/".join(b["name"].split("/")[:2]): b for b in json.load(open(sys.argv[1]))["benchmarks"]
          if b.get("run_type", "iteration") == "iteration"}
def means(path):
    out = []
    try:
        for line in open(path):
            m = re.search(r"mean_frame_ms=([0-9.]+)", line)
            if m: out.append(float(m.group(1)) * 1000)
    except FileNotFoundError:
        pass
    return out
proto, heavy = means(sys.argv[2]), means(sys.argv[3])
ref = statistics.median(proto) if proto else None
# The prototype's cost of one physics step: its frame (1/60 s) holds steps/frames steps of 0.02 s.
def step_means(path):
    out = []
    try:
        for line in open(path):
            m = re.search(r"frames=([0-9]+) steps=([0-9]+) mean_frame_ms=([0-9.]+)", line)
            if m and int(m.group(2)): out.append(float(m.group(3)) * 1000 * int(m.group(1)) / int(m.group(2)))
    except FileNotFoundError:
        pass
    return out
proto_step = step_means(sys.argv[2])
ref_step = statistics.median(proto_step) if proto_step else None
ref_heavy = statistics.median(heavy) if heavy else None
UNIT = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
def us(b, counter=None):
    return b[counter] if counter else b["real_time"] * UNIT[b["time_unit"]]
# figure, benchmark, counter (None: the mean), target: ("ratio", r) or ("us", limit);
# "ratio" against the four-trampoline prototype, "ratio_heavy" against the one with as
# many trampolines as the heaviest level.
targets = [
    ("course frame in play (mean)", "BM_CourseFrameInPlay", None, ("ratio", 1.0)),
    ("heaviest level frame in play (mean)", "BM_HeaviestLevelFrameInPlay", None, ("ratio_heavy", 1.0)),
    ("course frame at rest (mean)", "BM_CourseFrameAtRest", None, ("ratio", 0.3)),
    ("checkpoint restart, level 4 (median)", "BM_CheckpointRestart/4", "median_us", ("us", 4000)),
    ("checkpoint restart, level 10 (median)", "BM_CheckpointRestart/10", "median_us", ("us", 4000)),
    ("frame that wins a level", "BM_LevelWinFrame", None, ("us", 2000)),
    ("winning a level (calls only)", "BM_LevelWin", None, ("us", 20000)),
    ("running level frame", "BM_RunningLevelFrame", None, ("us", 2000)),
    ("analytics event accepted", "BM_AnalyticsEvent", None, ("us", 20)),
    ("banner show frame, 4096 px creative not yet decoded", "BM_CreativeBannerShowFrame", "show_frame_us", ("us", 2000)),
    ("windowed gameplay frame, looks' extra, still view (median)", "BM_GamePlayFrameLooks", "extra_us", ("us", 2000)),
    ("windowed gameplay frame, looks' extra, moving view (median)", "BM_GamePlayFrameLooks", "extra_moving_us",
     ("us", 2000)),
]
rows, seen = [], set()
def fmt(v): return f"{v:,.1f} us" if v < 10000 else f"{v / 1000:,.2f} ms"
if ref: rows.append(("prototype frame, 4 trampolines (reference)", fmt(ref), "", "", ""))
# The physics step with every body awake (four trampolines, balls and ragdolls: 428 bodies),
# gameplay's pushes left out, beside one step of the prototype.
# (repeated: the median of its repetitions)
busy = next((b for b in json.load(open(sys.argv[1]))["benchmarks"]
             if b["name"].startswith("BM_PhysicsStep_Busy") and b.get("aggregate_name") == "median"), None)
if ref_step:
    rows.append(("prototype physics step, 4 trampolines (reference)", fmt(ref_step), "", "", ""))
if busy and not busy.get("error_occurred"):
    seen.add("BM_PhysicsStep_Busy")
    v = us(busy)
    if ref_step:
        r = v / ref_step
        rows.append((f"physics step, every body awake ({int(busy.get('bodies', 0))} bodies)", fmt(v),
                     "<= 1 x prototype step", f"{r:.2f}", "ok" if r <= 1.0 else "OVER"))
    else:
        rows.append(("physics step, every body awake", fmt(v), "<= 1 x prototype step", "-", "?"))
hb = bench.get("BM_HeaviestLevelFrameInPlay")
if ref_heavy and hb:
    rows.append((f"prototype frame, {int(hb['trampolines'])} trampolines (reference)", fmt(ref_heavy), "", "", ""))
for name, key, counter, (kind, limit) in targets:
    b = bench.get(key) if "/" not in key else by_arg.get(key)
    if not b or b.get("error_occurred"):
        rows.append((name, "not run", "", "", "")); continue
    seen.add(key.split("/")[0])
    v = us(b, counter)
    if kind in ("ratio", "ratio_heavy"):
        target = f"<= {limit:g} x prototype"
        base = ref if kind == "ratio" else ref_heavy
        if base:
            r = v / base
            rows.append((name, fmt(v), target, f"{r:.2f}", "ok" if r <= limit else "OVER"))
        else:
            rows.append((name, fmt(v), target, "-", "?"))
    else:
        rows.append((name, fmt(v), f"<= {fmt(limit)}", "", "ok" if v <= limit else "OVER"))
# A frame that draws the shadow map again (the view left the map's box, a caster moved):
# no target of its own, as most frames in play keep the map.
looks = bench.get("BM_GamePlayFrameLooks")
if looks and not looks.get("error_occurred") and "extra_redraw_us" in looks:
    rows.append(("windowed gameplay frame, looks' extra, shadow map redrawn (median)", fmt(looks["extra_redraw_us"]),
                 "", "", ""))
# Frames that change a file the game keeps (written by the background writer), beside an
# ordinary frame of the same scene: at most 2 ms each.
for label, key, counter, ref_key in (
        ("won-level panel frames (mean)", "BM_WonPanelFrames", "frame_us", "BM_RunningLevelFrame"),
        ("won-level panel frames (worst)", "BM_WonPanelFrames", "worst_us", "BM_RunningLevelFrame"),
        ("menu frame changing a preference", "BM_MenuFrameChangingAPreference", None, "BM_MenuFrame"),
        ("menu frame scheduling a notification", "BM_MenuFrameSchedulingANotification", None, "BM_MenuFrame")):
    b, r = bench.get(key), bench.get(ref_key)
    if not b or b.get("error_occurred"):
        rows.append((label, "not run", "", "", "")); continue
    seen.add(key)
    v = us(b, counter)
    ratio = ""
    if r and not r.get("error_occurred"):
        ratio = f"{v / us(r):.2f} x {'level' if ref_key == 'BM_RunningLevelFrame' else 'menu'} frame"
    rows.append((label, fmt(v), "<= 2.00 ms", ratio, "ok" if v <= 2000 else "OVER"))
# Menu frames while a 20 MB creative downloads (its file work on the web kit's file thread),
# beside idle frames of the same menu, and beside the same download written inside the frame.
for label, key in (("menu frame during a 20 MB download", "BM_MenuFrameDuringDownload"),
                   ("menu frame during a 20 MB download, written in the frame (reference)",
                    "BM_MenuFrameDuringDownloadWritingInFrame")):
    b = bench.get(key)
    if not b or b.get("error_occurred"):
        rows.append((label, "not run", "", "", "")); continue
    seen.add(key)
    rows.append((label + " (mean)", fmt(b["download_frame_us"]), "x idle menu frame", f"{b['ratio']:.2f}", ""))
    rows.append((label + " (worst)", fmt(b["worst_frame_us"]), "x idle worst",
                 f"{b['worst_frame_us'] / b['idle_worst_us']:.2f}" if b.get("idle_worst_us") else "", ""))
    if "worst_frame_cpu_us" in b:
        rows.append((label + " (costliest, frame thread CPU)", fmt(b["worst_frame_cpu_us"]), "", "", ""))
# The creative cache's cleaning after the projects exchange: the frame's part beside the
# same folders listed and removed inside the frame.
queued, inline = bench.get("BM_StaleCreativeCleaningQueued"), bench.get("BM_StaleCreativeCleaningInline")
if queued and inline and not queued.get("error_occurred") and not inline.get("error_occurred"):
    seen.update({"BM_StaleCreativeCleaningQueued", "BM_StaleCreativeCleaningInline"})
    rows.append(("stale creative folders removed inside the frame, 40 x 25 files (reference)", fmt(us(inline)), "", "", ""))
    rows.append(("stale creative folders, the frame's part (queued to the writer)", fmt(us(queued)),
                 "x inside the frame", f"{us(queued) / us(inline):.3f}", ""))
# A headless frame without its render frame built, beside the same frame built and dropped.
built, unbuilt = bench.get("BM_RunningLevelFrame"), bench.get("BM_RunningLevelFrameUnbuilt")
if built and unbuilt and not built.get("error_occurred") and not unbuilt.get("error_occurred"):
    seen.add("BM_RunningLevelFrameUnbuilt")
    rows.append(("headless level frame, no render frame built", fmt(us(unbuilt)), "x frame built",
                 f"{us(unbuilt) / us(built):.2f}", ""))
menu = bench.get("BM_MenuFrame")
if menu and not menu.get("error_occurred"):
    seen.add("BM_MenuFrame")
    rows.append(("ordinary menu frame (reference)", fmt(us(menu)), "", "", ""))
# The product server's load beside the bare HTTP handler of the same run.
srv, bare = bench.get("BM_ProductServerRecords"), bench.get("BM_BareHttplibRecords")
if srv and bare and not srv.get("error_occurred") and not bare.get("error_occurred"):
    seen.update({"BM_ProductServerRecords", "BM_BareHttplibRecords"})
    rows.append(("bare handler, 1,000 records / 50 clients (reference)",
                 f"{bare['req_per_s']:,.0f} req/s, p99 {fmt(bare['p99_us'])}", "", "", ""))
    rows.append(("product server throughput", f"{srv['req_per_s']:,.0f} req/s", "x bare",
                 f"{srv['req_per_s'] / bare['req_per_s']:.2f}", ""))
    rows.append(("product server p99 latency", fmt(srv["p99_us"]), "x bare", f"{srv['p99_us'] / bare['p99_us']:.2f}", ""))
# The product server's creatives beside Debian's nginx on the same folder, and a real client's
# requests while 200 connections dawdle beside the same requests with none.
vid, ngx = bench.get("BM_ProductServerVideo"), bench.get("BM_NginxVideo")
if vid and ngx and not vid.get("error_occurred") and not ngx.get("error_occurred"):
    seen.update({"BM_ProductServerVideo", "BM_NginxVideo"})
    rows.append(("nginx, 1.2 MB clip / 8 clients (reference)", f"{ngx['mb_per_s']:,.0f} MB/s", "", "", ""))
    ratio = vid["mb_per_s"] / ngx["mb_per_s"]
    rows.append(("product server creatives throughput", f"{vid['mb_per_s']:,.0f} MB/s", ">= 0.9x nginx",
                 f"{ratio:.2f}", "ok" if ratio >= 0.9 else "UNDER"))
slow, quiet = bench.get("BM_ProductServerRecordsSlowClients"), bench.get("BM_ProductServerRecordsQuiet")
if slow and quiet and not slow.get("error_occurred") and not quiet.get("error_occurred"):
    seen.update({"BM_ProductServerRecordsSlowClients", "BM_ProductServerRecordsQuiet"})
    rows.append(("project record p99, no slow clients (reference)", f"{quiet['p99_ms']:.2f} ms", "", "", ""))
    rows.append(("project record p99 beside 200 slow clients", f"{slow['p99_ms']:.2f} ms", "<= 100 ms",
                 f"{slow['p99_ms'] / quiet['p99_ms']:.2f}", "ok" if slow["p99_ms"] <= 100 else "OVER"))
# The analytics journal's batch write beside a bare append of the same bytes.
batch, bare = bench.get("BM_AnalyticsBatchWrite"), bench.get("BM_BareAppendBatch")
if batch and bare and not batch.get("error_occurred") and not bare.get("error_occurred"):
    seen.update({"BM_AnalyticsBatchWrite", "BM_BareAppendBatch"})
    rows.append(("bare append of 20 journal lines (reference)", fmt(us(bare)), "", "", ""))
    rows.append(("analytics batch of 20 events, made and written", fmt(us(batch)), "x bare", f"{us(batch) / us(bare):.2f}", ""))
# The video: the frame loop's part and the decoding worker's, beside a bare FFmpeg loop; the
# GL upload (under a display only) beside the same frame without a new picture.
vf, bare = bench.get("BM_VideoFrameLoop720p"), bench.get("BM_BareDecode720p")
if vf and not vf.get("error_occurred"):
    seen.update({"BM_VideoFrameLoop720p", "BM_BareDecode720p"})
    cpu = vf["cpu_time"] * UNIT[vf["time_unit"]]
    for label, v in (("video 720p: frame loop per frame (wall, mean)", us(vf)),
                     ("video 720p: frame loop per frame (frame thread CPU, mean)", cpu)):
        rows.append((label, fmt(v), "<= 1.00 ms", "", "ok" if v <= 1000 else "OVER"))
    rows.append(("video 720p: worst frame (wall)", fmt(vf["worst_frame_us"]), "", "", ""))
    empty = bench.get("BM_PacedEmptyFrame")
    if empty and not empty.get("error_occurred"):
        seen.add("BM_PacedEmptyFrame")
        rows.append(("paced frame without a video (reference, wall, mean)", fmt(us(empty)), "", "", ""))
        rows.append(("video 720p: frame loop per frame (wall)", fmt(us(vf)), "x frame without video",
                     f"{us(vf) / us(empty):.2f}", ""))
    rows.append(("video 720p: decoding worker", f"{vf['worker_cores']:.3f} cores", "<= 1 core", "",
                 "ok" if vf["worker_cores"] <= 1 else "OVER"))
    if bare and not bare.get("error_occurred"):
        ref_pic = bare["cpu_time"] * UNIT[bare["time_unit"]]
        rows.append(("bare FFmpeg decode + convert per picture (reference)", fmt(ref_pic), "", "", ""))
        rows.append(("video 720p: worker per picture", fmt(vf["worker_us_per_picture"]), "x bare",
                     f"{vf['worker_us_per_picture'] / ref_pic:.2f}", ""))
raw = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
up, still = raw.get("BM_VideoUploadGL720p/1/real_time"), raw.get("BM_VideoUploadGL720p/0/real_time")
seen.add("BM_VideoUploadGL720p")
if up and still and not up.get("error_occurred") and not still.get("error_occurred"):
    extra = (up["cpu_time"] - still["cpu_time"]) * UNIT[up["time_unit"]]
    rows.append(("GL frame with a new 720p picture (frame thread CPU)", fmt(up["cpu_time"] * UNIT[up["time_unit"]]),
                 "x same frame, no new picture", f"{up['cpu_time'] / still['cpu_time']:.2f}", ""))
    rows.append(("GL upload of a 720p picture (frame thread CPU)", fmt(max(extra, 0.0)), "<= 1.00 ms", "",
                 "ok" if extra <= 1000 else "OVER"))
else:
    rows.append(("GL upload of a 720p picture", "not run (no display: xvfb-run -a scripts/bench.sh)", "", "", ""))
gv = raw.get("BM_VideoFrameLoopGL720p/1/iterations:600")
gs = raw.get("BM_VideoFrameLoopGL720p/0/iterations:600")
seen.add("BM_VideoFrameLoopGL720p")
if gv and gs and not gv.get("error_occurred") and not gs.get("error_occurred"):
    cost = (gv["cpu_time"] - gs["cpu_time"]) * UNIT[gv["time_unit"]]
    rows.append(("GL frame, still picture (reference, frame thread CPU)", fmt(gs["cpu_time"] * UNIT[gs["time_unit"]]), "", "", ""))
    rows.append(("GL frame, 720p video playing (frame thread CPU)", fmt(gv["cpu_time"] * UNIT[gv["time_unit"]]),
                 "x still picture", f"{gv['cpu_time'] / gs['cpu_time']:.2f}", ""))
    rows.append(("video 720p in a GL frame: decoding and upload, per frame", fmt(max(cost, 0.0)), "<= 1.00 ms", "",
                 "ok" if cost <= 1000 else "OVER"))
# Replays: recording's cost per frame, a played-back frame beside the frame played, and the
# video render's speed beside a bare encoder of the same pictures.
rec = raw.get("BM_ReplayRecordingPerFrame/iterations:400000")
if rec and not rec.get("error_occurred"):
    seen.add("BM_ReplayRecordingPerFrame")
    v = us(rec)
    rows.append(("replay recording per frame", f"{v * 1000:,.0f} ns", "<= 1.0 us", "", "ok" if v <= 1.0 else "OVER"))
pb = raw.get("BM_ReplayPlaybackFrame/iterations:3")
if pb and not pb.get("error_occurred"):
    seen.add("BM_ReplayPlaybackFrame")
    rows.append(("level 2 frame as played (reference, mean)", fmt(pb["play_frame_us"]), "", "", ""))
    rows.append(("level 2 frame played back from its replay (mean)", fmt(pb["playback_frame_us"]), "x frame as played",
                 f"{pb['ratio']:.2f}", "ok" if pb["ratio"] <= 1.1 else "OVER"))
vr = raw.get("BM_ReplayVideoRender/iterations:1")
seen.add("BM_ReplayVideoRender")
if vr and not vr.get("error_occurred"):
    rows.append(("bare encoder, 720p pictures (reference)", f"{vr['bare_encoder_fps']:,.0f} fps", "", "", ""))
    rows.append(("replay video render", f"{vr['video_fps']:,.0f} fps of output", "x bare encoder",
                 f"{vr['ratio']:.2f}", "ok" if vr["video_fps"] >= 30 else "SLOW"))
else:
    rows.append(("replay video render", "not run (no display: xvfb-run -a scripts/bench.sh)", "", "", ""))
# Windowed start to the main menu (peak RSS), beside a bare SDL + GL window of the same run.
try:
    mem = dict(kv.split("=") for kv in open(sys.argv[4]).read().split())
    game_kb, bare_kb = int(mem["game_kB"]), int(mem["bare_kB"])
    rows.append(("bare SDL + GL window, peak RSS (reference)", f"{bare_kb / 1024:,.1f} MiB", "", "", ""))
    rows.append(("windowed start to the main menu, peak RSS", f"{game_kb / 1024:,.1f} MiB", "<= 150 MiB",
                 f"{game_kb / bare_kb:.2f} x bare", "ok" if game_kb <= 150 * 1024 else "OVER"))
except (OSError, KeyError, ValueError):
    rows.append(("windowed start to the main menu, peak RSS", "not run (no display, no xvfb-run)", "", "", ""))
for key, b in sorted(bench.items()):
    if key in seen: continue
    rows.append((key, fmt(us(b)) if not b.get("error_occurred") else "error", "", "", ""))
w = [max(len(r[i]) for r in rows + [("figure", "value", "target", "ratio", "")]) for i in range(5)]
line = lambda r: "  ".join(c.ljust(w[i]) for i, c in enumerate(r)).rstrip()
print(line(("figure", "value", "target", "ratio", "")))
print(line(tuple("-" * x for x in w)))
for r in rows: print(line(r))
PY
