#!/usr/bin/env bash
# Sets everything up, builds the game and runs every test: once plainly, once under AddressSanitizer and UBSan; every phase runs even when one before it failed, and a summary line per phase ends the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test
jobs=$(nproc)

summary=()
failed=0
phase_start=0
now_us() { echo "${EPOCHREALTIME/./}"; }
# Ends a phase ($1, its name) with its outcome ($2): one line of the summary.
phase_end() {
  local us=$(($(now_us) - phase_start))
  summary+=("$(printf '%-36s %-44s %5d.%d s' "$1" "$2" $((us / 1000000)) $((us / 100000 % 10)))")
  [ "$2" = passed ] || failed=1
}
# Builds a tree (orbiduo_build's arguments) as a job of its own, which ends
# at a failing step: a function called where its status is tested would go
# on past it, as errexit is ignored there. Sets built to 1 when it built.
built=""
build() {
  built=""
  orbiduo_build "$@" &
  if wait $!; then built=1; else echo "test: the build in $1 failed" >&2; fi
}

phase_start=$(now_us)
build "$ORBIDUO_ROOT/build" -DORBIDUO_TESTS=ON
if [ -z "$built" ]; then
  phase_end "plain build and tests" "FAILED: the build failed"
elif ! ctest --test-dir "$ORBIDUO_ROOT/build" --output-on-failure -j "$jobs"; then
  phase_end "plain build and tests" "FAILED: tests failed (listed above)"
else
  phase_end "plain build and tests" passed
fi

sanitized=(ctest --test-dir "$ORBIDUO_ROOT/build-sanitize" --output-on-failure -j "$jobs")
phase_start=$(now_us)
build "$ORBIDUO_ROOT/build-sanitize" -DORBIDUO_TESTS=ON -DORBIDUO_SANITIZE=ON
sanitizer_built=$built
if [ -z "$sanitizer_built" ]; then
  phase_end "sanitizer build and tests" "FAILED: the build failed"
# Leaks are looked for where the game runs inside a test program. The libraries
# have no frame pointers, so only slow unwinding gives the stacks that let
# tests/lsan.supp tell their own leaks from the game's. Under Xvfb that
# unwinding makes the game take a minute to start, and the X and D-Bus leaks
# there cannot be traced, so those runs look for memory errors only.
elif ! ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions=$ORBIDUO_ROOT/tests/lsan.supp:print_suppressions=0 \
  "${sanitized[@]}" -LE '^(no-sanitize|x-server)$'; then
  phase_end "sanitizer build and tests" "FAILED: tests failed (listed above)"
else
  phase_end "sanitizer build and tests" passed
fi

phase_start=$(now_us)
if [ -z "$sanitizer_built" ]; then
  phase_end "sanitizer tests in a real X server" "not run: the sanitizer build failed"
elif ! ASAN_OPTIONS=detect_leaks=0 "${sanitized[@]}" -L '^x-server$' -LE '^no-sanitize$'; then
  phase_end "sanitizer tests in a real X server" "FAILED: tests failed (listed above)"
else
  phase_end "sanitizer tests in a real X server" passed
fi

printf 'test: %s\n' "${summary[@]}"
exit "$failed"
