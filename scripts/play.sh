#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game's window on its main
# menu ("Game" leads to the garage). Extra arguments go to the game: `bash
# scripts/play.sh --proving-ground --car 4 --autopilot` drives the proving
# ground instead, straight from the start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/scraprally "$@"
