#!/usr/bin/env bash
# Sets everything up, builds the game and runs every test: once plainly, once under AddressSanitizer and UBSan.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test
jobs=$(nproc)

orbiduo_build "$ORBIDUO_ROOT/build" -DORBIDUO_TESTS=ON
ctest --test-dir "$ORBIDUO_ROOT/build" --output-on-failure -j "$jobs"

orbiduo_build "$ORBIDUO_ROOT/build-sanitize" -DORBIDUO_TESTS=ON -DORBIDUO_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "$ORBIDUO_ROOT/build-sanitize" --output-on-failure -j "$jobs" -LE no-sanitize
