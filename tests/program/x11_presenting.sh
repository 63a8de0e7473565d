#!/usr/bin/env bash
# On X11 the game presents its picture through SDL's software renderer and loads no OpenGL library, unless the user chose how SDL presents it.
# Usage: x11_presenting.sh <game folder>
source "$(dirname "$0")/../xvfb/lib.sh"
GAME_DIR=$1

# The OpenGL libraries (libGL, GLX, EGL, GLES and Mesa's drivers) the game has
# mapped, by name, on one line.
opengl_libraries() {
  grep -oE '/lib(GL|EGL|GLES)[^/ ]*\.so[.0-9]*$|/[^/ ]*_dri\.so$' "/proc/$GAME_PID/maps" |
    xargs -rn1 basename | sort -u | paste -sd' ' || true
}

# Starts the game with the environment words given and waits for its title;
# OPENGL then holds what it loaded to show it.
start_with() {
  GAME_ENV=("$@")
  game_start "$GAME_DIR"
  wait_for_colour title 640x40+0+440 50,250,255 200
  [ -r "/proc/$GAME_PID/maps" ] || fail "$*: cannot read the game's maps"
  OPENGL=$(opengl_libraries)
}

xvfb_start

# As the game sets itself up: no OpenGL, and the picture whole and in place
# (level 0's finish fills exactly its rectangle in the bottom-right corner).
start_with
[ -z "$OPENGL" ] || fail "OpenGL loaded on X11: $OPENGL"
xdotool mousemove 320 240 click 1
wait_for_colour level0 40x20+600+460 200,30,240 800
[ "$(count_colour level0 640x480+0+0 200,30,240)" -eq 800 ] || fail "the finish colour shows outside (600, 460, 40x20)"
game_kill

# X11 chosen by name is X11 all the same, and so is X11 without sound, where
# SDL's start-up fails for its audio and leaves video to be brought up later.
for words in SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no_such_driver; do
  start_with "$words"
  [ -z "$OPENGL" ] || fail "OpenGL loaded with $words: $OPENGL"
  game_kill
done

# A choice of the user's stands, each of the two on its own: either alone
# brings OpenGL back.
for choice in SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1; do
  start_with "$choice"
  case " $OPENGL " in *" libGL.so"*) ;; *) fail "$choice: the user's choice was overridden (OpenGL libraries: ${OPENGL:-none})" ;; esac
  game_kill
done
echo "ok: no OpenGL on X11 by default, with X11 chosen, nor without sound; the user's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION stand (screenshots in $SHOTS_DIR)"
