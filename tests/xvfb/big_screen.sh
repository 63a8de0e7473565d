#!/usr/bin/env bash
# The game on 1920x1080 and 3840x2160 screens, in a real X server under openbox or on Wayland under weston: the title and level 0 after a move are the 640x480 picture scaled by the game's rule in the middle of the screen.
# Usage: big_screen.sh [--wayland] <game folder> <scaled_compare program>
# On X11 the game scales the picture itself, and every pixel must be the one
# the rule gives. On Wayland the compositor scales it, filtering as it does
# (weston 10 takes the nearest pixel, 14 and later blend neighbours), and SDL
# 2 stretches the game's mode to the screen's proportions: there each pixel
# must lie between the picture's pixels around the one the rule gives.
source "$(dirname "$0")/lib.sh"
[ "${1:-}" = --wayland ] && { ON_WESTON=1; shift; }
GAME_DIR=$1
COMPARE=$2
MODE=()
# Under weston level 0 is taken as shown once as many of the finish area's
# pixels show its colour as lie inside its edge pixels.
[ -z "$ON_WESTON" ] || { MODE=(--near); FINISH_SHOWN=$((38 * 18)); }

# Where the picture lies on the screen being played, as WxH+X+Y; empty on a
# 640x480 screen, where the screenshot is the picture.
PLACE=""
# Screenshots are of the whole screen (NAME-screen.ppm, quicker to write at
# 3840x2160 than a compressed one) and, for the waits
# and checks of lib.sh, of the picture's place brought back to 640x480
# (NAME.png): a nearest sample of each block, the colours unblended.
shot() {
  shots_dir >/dev/null
  if [ -z "$PLACE" ]; then
    import -window root "$SHOTS_DIR/$1.png" || fail "cannot take the screenshot $1"
    return 0
  fi
  import -window root "$SHOTS_DIR/$1-screen.ppm" || fail "cannot take the screenshot $1"
  convert "$SHOTS_DIR/$1-screen.ppm" -crop "$PLACE" +repage -sample '640x480!' "$SHOTS_DIR/$1.png" ||
    fail "cannot scale the screenshot $1 down"
}

# Whether a 20x20 square at (x, y) of the picture in screenshot $1 differs
# from the same square of level 0 as it first showed.
square_changed() {
  local now first
  now=$(convert "$SHOTS_DIR/$1.png" -crop "20x20+$2+$3" +repage -depth 8 rgb:- | md5sum) ||
    fail "cannot read the screenshot $1"
  first=$(convert "$SHOTS_DIR/level0.png" -crop "20x20+$2+$3" +repage -depth 8 rgb:- | md5sum) ||
    fail "cannot read the screenshot level0"
  [ "$now" != "$first" ]
}

# Takes the whole screen as NAME-screen.ppm, once it has settled (two
# shots alike in a row).
settled_shot() {
  local name=$1 last="" now
  settled() {
    import -window root "$SHOTS_DIR/$name-screen.ppm" || fail "cannot take the screenshot $name"
    now=$(md5sum <"$SHOTS_DIR/$name-screen.ppm")
    [ "$now" = "$last" ] && return 0
    last=$now
    return 1
  }
  wait_until "the screen to settle for $name" settled
}

# Takes a still screen without the pointer, which weston draws into it: as
# three settled shots with the pointer in three places far apart
# (NAME-1-screen.ppm to NAME-3-screen.ppm), which scaled_compare takes as one.
# An X server leaves its pointer out: one shot there (NAME-screen.ppm).
shot_without_pointer() {
  local name=$1 size w h i=0
  [ -n "$ON_WESTON" ] || { settled_shot "$name"; return 0; }
  size=$(xdpyinfo | awk '/dimensions:/ && !n++ { print $2 }')
  w=${size%x*} h=${size#*x}
  for spot in "$((w / 4)) $((h / 4))" "$((3 * w / 4)) $((h / 4))" "$((w / 2)) $((3 * h / 4))"; do
    i=$((i + 1))
    # Weston learns where the pointer is from motion over its window.
    set -- $spot
    xdotool mousemove "$(($1 - 1))" "$(($2 - 1))" mousemove "$1" "$2"
    settled_shot "$name-$i"
  done
}

# Holds Down until both balls have left their start points, at the top
# corners, and reached where they stand still: ball 2 on the bar at row 200,
# ball 1 at the bottom. Then stops the game and takes the screenshot NAME.
move_down_and_stop() {
  local name=$1
  xdotool keydown Down
  at_rest() {
    shot moving
    square_changed moving 0 0 && square_changed moving 620 0 && square_changed moving 620 200 &&
      square_changed moving 0 460 || { game_running; return 1; }
  }
  WAIT_PAUSE_S=0.2 wait_until "the balls to run down to where they stop" at_rest
  xdotool keyup Down
  kill -STOP "$GAME_PID"
  shot_without_pointer "$name"
}

# Stops the game, weston or openbox and the X server, keeping the
# screenshots for the next screen.
stop_all() {
  local temporary=$SHOTS_TEMPORARY
  game_kill
  SHOTS_TEMPORARY=""
  xvfb_stop
  XVFB_PID="" WESTON_PID="" OPENBOX_PID="" WESTON_RUNTIME_DIR="" SHOTS_TEMPORARY=$temporary
}

# One game on a screen of the size given (weston started again where it
# crashes as the game starts, as lib.sh does): the title's screenshot
# (title-SIZE-screen.ppm) and level 0 after the move (level0-SIZE-screen.ppm).
play_on() {
  local size=$1 w=${1%x*} h=${1#*x}
  xvfb_start "${size}x24"
  PLACE=""
  [ "$size" = 640x480 ] || PLACE=$("${EMULATOR[@]}" "$COMPARE" --place "$w" "$h")
  [ -n "$ON_WESTON" ] || openbox_start
  title_shot() { shot_without_pointer "title-$size"; }
  ON_TITLE=title_shot start_in_level0 "$GAME_DIR"
  move_down_and_stop "level0-$size"
  stop_all
}

# Raw RGB of the screenshot NAME taken by shot_without_pointer, as the
# comparison reads it; the files' names, for scaled_compare, in SCREEN.
SCREEN=""
rgb() {
  local parts=() part
  if [ -n "$ON_WESTON" ]; then parts=("$1-1" "$1-2" "$1-3"); else parts=("$1"); fi
  SCREEN=""
  for part in "${parts[@]}"; do
    convert "$SHOTS_DIR/$part-screen.ppm" -depth 8 "rgb:$SHOTS_DIR/$part-screen.rgb" || fail "cannot read $part-screen.ppm"
    SCREEN+=${SCREEN:+,}$SHOTS_DIR/$part-screen.rgb
  done
}

play_on 640x480
rgb title-640x480
TITLE_640=$SCREEN
rgb level0-640x480
LEVEL0_640=$SCREEN
for size in 1920x1080 3840x2160; do
  play_on "$size"
  rgb "title-$size"
  "${EMULATOR[@]}" "$COMPARE" "${MODE[@]}" "$TITLE_640" "$SCREEN" "${size%x*}" "${size#*x}" ||
    fail "$size: the title is not the 640x480 one scaled"
  # The level score counts down with time, and its line is left out.
  rgb "level0-$size"
  "${EMULATOR[@]}" "$COMPARE" "${MODE[@]}" "$LEVEL0_640" "$SCREEN" "${size%x*}" "${size#*x}" 120,25,400,50 ||
    fail "$size: level 0 is not the 640x480 one scaled"
  # What passed is not kept: a 3840x2160 screen takes 25 MB.
  rm -f "$SHOTS_DIR"/*-"$size"*-screen.rgb "$SHOTS_DIR"/*-"$size"*-screen.ppm
done
echo "ok${ON_WESTON:+ on Wayland}: the title and level 0 after a move on 1920x1080 and 3840x2160 are the 640x480 picture scaled${ON_WESTON:+ as near as the compositor scales} (screenshots in $SHOTS_DIR)"
