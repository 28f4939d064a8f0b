#!/usr/bin/env bash
# Configures and builds with Ninja: into ./build (Release with debug info), or into
# the folder given first, with any further arguments passed to CMake:
#   bash scripts/build.sh build-asan -DSCRAPRALLY_SANITIZE=ON
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true

# A folder configured before with another generator (Unix Makefiles) cannot switch
# in place: configure it afresh, keeping nothing of the old cache.
fresh=()
if [ -f "$dir/CMakeCache.txt" ] &&
   ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
  echo "$dir was configured with another generator: configuring it afresh for Ninja"
  fresh=(--fresh)
fi
cmake "${fresh[@]}" -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
