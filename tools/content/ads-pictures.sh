#!/usr/bin/env bash
# Makes the pictures of docs/ads/ with the windowed game in an invisible window, each run from a
# fresh data folder (a first run is a first run): the consent panel and the banner with the
# touch controls at four window shapes, FREE COINS and its rewarded video, and a win screen
# followed by its interstitial.
#   tools/content/ads-pictures.sh [path/to/freezebrawl]      (default build/release/freezebrawl)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
game="$(realpath "${1:-$here/build/release/freezebrawl}")"
out="$here/docs/ads"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {  # shape script: runs the script in its own folder with its own fresh data
    local shape="$1" script="$2" dir="$work/$RANDOM$RANDOM"
    mkdir -p "$dir/data"
    (cd "$dir" && SDL_VIDEODRIVER=offscreen "$game" --quiet --window "$shape" --data-dir "$dir/data" \
        --script "$here/tools/content/$script")
    echo "$dir"
}
for shape in 1280x720 1024x768 2520x1080 720x1280; do
    dir="$(run "$shape" ads-consent-banner.jsonl | tail -1)"
    cp "$dir/consent.png" "$out/consent-$shape.png"
    cp "$dir/banner.png" "$out/banner-$shape.png"
done
dir="$(run 1280x720 ads-free-coins.jsonl | tail -1)"
cp "$dir/free-coins.png" "$dir/free-coins-video.png" "$out/"
dir="$(run 1280x720 ads-win.jsonl | tail -1)"
cp "$dir/win.png" "$dir/win-ad.png" "$out/"
echo "pictures in $out"
