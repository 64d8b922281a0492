#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer + UndefinedBehaviorSanitizer)
# in build/fuzz and runs each over a copy of its seed corpus for a while.
#   tools/fuzz.sh                 every target, 60 s each, one after the other
#   tools/fuzz.sh -t 1800 scene   one target for 30 minutes
#   tools/fuzz.sh -j 4 -t 600     every target at once (at most 4 processes), 10 minutes each
# Corpora grow in build/fuzz/corpus/<target>; crashes, hangs and leaks are written to
# build/fuzz/findings/<target>/ and the script exits non-zero. Without clang it says so and
# exits 0: the seed corpora still run as ordinary tests (ctest -R FuzzCorpus). FB_JOBS limits
# the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
parallel=1
while getopts "t:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    *) echo "usage: $0 [-t seconds] [-j processes] [target...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene sound animation script remote session clipcache programcache fontcache)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipped (apt-get install clang for libFuzzer)"
  exit 0
fi

dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFB_FUZZ=ON \
  -DFB_TESTS=OFF -DFB_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${FB_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target $(printf 'fuzz_%s ' "${targets[@]}")

# The seed corpus of each target: the game's files of that format and the hand-made seeds.
seed_dirs() {
  case $1 in
    scene) echo assets/scenes assets/templates assets/settings assets/examples tests/fuzz/seeds/scene ;;
    sound) echo assets/sounds tests/fuzz/seeds/sound ;;
    animation) echo assets/anim tests/fuzz/seeds/animation ;;
    script) echo tests/fuzz/seeds/script ;;
    remote) echo assets/remote tests/fuzz/seeds/remote ;;
    session) echo tests/fuzz/seeds/session ;;
    clipcache) echo tests/fuzz/seeds/clipcache ;;
    programcache) echo tests/fuzz/seeds/programcache ;;
    fontcache) echo tests/fuzz/seeds/fontcache ;;
    *) echo "fuzz: unknown target $1" >&2; return 1 ;;
  esac
}

export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t=$1 corpus=$dir/corpus/$1 findings=$dir/findings/$1
  mkdir -p "$corpus" "$findings"
  for d in $(seed_dirs "$t"); do
    find "$d" -type f \( -name '*.json*' -o -name '*.txt' -o -name '*.fbrec' -o -name '*.clip' -o -name '*.glprog' \
      -o -name '*.atlas' \) -exec cp -n {} "$corpus/" \; 2>/dev/null || true
  done
  local rc=0
  "$dir/fuzz/fuzz_$t" "$corpus" -dict=tests/fuzz/formats.dict -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$dir/fuzz_$t.log" 2>&1 || rc=$?
  echo "fuzz_$t: exit $rc; $(grep -E '^stat::number_of_executed_units' "$dir/fuzz_$t.log" | tail -1 | awk '{print $2}') runs," \
       "corpus $(ls "$corpus" | wc -l) files; log $dir/fuzz_$t.log"
  return $rc
}

failed=0
running=0
pids=()
for t in "${targets[@]}"; do
  seed_dirs "$t" >/dev/null
  run_one "$t" &
  pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
for _ in $(seq "$running"); do wait -n || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target found a fault; see build/fuzz/findings/"
  exit 1
fi
echo "fuzz: no faults found"
