#!/usr/bin/env bash
# With no display and no video driver chosen, the game says so on one line and exits with status 1, with a sound device or without one.
# Usage: no_display.sh <game folder> [<folder to start in> <command...>]   (./orbiduo in the game folder by default)
set -euo pipefail
cd "${2:-$1}"
# The build's own game goes through the emulator of a cross build (ORBIDUO_EMULATOR),
# and the limit below stretches by its factor (ORBIDUO_TIME_SCALE).
[ $# -gt 2 ] && shift 2 || set -- ${ORBIDUO_EMULATOR:-} ./orbiduo
limit=$((20 * ${ORBIDUO_TIME_SCALE:-1}))
report=""
# "dummy" is a sound device that plays nothing; no driver by that other name
# exists, which is how a machine without a sound card looks to the mixer.
for audio in dummy no_such_driver; do
  status=0
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=$audio timeout -s KILL "$limit" "$@" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: sound $audio: status $status, not 1; stderr: $err" >&2; exit 1; }
  game_lines=$(printf '%s
' "$err" | grep '^orbiduo:' || true)
  [ "$(printf '%s
' "$game_lines" | grep -c .)" -eq 1 ] || { echo "FAIL: sound $audio: not one line: $game_lines" >&2; exit 1; }
  printf '%s
' "$game_lines" | grep -q 'found no display' || { echo "FAIL: sound $audio: message: $game_lines" >&2; exit 1; }
  report="$report; sound $audio: $game_lines"
done
echo "ok$report"
