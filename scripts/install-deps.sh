#!/usr/bin/env bash
# Installs the Debian packages Scrap Rally needs to build, test and play.
# Safe to run again: it installs only what is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build make pkg-config git
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # preference store
  libsqlite3-dev
  # physics
  libbullet-dev
  # window, input, GL/EGL headers and loader
  libsdl2-dev libgl-dev libegl-dev libepoxy-dev libstb-dev
  # sound
  libopenal-dev
  # text
  libfreetype-dev fonts-dejavu-core
  # software GL and an X server for offscreen runs and screenshots
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
