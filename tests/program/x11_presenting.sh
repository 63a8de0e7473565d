#!/usr/bin/env bash
# On X11 without a GPU the game loads no OpenGL beyond what its libraries load by themselves, on a 640x480 screen and on a larger one, and the user's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION stand.
# Usage: x11_presenting.sh <game folder>
# What the libraries load by themselves is what they load when the user asks
# SDL for its software renderer without OpenGL: nothing on Debian 12 and 13;
# on forky and sid sdl12-compat 1.2.78 makes its window for OpenGL whatever
# renders into it, and choosing the window's visual through GLX loads libGL,
# Mesa and LLVM. The test says which it met.
source "$(dirname "$0")/../xvfb/lib.sh"
GAME_DIR=$1

# The OpenGL libraries (libGL, GLX, EGL, GLES, and Mesa's drivers, gallium
# and LLVM) the game has mapped, by name, on one line.
opengl_libraries() {
  grep -oE '/lib(GL|EGL|GLES|gallium|LLVM)[^/ ]*\.so[.0-9]*$|/[^/ ]*_dri\.so$' "/proc/$GAME_PID/maps" |
    xargs -rn1 basename | sort -u | paste -sd' ' || true
}

# Starts the game with the environment words given and waits for its title;
# OPENGL then holds what it loaded to show it, and SDL_FOLDER the folder of
# the SDL 2 it runs on.
start_with() {
  GAME_ENV=("$@")
  game_start "$GAME_DIR"
  wait_for_colour title "$TITLE_REGION" 50,250,255 200
  [ -r "/proc/$GAME_PID/maps" ] || fail "$*: cannot read the game's maps"
  OPENGL=$(opengl_libraries)
  SDL_FOLDER=$(grep -oE '/[^ ]*/libSDL2-2\.0\.so[.0-9]*$' "/proc/$GAME_PID/maps" | head -n 1 | xargs -r dirname)
}

# Where the title's last line shows its colour.
TITLE_REGION=640x40+0+440
xvfb_start

# The floor: the user's own request for the software renderer without OpenGL.
start_with SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
FLOOR=$OPENGL
[ -n "$SDL_FOLDER" ] || fail "the game has no libSDL2-2.0.so mapped"
game_kill

# As the game sets itself up: nothing beyond the floor, and the picture whole
# and in place (level 0's finish fills exactly its rectangle in the
# bottom-right corner).
start_with
[ "$OPENGL" = "$FLOOR" ] || fail "OpenGL loaded on X11: ${OPENGL:-none}, where the software renderer alone loads ${FLOOR:-none}"
xdotool mousemove 320 240 click 1
wait_for_finish level0
[ "$(count_colour level0 640x480+0+0 "$FINISH_RGB")" -eq 800 ] || fail "the finish colour shows outside $FINISH_AREA"
game_kill

# X11 chosen by name is X11 all the same, and so is X11 without sound, where
# SDL's start-up fails for its audio and leaves video to be brought up later.
for words in SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no_such_driver; do
  start_with "$words"
  [ "$OPENGL" = "$FLOOR" ] || fail "OpenGL loaded with $words: ${OPENGL:-none}, beyond ${FLOOR:-none}"
  game_kill
done

# A choice of the user's stands, each of the two on its own: either alone
# brings OpenGL back. That shows only where OpenGL is not loaded anyway, and
# needs an OpenGL library for the game's own architecture.
if [ -z "$FLOOR" ]; then
  [ -e "$SDL_FOLDER/libGL.so.1" ] ||
    fail "no libGL.so.1 beside $SDL_FOLDER/libSDL2-2.0.so.0: install libgl1 for the game's architecture to see the user's choice stand"
  # Seen as soon as libGL is mapped, or else once the title shows without
  # it: under an emulator Mesa's software OpenGL takes many minutes to draw.
  gl_mapped_or_title() {
    grep -q '/libGL\.so' "/proc/$GAME_PID/maps" 2>/dev/null && return 0
    shot title
    [ "$(count_colour title "$TITLE_REGION" 50,250,255)" -ge 200 ] || { game_running; return 1; }
  }
  for choice in SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1; do
    GAME_ENV=("$choice")
    game_start "$GAME_DIR"
    WAIT_PAUSE_S=0.1 wait_until "$choice: libGL mapped, or the title" gl_mapped_or_title
    OPENGL=$(opengl_libraries)
    case " $OPENGL " in *" libGL.so"*) ;; *) fail "$choice: the user's choice was overridden (OpenGL libraries: ${OPENGL:-none})" ;; esac
    game_kill
  done
  users="the user's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION bring OpenGL back"
else
  users="OpenGL is loaded here whatever renders (${FLOOR}), so the user's choices cannot be seen in the libraries"
fi

# On a screen larger than the picture, under a window manager that makes the
# window full-screen, the game scales the picture itself (tests/xvfb/big_screen.sh
# checks its pixels): still nothing beyond the floor.
xvfb_stop
XVFB_PID="" OPENBOX_PID=""
xvfb_start 1920x1080x24
openbox_start
TITLE_REGION=1920x1080+0+0
start_with
[ "$OPENGL" = "$FLOOR" ] || fail "OpenGL loaded on a 1920x1080 screen: ${OPENGL:-none}, beyond ${FLOOR:-none}"
game_kill
echo "ok: on X11 the game loads no OpenGL beyond its libraries' own (${FLOOR:-none}) on 640x480 and 1920x1080 screens, with X11 chosen and without sound; $users (screenshots in $SHOTS_DIR)"
