#!/usr/bin/env bash
# The services' tests under ThreadSanitizer (clang): the remote read's workers, the main-thread
# queue and the life-cycle reports are the engine's only threads that meet game state (the
# remote ad ids reach the fifth ad network's wrapper through them). Optional,
# not part of CI (a third build of the whole engine).
#   tools/tsan-services.sh            build build/tsan and run the threaded tests
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/tsan
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFB_SANITIZE=OFF -DFB_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$dir" -j "${FB_JOBS:-4}" --target test_services test_ads
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1}" \
  "$dir/tests/services/test_services" --gtest_filter='Queue.*:Remote*.*:App.Lifecycle*'
# The fifth ad network's ids read through libcurl from a local server, handed to game code.
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1}" \
  "$dir/tests/ads/test_ads" --gtest_filter='AdmobOverHttp.*'
