#!/usr/bin/env bash
# Installs the Debian 12 packages Freeze Brawl builds and runs with (sudo when not root).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkgconf python3
  libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
  libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
