#!/usr/bin/env bash
# With no display and no video driver chosen, the game says so on one line and exits with status 1.
# Usage: no_display.sh <game folder> [<folder to start in> <command...>]   (./orbiduo in the game folder by default)
set -euo pipefail
cd "${2:-$1}"
[ $# -gt 2 ] && shift 2 || set -- ./orbiduo
status=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout -s KILL 20 "$@" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1; stderr: $err" >&2; exit 1; }
game_lines=$(printf '%s\n' "$err" | grep '^orbiduo:')
[ "$(printf '%s\n' "$game_lines" | wc -l)" -eq 1 ] || { echo "FAIL: not one line: $game_lines" >&2; exit 1; }
printf '%s\n' "$game_lines" | grep -q 'found no display' || { echo "FAIL: message: $game_lines" >&2; exit 1; }
echo "ok: $game_lines"
