#!/usr/bin/env bash
# Sets everything up, builds the game and runs every test: once plainly, once under AddressSanitizer and UBSan.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test
jobs=$(nproc)

orbiduo_build "$ORBIDUO_ROOT/build" -DORBIDUO_TESTS=ON
ctest --test-dir "$ORBIDUO_ROOT/build" --output-on-failure -j "$jobs"

orbiduo_build "$ORBIDUO_ROOT/build-sanitize" -DORBIDUO_TESTS=ON -DORBIDUO_SANITIZE=ON
sanitized=(ctest --test-dir "$ORBIDUO_ROOT/build-sanitize" --output-on-failure -j "$jobs" -LE no-sanitize)
# Leaks are looked for where the game runs inside a test program. The libraries
# have no frame pointers, so only slow unwinding gives the stacks that let
# tests/lsan.supp tell their own leaks from the game's. Under Xvfb that
# unwinding makes the game take a minute to start, and the X and D-Bus leaks
# there cannot be traced, so those runs look for memory errors only.
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions=$ORBIDUO_ROOT/tests/lsan.supp:print_suppressions=0 \
  "${sanitized[@]}" -E '^xvfb_'
ASAN_OPTIONS=detect_leaks=0 "${sanitized[@]}" -R '^xvfb_'
