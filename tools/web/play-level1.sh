#!/usr/bin/env bash
# LEVEL 1 played in the page with touch only, as a player on a phone (tests/web/play-level1.mjs):
# Debian's headless Chromium as a phone in landscape answers the consent panel, plays the level
# with the thumb stick and PUNCH/KICK to the win screen, taps NEXT LEVEL, reloads and reads the
# first screen's level label. Not part of tools/web/check.sh: a whole level drawn by software
# GL takes minutes of CPU (see docs/web.md).
#   tools/web/play-level1.sh [--screenshots docs/web] [--minutes 4] [--ratio 3]
#        (FB_WEB_BUILD: the web build folder, default build/web; FB_PLAY_TRACE=1 prints where
#         the player is, for debugging the play)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="${FB_WEB_BUILD:-$root/build/web}"
[ -n "${FB_SKIP_INSTALL:-}" ] || "$root/tools/web/install-deps.sh"
FB_SKIP_INSTALL=1 "$root/tools/web/build.sh" "$web" >/dev/null
(cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
node "$root/tests/web/play-level1.mjs" --build "$web" "$@"
