#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game's window on the proving
# ground with car 1. Extra arguments go to the game after those two, so they can
# change them: `bash scripts/play.sh --car 4 --autopilot`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/scraprally --proving-ground --car 1 "$@"
