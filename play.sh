#!/usr/bin/env bash
# Builds Freeze Brawl and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFB_TESTS=OFF -DFB_BENCH=OFF >/dev/null
cmake --build build/release --target freezebrawl
exec build/release/freezebrawl "$@"
