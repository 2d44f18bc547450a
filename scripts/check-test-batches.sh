#!/usr/bin/env bash
# Checks that the suite's files compile however the unity build groups them: each file alone
# (batch size 1: it includes what it uses), all of them in one unit (batch size 0: no two files
# keep the same name for themselves) and seven to a unit (other neighbours than the build's
# twelve: a name one file brings in must not make another's ambiguous). Only the
# compiler's front end runs (-fsyntax-only), with the flags the build directory's compile
# database gives the suite; nothing is linked or written into the build.
#
#   scripts/check-test-batches.sh [BUILD_DIR] [BATCH_SIZE...]   (default: build, sizes 1 0 7)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1 0 7)
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The compiler and flags of one of the suite's units, without its output, dependency file and
# precompiled header.
python3 - "$build/compile_commands.json" "$work/flags" <<'EOF'
import json, shlex, sys
entries = [e for e in json.load(open(sys.argv[1])) if "/trooper_tests.dir/" in e.get("output", e["command"])]
if not entries:
    sys.exit("no compile command of trooper_tests in " + sys.argv[1])
args = shlex.split(entries[0]["command"])
out, skip = [], False
for a in args:
    if skip:
        skip = False
        continue
    if a in ("-o", "-c", "-MF", "-MT", "-include", "-Xclang"):
        skip = True
        continue
    if a in ("-MD", "-Winvalid-pch") or a.endswith((".cxx", ".cpp")) or a.startswith("-fsanitize-coverage"):
        continue
    out.append(a)
open(sys.argv[2], "w").write("\n".join(out + ["-fsyntax-only"]) + "\n")
EOF
mapfile -t flags <"$work/flags"
mapfile -t sources < <(find "$root/tests" -name '*.cpp' | LC_ALL=C sort)

failed=0
for size in "${sizes[@]}"; do
  n=${#sources[@]}
  per=$size
  ((per > 0)) || per=$n
  rm -f "$work"/unit_*.cpp
  for ((i = 0; i < n; i += per)); do
    unit="$work/unit_$((i / per)).cpp"
    for src in "${sources[@]:i:per}"; do echo "#include \"$src\""; done >"$unit"
  done
  echo "== test files $( ((size > 0)) && echo "$size to a unit" || echo "all in one unit") ($(ls "$work"/unit_*.cpp | wc -l) units)"
  if ! ls "$work"/unit_*.cpp | xargs -P "$jobs" -I{} sh -c '"$@" {} 2>{}.err || { cat {}.err; exit 1; }' sh "${flags[@]}"; then
    echo "== FAILED: the suite does not compile with batch size $size"
    failed=1
  fi
done
exit "$failed"
