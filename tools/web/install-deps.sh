#!/usr/bin/env bash
# Installs the Debian 12 packages the web build and its browser check need (sudo when not root):
# Emscripten, dpkg-dev (for apt-get source), Chromium, and node when the machine has none.
set -euo pipefail
packages=(emscripten dpkg-dev chromium ninja-build cmake nlohmann-json3-dev libstb-dev fonts-dejavu-core)
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
