#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: as built
# for play (build/), then built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), where any memory fault, leak or undefined behaviour fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

werror=-DSCRAPRALLY_WERROR=${SCRAPRALLY_WERROR:-OFF}
bash scripts/build.sh build "$werror"
ctest --test-dir build --output-on-failure -j"$jobs"

# Leaks of the system's libraries (SDL's D-Bus) are not ours: scripts/lsan.supp
# names them. Exported before the build, which runs the tests' discovery.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
bash scripts/build.sh build-asan -DSCRAPRALLY_SANITIZE=ON -DSCRAPRALLY_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j"$jobs"
