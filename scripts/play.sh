#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game's window on its main
# menu ("Game" leads to the garage). Extra arguments go to the game: `bash
# scripts/play.sh --proving-ground --car 4 --autopilot` drives the proving
# ground instead, straight from the start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# Once for a build and a graphics driver: the driver compiles every shader the
# game draws with, in short unseen runs, and keeps them, so that no first
# launch or first race stalls on it. At once after that. Failing, it costs
# only that: the game compiles each shader at its first draw. Not for a run
# that draws nothing.
warm=1
for a in "$@"; do
  case "$a" in --headless|--help|-h|--version|--list-controls) warm=0 ;; esac
done
if [ "$warm" = 1 ]; then ./build/scraprally --warm-shaders || true; fi
exec ./build/scraprally "$@"
