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
  # xwininfo, for the test that the window held back until its first frame comes up
  x11-utils
  # a comma-decimal locale, for the test that numbers read the same in one
  locales
)

# Russian, the game's second language; one locale, not all of them.
LOCALE_LINE="ru_RU.UTF-8 UTF-8"

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  echo "Generating the locale ${LOCALE_LINE%% *}"
  # Enable its line in /etc/locale.gen (commented out as shipped), or add it.
  "${SUDO[@]}" sed -i "s/^# *${LOCALE_LINE}\$/${LOCALE_LINE}/" /etc/locale.gen
  grep -qx "$LOCALE_LINE" /etc/locale.gen || echo "$LOCALE_LINE" | "${SUDO[@]}" tee -a /etc/locale.gen >/dev/null
  "${SUDO[@]}" locale-gen
fi
