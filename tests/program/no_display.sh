#!/usr/bin/env bash
# With no display and no video driver chosen, the game says so on one line and exits with status 1, with a sound device or without one.
# Usage: no_display.sh <game folder> [<folder to start in> <command...>]   (./orbiduo in the game folder by default)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../wait.sh"
cd "${2:-$1}"
# The build's own game goes through the emulator of a cross build (ORBIDUO_EMULATOR).
[ $# -gt 2 ] && shift 2 || set -- ${ORBIDUO_EMULATOR:-} ./orbiduo
report=""
# "dummy" is a sound device that plays nothing; no driver by that other name
# exists, which is how a machine without a sound card looks to the mixer.
for audio in dummy no_such_driver; do
  status=0 since=${EPOCHREALTIME/./}
  # A game that waits for a click it cannot get is ended by the watchdog.
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=$audio \
    timeout -s KILL "$(remaining_s)" "$@" 2>&1 >/dev/null) || status=$?
  [ "$status" -ne 137 ] || watchdog_fired "the game to exit (sound $audio)" "$since"
  [ "$status" -eq 1 ] || fail "sound $audio: status $status, not 1; stderr: $err"
  game_lines=$(printf '%s\n' "$err" | grep '^orbiduo:' || true)
  [ "$(printf '%s\n' "$game_lines" | grep -c .)" -eq 1 ] || fail "sound $audio: not one line: $game_lines"
  printf '%s\n' "$game_lines" | grep -q 'found no display' || fail "sound $audio: message: $game_lines"
  report="$report; sound $audio: $game_lines"
done
echo "ok$report"
