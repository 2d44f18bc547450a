#!/usr/bin/env bash
# Builds (when needed) and runs one fuzz target of the clang preset for a while:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh --list        the targets, one per line (CI runs each of them)
# The seeds come from the shipped and
# generated assets (build-clang/fuzz/seeds/TARGET); what the fuzzer finds new is kept in
# build-clang/fuzz/corpus/TARGET for the next run, crashes in build-clang/fuzz/findings/TARGET.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Every reader of outside input has a target here.
targets=(save best_records settings scene image wav ogg video notifications project_reply placements_reply
  identifiers_reply region_reply analytics_journal crosspromo_projects_reply crosspromo_links_reply creative_link
  test_network replay request_framing analytics_batch url_split creative_request_headers dashboard_text)
if [[ ${1:-} == --list ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if (($# < 2)); then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...] | --list" >&2
  exit 2
fi
target="$1" seconds="$2"
shift 2
if [[ " ${targets[*]} " != *" $target "* ]]; then
  echo "unknown fuzz target: $target (${targets[*]})" >&2
  exit 2
fi
build="$root/build-clang"
bin="$build/bin/trooper_fuzz_$target"

cd "$root"
if [[ ! -f "$build/build.ninja" ]]; then cmake --preset clang >/dev/null; fi
extra=()
if [[ $target == save ]]; then extra+=(trooper); fi
if [[ $target == video ]]; then extra+=(trooper_generated_videos); fi
# Set TROOPER_FUZZ_SKIP_BUILD when the build is done and several targets run at once.
if [[ -z ${TROOPER_FUZZ_SKIP_BUILD:-} ]]; then
  cmake --build --preset clang --target "trooper_fuzz_$target" trooper_fuzz_seeds trooper_generated_assets "${extra[@]}"
fi

seeds="$build/fuzz/seeds/$target"
corpus="$build/fuzz/corpus/$target"
findings="$build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"

# Seeds are made once per build folder; delete the folder to make them again.
if [[ ! -d $seeds ]]; then
  tmp="$seeds.tmp"
  rm -rf "$tmp"
  mkdir -p "$tmp"
  sounds="$build/assets/Resources/Sounds"
  case "$target" in
    save)
      # Save files written by the game itself: a new game, and one after a scripted level won.
      for s in 1 40; do
        data="$(mktemp -d)"
        "$build/bin/trooper" --headless --autoplay --scene GamePlay --seconds "$s" --data-dir "$data" >/dev/null
        cp "$data/SavedGame.json" "$tmp/SavedGame-after-${s}s.json"
        rm -rf "$data"
      done
      printf '{}' >"$tmp/empty-object.json"
      ;;
    replay)
      # Replays as the game writes them: a scripted win and a beginner's crash.
      for run in "--autoplay" "--novice 2"; do
        data="$(mktemp -d)"
        # shellcheck disable=SC2086
        "$build/bin/trooper" --headless --level 2 $run --seconds 60 --data-dir "$data" >/dev/null
        cp "$data/Replays/2-last.replay" "$tmp/level2-${run//[ -]/}.replay"
        rm -rf "$data"
      done
      ;;
    best_records)
      # Records as the game writes them: one level, and several.
      printf '%s\n' '{' '  "Levels": [' '    {' '      "Level": 1,' '      "Stars": 2,' '      "Flips": 3' '    }' '  ]' '}' \
        >"$tmp/one-level.json"
      printf '%s' '{"Levels":[{"Level":1,"Stars":3,"Flips":0},{"Level":2,"Stars":1,"Flips":7},{"Level":10,"Stars":2,"Flips":12}]}' \
        >"$tmp/three-levels.json"
      printf '{}' >"$tmp/empty-object.json"
      ;;
    settings)
      find assets/Resources/TolvarInteractive -name '*Settings*.json' -exec cp {} "$tmp/" \;
      printf '{}' >"$tmp/empty-object.json"
      ;;
    scene)
      for f in assets/scenes/*.json; do cp "$f" "$tmp/scene-$(basename "$f")"; done
      find assets/Resources -name '*.json' | while read -r f; do
        cp "$f" "$tmp/resource-$(echo "${f#assets/Resources/}" | tr '/ ' '__')"
      done
      # A whole shipped scene takes milliseconds to build: files past the input bound become
      # one seed per object (as a scene of its own and as a template), children cut down to
      # the ones that fit, so each run stays small.
      python3 - "$tmp" 8192 <<'PY'
import copy, json, os, sys
folder, bound = sys.argv[1], int(sys.argv[2])
def dump(x):
    return json.dumps(x, separators=(",", ":"))
def trim(obj):
    obj = copy.deepcopy(obj)
    while len(dump({"objects": [obj]})) > bound and obj.get("children"):
        obj["children"] = obj["children"][: len(obj["children"]) // 2]
    return obj if len(dump({"objects": [obj]})) <= bound else None
for name in sorted(os.listdir(folder)):
    path = os.path.join(folder, name)
    if os.path.getsize(path) <= bound:
        continue
    try:
        doc = json.load(open(path))
    except ValueError:
        continue
    objects = doc["objects"] if isinstance(doc, dict) and isinstance(doc.get("objects"), list) else [doc]
    pieces = [o for o in objects if isinstance(o, dict)]
    for o in list(pieces):
        pieces.extend(c for c in o.get("children", []) if isinstance(c, dict))
    os.remove(path)
    for i, o in enumerate(pieces):
        small = trim(o)
        if small is None:
            continue
        open(f"{path[:-5]}-scene-{i}.json", "w").write(dump({"objects": [small]}))
        open(f"{path[:-5]}-template-{i}.json", "w").write(dump(small))
PY
      ;;
    image)
      find assets -name '*.png' -exec cp {} "$tmp/" \;
      "$build/bin/trooper_fuzz_seeds" jpeg "$tmp" assets/Resources/GamePlay/Icons/*.png
      ;;
    wav)
      # The starts of the generated sounds: big files only slow every run down.
      for f in "$sounds"/*.wav; do head -c 16384 "$f" >"$tmp/$(basename "$f")"; done
      ;;
    ogg)
      "$build/bin/trooper_fuzz_seeds" ogg "$tmp" "$sounds"/*.wav
      ;;
    video)
      # Clips of a few frames, the shortest generated one, and the start of a longer one
      # (its index and first pictures, the rest cut off).
      "$build/bin/trooper_fuzz_seeds" video "$tmp"
      cp "$build/assets/Videos/Test/Short.mp4" "$tmp/"
      head -c 32768 "$build/assets/Videos/Test/Clip12s.mp4" >"$tmp/Clip12s-start.mp4"
      ;;
    notifications)
      # The file as the kit writes it: a first start (permission not yet answered) and a
      # later one with reminders allowed and one scheduled.
      printf '{\n  "authorizationStatus": "NotDetermined",\n  "scheduled": []\n}\n' >"$tmp/first-start.json"
      printf '%s\n' '{' '  "authorizationStatus": "Authorized",' '  "scheduled": [' '    {' \
        '      "identifier": "notification-default",' '      "title": "Trampoline Trooper",' \
        '      "body": "Coins are waiting to be collected.",' '      "intervalSeconds": 86400.0,' \
        '      "repeats": true,' '      "scheduledAt": 1767225600.25' '    }' '  ]' '}' >"$tmp/allowed.json"
      printf '{}' >"$tmp/empty-object.json"
      ;;
    project_reply)
      # The replies the bootstrap meets: a full record, an empty one, an error text.
      printf '%s' '{"TestAds":false,"ShowAds":true,"ShowCrossPromo":true,"EnableLog":true,"CampaignType":1,"CampaignOverride":3}' \
        >"$tmp/record.json"
      printf '{}' >"$tmp/empty-object.json"
      printf 'Project lookup failed' >"$tmp/error.txt"
      ;;
    placements_reply)
      printf '%s' '{"Data":[{"Placement":"MainMenu","PlacementType":"Network","Use":1},{"Placement":"LevelFailed","PlacementType":"Both","Use":0}]}' \
        >"$tmp/placements.json"
      printf '{"Data":[]}' >"$tmp/empty-list.json"
      ;;
    identifiers_reply)
      {
        printf '%s\n' '{"Data":[{"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":30.0},{"Platform":"Apple","BannerSize":1,"BannerPosition":1,"AdTimer":20}]}'
        printf '%s\n' '{"Data":[{"Platform":"Google","Network":"ISKey","AdKey":" key-1 "},{"Platform":"UDP","Network":"FBAppId","AdKey":"fb"}]}'
      } >"$tmp/two-lines.txt"
      {
        printf '%s\n' '{"Data":[{"Platform":"Google","BannerSize":4,"BannerPosition":2,"AdTimer":90,"Pacing":{"GracePeriod":true,"GraceLevel":2,"GraceSeconds":180,"LossRetryRule":true,"LossesPerInterstitial":3,"QuietMoments":true,"SpaceRewardedVideos":true,"RewardedCap":true,"RewardsPerHour":5}}]}'
        printf '%s\n' '{"Data":[]}'
      } >"$tmp/pacing.txt"
      printf 'No Data' >"$tmp/no-data.txt"
      printf 'Invalid signature' >"$tmp/invalid.txt"
      ;;
    region_reply)
      printf '{"is_request_in_eea_or_unknown": true}' >"$tmp/inside.json"
      printf '{"is_request_in_eea_or_unknown":false,"other":[1,2]}' >"$tmp/outside.json"
      printf '<html>blocked</html>' >"$tmp/not-json.txt"
      ;;
    analytics_journal)
      {
        printf '%s\n' '{"ts":1766598313,"event":"session_start"}'
        printf '%s\n' '{"ts":1766598313,"event":"progression","status":"start","progression":["GamePlay","3"]}'
        printf '%s\n' '{"ts":1766598314,"event":"progression","status":"complete","progression":["3"]}'
        printf '%s\n' '{"ts":1766598315,"event":"ad","action":"show","type":"offerwall","sdk":"tolvaradnative","placement":"Sky Racer"}'
        printf '%s' '{"ts":1766598316,"event":"progr'
      } >"$tmp/journal.jsonl"
      ;;
    crosspromo_projects_reply)
      printf '%s\n%s' '{"Data":[{"Id":201},{"Id":202}]}' \
        '{"Data":[{"Project":201,"PromoMessage":"Hop from cloud to cloud!"},{"Project":202,"PromoMessage":"Run!"}]}' \
        >"$tmp/two-lines.txt"
      printf 'No Promo Message Synced' >"$tmp/no-promo.txt"
      printf 'Invalid request: Signature mismatch' >"$tmp/invalid.txt"
      ;;
    crosspromo_links_reply)
      printf '%s' '{"Data":[{"Name":"Sky Hopper","Project":12,"AdType":1,"FileLink":"12/icon.png","DownloadLink":"https://play.google.com/store/apps/details?id=a"},{"Name":"Sky Hopper","Project":12,"AdType":2,"FileLink":"12/interstitial_1.jpg","DownloadLink":"https://play.google.com/store/apps/details?id=a"},{"Name":"Zero","Project":0,"AdType":7,"FileLink":"","DownloadLink":"market://details?id=b"}]}' \
        >"$tmp/links.json"
      printf '{"Data":[]}' >"$tmp/empty-list.json"
      ;;
    creative_link)
      for l in 12/icon.png 201/interstitial_1.jpg ../x /etc/passwd 12/../../x %2e%2e/x 'a\b' 12//x; do
        printf '%s' "$l" >"$tmp/link-$(printf '%s' "$l" | md5sum | cut -c1-8)"
      done
      ;;
    url_split)
      for u in https://ads.example.com/a.png?x=1 http://127.0.0.1:9/probe 'http://[::1]:9/x' \
               http://user@127.0.0.1/ file:///etc/passwd ftp://h/x /relative; do
        printf '%s' "$u" >"$tmp/url-$(printf '%s' "$u" | md5sum | cut -c1-8)"
      done
      ;;
    test_network)
      cp assets/Resources/TolvarInteractive/Vantrel/TestNetwork.json "$tmp/shipped.json"
      printf '%s' '{"loadDelay":0,"bannerFills":[{"fill":false,"error":"No fill"},{"fill":true}],"interstitialFillRate":0.5,"seed":3}' \
        >"$tmp/scripted.json"
      printf '{}' >"$tmp/empty-object.json"
      ;;
    analytics_batch)
      printf '%s\n' '{"ts":1766598313,"event":"session_start"}' \
        '{"ts":1766598314,"event":"progression","status":"start","progression":["1"]}' \
        '{"ts":1766598319,"event":"ad","action":"show","type":"banner","sdk":"x","placement":"MainMenu"}' >"$tmp/batch.jsonl"
      ;;
    creative_request_headers)
      printf 'bytes=0-9' >"$tmp/range.txt"
      printf 'bytes=-500' >"$tmp/suffix.txt"
      printf 'Sun, 06 Nov 1994 08:49:37 GMT' >"$tmp/date.txt"
      ;;
    dashboard_text)
      printf 'Hop from cloud to cloud!' >"$tmp/plain.txt"
      printf 'Caf\xc3\xa9 \xe2\x82\xac 3\nline two' >"$tmp/utf8.txt"
      ;;
    request_framing)
      printf 'POST /lud/fetchproject.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nabcde' >"$tmp/form.txt"
      printf 'GET /tolvarads/ads/201/icon.png HTTP/1.1\r\nRange: bytes=0-9\r\n\r\n' >"$tmp/get.txt"
      printf 'POST / HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n' >"$tmp/both.txt"
      ;;
  esac
  mv "$tmp" "$seeds"
fi

# Room for inputs to grow past the seeds; scene inputs stay within the size their seeds were
# cut to (a shipped scene's worth of objects per run would take a thousand times as long).
case "$target" in
  scene) max_len=(-max_len=8192) ;;
  video) max_len=(-max_len=65536) ;;
  *) max_len=(-max_len=16384) ;;
esac
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "${max_len[@]}" "$@" "$corpus" "$seeds"
