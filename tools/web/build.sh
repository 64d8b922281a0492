#!/usr/bin/env bash
# Builds the web version into build/web (freezebrawl.html/.js/.wasm/.data and the headless
# freezebrawl-node.js): the libraries first (tools/web/deps.sh, cached), then the game from the
# same sources as the desktop build. Installs the Debian packages it needs when they are missing.
#   tools/web/build.sh [BUILD_DIR]      then: tools/web/serve.py [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/web}"
[ -n "${FB_SKIP_INSTALL:-}" ] || "$root/tools/web/install-deps.sh"
# Debian's emcc finds its JavaScript helpers (acorn) only there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
prefix="$("$root/tools/web/deps.sh" "$build/deps" | tail -n1)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WebToolchain.cmake" -DFB_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$build" -j "${FB_WEB_JOBS:-$(nproc)}" --target freezebrawl freezebrawl-node freezebrawl-examples-node
