#!/usr/bin/env bash
# The web version's check, as CI runs it: installs what it needs (tools/web/install-deps.sh,
# playwright-core from npm), builds the web version (tools/web/build.sh) and drives it in
# Debian's headless Chromium (tests/web/check.mjs), comparing the node build's dumps with the
# native build's in NATIVE_BUILD (default build/test, as ./test.sh leaves it).
#   tools/web/check.sh [NATIVE_BUILD]      (FB_WEB_BUILD: the web build folder, default build/web;
#                                           FB_WEB_SCREENSHOTS: a folder for the page's pictures)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
native="${1:-$root/build/test}"
web="${FB_WEB_BUILD:-$root/build/web}"
[ -n "${FB_SKIP_INSTALL:-}" ] || "$root/tools/web/install-deps.sh"
cmake --build "$native" --target freezebrawl freezebrawl-examples >/dev/null
FB_SKIP_INSTALL=1 "$root/tools/web/build.sh" "$web" >/dev/null
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
shots=()
[ -n "${FB_WEB_SCREENSHOTS:-}" ] && shots=(--screenshots "$FB_WEB_SCREENSHOTS")
node "$root/tests/web/check.mjs" --build "$web" --native "$native/freezebrawl" "${shots[@]}"
