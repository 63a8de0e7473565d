#!/usr/bin/env bash
# Where both X11 and Wayland are offered, as in a Wayland session with Xwayland, and no driver is named, the built game plays on X11.
# Usage: both_displays.sh <game folder>
source "$(dirname "$0")/lib.sh"
GAME_DIR=$1

xvfb_start
weston_start
# A Wayland session's environment: both displays named, no driver chosen.
env_words=()
for word in "${GAME_ENV[@]}"; do
  [[ $word == SDL_VIDEODRIVER=* ]] || env_words+=("$word")
done
GAME_ENV=("${env_words[@]}")
[[ " ${GAME_ENV[*]} " == *" WAYLAND_DISPLAY="* ]] || fail "weston_start named no Wayland display"
game_start "$GAME_DIR"

# On X11 the game has a window of its own; on Wayland its title would show
# through weston's window with no X window of the game's.
shown_somewhere() {
  xdotool search --name ORBIDUO >/dev/null 2>&1 && return 0
  shot title
  [ "$(count_colour title 640x40+0+440 50,250,255)" -lt 200 ] || fail "the game took Wayland, not X11"
  game_running
  return 1
}
wait_until "the game's X window, or its title on Wayland" shown_somewhere
wait_for_colour title 640x40+0+440 50,250,255 200
xdotool mousemove 320 240 click 1
wait_for_finish level0
echo "ok: with DISPLAY and WAYLAND_DISPLAY both set, the game played on X11 (screenshots in $SHOTS_DIR)"
