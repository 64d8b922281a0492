#!/usr/bin/env bash
# Builds Freeze Brawl with its tests and runs them all.
#   ./test.sh             normal build (build/test)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan)
# The normal build lists every test case on its own; the sanitizer build runs each test program
# once (its output names any failing case), since starting a program under the sanitizers costs
# more than most cases; there the engine and the game are shared libraries, so the ~30 programs
# stay small on disk (1.5 GB for the folder instead of 8).
set -euo pipefail
cd "$(dirname "$0")"

dir=build/test
flags=(-DCMAKE_BUILD_TYPE=Release -DFB_SANITIZE=OFF -DFB_TEST_PER_PROGRAM=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build/asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DFB_SANITIZE=ON -DFB_BENCH=OFF -DFB_TEST_PER_PROGRAM=ON -DFB_SHARED_MODULES=ON)
fi

[ -n "${FB_SKIP_INSTALL:-}" ] || tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
