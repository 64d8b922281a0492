#!/usr/bin/env bash
# A long headless run of random play (keys, taps, drags, scene switches over every scene)
# under AddressSanitizer and UndefinedBehaviorSanitizer. Prints the resident memory at the
# start and end of the run and any sanitizer report; exits non-zero on a finding.
#   tools/soak.sh            ten minutes of wall time
#   tools/soak.sh -t 120     two minutes
#   tools/soak.sh -s 7       another random seed
#   tools/soak.sh -S "Start,LEVEL 1,RedLightField" -o build/soak-levels
#                            only those scenes (and their flows), outputs in another folder, so
#                            that several soaks can run at once
# FB_JOBS limits the build's parallel jobs.
# Everything it writes lands in build/soak/ (or the -o folder). At the end it tells which flows the
# run reached (tools/soak_reach.py): the screens seen, the level numbers played.
set -euo pipefail
cd "$(dirname "$0")/.."

wall=600
seed=1
scenes=()
out=build/soak
while getopts "t:s:S:o:" opt; do
  case $opt in
    t) wall=$OPTARG ;;
    s) seed=$OPTARG ;;
    S) scenes=(--scenes "$OPTARG") ;;
    o) out=$OPTARG ;;
    *) echo "usage: $0 [-t wall-seconds] [-s seed] [-S scene,scene...] [-o folder]" >&2; exit 2 ;;
  esac
done

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFB_SANITIZE=ON -DFB_BENCH=OFF >/dev/null
# The examples' program: the game's scenes and the example scenes.
cmake --build build/asan -j "${FB_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target freezebrawl-examples
bin=build/asan/freezebrawl-examples
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

run() {  # run SCRIPT NAME: the game on the script, with its own data folder and outputs
  exec "$bin" --headless --scene Sample --seed "$seed" --script "$1" --out "$out/$2.dumps.jsonl" \
    --data-dir "$out/$2.data" --log "$out/$2.log" --quiet 2>"$out/$2.stderr"
}

# How many game seconds one wall second plays under the sanitizers: two short runs, so that the
# start-up (heavy under the sanitizers) cancels out.
timed() {  # timed GAME-SECONDS: wall seconds of a run of that length
  tools/soak_script.py --seconds "$1" --seed "$seed" --binary "$bin" "${scenes[@]}" \
    --probe-cache "$out/probe.json" >"$out/calibrate-$1.jsonl"
  local start
  start=$(date +%s.%N)
  (run "$out/calibrate-$1.jsonl" "calibrate-$1") || { echo "soak: the calibration run failed" >&2; cat "$out/calibrate-$1.stderr" >&2; exit 1; }
  awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { print a - b }'
}
short=$(timed 30)
long=$(timed 150)
# The difference is noisy when the two runs meet different scenes: the long run's own rate
# (start-up included, so slower) bounds it.
per=$(awk -v l="$long" -v s="$short" 'BEGIN { a = (l - s) / 120; b = l / 150; print (a > b) ? a : b }')
game=$(awk -v w="$wall" -v p="$per" 'BEGIN { printf "%d", w / p * 0.95 }')
echo "soak: 30 and 150 game seconds took $(printf %.1f "$short") and $(printf %.1f "$long") s; the soak plays ${game%.*} game seconds"

tools/soak_script.py --seconds "${game%.*}" --seed "$seed" --binary "$bin" "${scenes[@]}" \
  --probe-cache "$out/probe.json" >"$out/soak.jsonl"
echo "soak: $(wc -l <"$out/soak.jsonl") script lines over ${scenes[1]:-every scene}"
start=$(date +%s)
(run "$out/soak.jsonl" soak) &
pid=$!  # the game itself: run() replaces the subshell with it
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
: >"$out/rss.txt"
while kill -0 "$pid" 2>/dev/null; do
  sleep 10
  r=$(rss)
  [ -n "$r" ] && echo "$(( $(date +%s) - start )) $r" >>"$out/rss.txt"
done
code=0
wait "$pid" || code=$?
elapsed=$(( $(date +%s) - start ))

first=$(head -1 "$out/rss.txt")
last=$(tail -1 "$out/rss.txt")
peak=$(sort -k2 -n "$out/rss.txt" | tail -1)
echo "soak: ran ${elapsed} s, exit code $code; dumps $(wc -l <"$out/soak.dumps.jsonl")"
echo "soak: RSS at ${first% *} s: ${first#* } kB; at ${last% *} s: ${last#* } kB; peak ${peak#* } kB (at ${peak% *} s)"
findings=$(grep -cE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$out/soak.stderr" || true)
echo "soak: $findings sanitizer report(s); log lines: $(wc -l <"$out/soak.log") (expected ones too: missing objects the random taps name, refused ads), the most frequent:"
sed -E 's/script line [0-9]+/script line N/' "$out/soak.log" | sort | uniq -c | sort -rn | head -15 || true  # head may close the pipe early
tools/soak_reach.py "$out/soak.dumps.jsonl"
if [ "$code" -ne 0 ] || [ "$findings" -ne 0 ]; then
  echo "soak: FAILED; see $out/soak.stderr"
  exit 1
fi
echo "soak: clean"
