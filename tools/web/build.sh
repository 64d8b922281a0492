#!/usr/bin/env bash
# Builds the web version into build/web (freezebrawl.html/.js/.wasm/.data and the headless
# freezebrawl-node.js): the libraries first (tools/web/deps.sh, cached), then the game from the
# same sources as the desktop build. Installs Debian's emscripten when it is missing.
#   tools/web/build.sh [BUILD_DIR]      then: tools/web/serve.py [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/web}"
if ! command -v emcc >/dev/null; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends emscripten dpkg-dev \
        nlohmann-json3-dev libstb-dev fonts-dejavu-core cmake ninja-build >/dev/null
fi
# Debian's emcc finds its JavaScript helpers (acorn) only there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
prefix="$("$root/tools/web/deps.sh" "$build/deps" | tail -n1)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WebToolchain.cmake" -DFB_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$build" -j "${FB_WEB_JOBS:-$(nproc)}" --target freezebrawl freezebrawl-node freezebrawl-examples-node
