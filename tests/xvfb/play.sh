#!/usr/bin/env bash
# The built game in a real X server, or on Wayland under weston inside one: level 0 as the player first sees it, both balls moving together, Escape and a click out.
# Usage: play.sh [--wayland] <game folder> [<folder to start in> <command...>]
# (by default ./orbiduo in the game folder; the installed game's launcher starts it elsewhere)
source "$(dirname "$0")/lib.sh"
[ "${1:-}" = --wayland ] && { ON_WESTON=1; shift; }
GAME_DIR=$1
shift
[ $# -gt 0 ] || set -- "$GAME_DIR"
BALL_CENTRE=$(pixel_of "$GAME_DIR/ball.bmp" 10 10)

# The row of a column of the screenshot where the ball's centre colour first
# shows, or -1.
ball_row() {
  local name=$1 x=$2 y
  for y in $(seq 10 5 470); do
    [ "$(shot_pixel "$name" "$x" "$y")" = "$BALL_CENTRE" ] && { echo $((y - 10)); return 0; }
  done
  echo -1
}

start_in_level0 "$@"

# The finish area fills exactly its rectangle.
[ "$(count_colour level0 640x480+0+0 200,30,240)" -eq 800 ] || fail "the finish colour shows outside (600, 460, 40x20)"
# Both balls on their start points, (0, 0) and (620, 0).
[ "$(shot_pixel level0 10 10)" = "$BALL_CENTRE" ] || fail "ball 1 is not at (0, 0)"
[ "$(shot_pixel level0 630 10)" = "$BALL_CENTRE" ] || fail "ball 2 is not at (620, 0)"
# Each wall shows the wall texture at its own place; open floor shows the background.
for spot in "75 240" "150 300" "400 225" "362 100"; do
  set -- $spot
  [ "$(shot_pixel level0 "$1" "$2")" != "$(pixel_of "$GAME_DIR/bg.jpg" "$1" "$2")" ] || fail "no wall at ($1, $2)"
done
bg_same=0
for spot in "300 300" "500 100" "20 240"; do
  set -- $spot
  a=$(shot_pixel level0 "$1" "$2") b=$(pixel_of "$GAME_DIR/bg.jpg" "$1" "$2")
  awk -v a="$a" -v b="$b" 'BEGIN { split(a, p, ","); split(b, q, ",");
    for (i = 1; i <= 3; i++) if (p[i] - q[i] > 3 || q[i] - p[i] > 3) exit 1 }' || fail "floor at ($1, $2) is $a, the background there is $b"
done

# Holding Down moves both balls down their columns together: ball 2 stops on
# the bar at y 200, so a short hold keeps them side by side.
xdotool keydown Down
sleep 0.25
# A slow game (under an emulator, on a busy machine) may not have run a frame
# of the hold yet: it goes on until ball 1 has left its start point, looked at
# with the game stopped so that looking costs it no frames, and the release
# comes while it is stopped.
for _ in $(tries 100); do
  kill -STOP "$GAME_PID"
  shot held
  [ "$(shot_pixel held 10 10)" != "$BALL_CENTRE" ] && break
  kill -CONT "$GAME_PID"
  sleep 0.05
done
xdotool keyup Down
kill -CONT "$GAME_PID"
# Once the release has reached the game the balls stand still; two pictures
# alike show that.
y1=-1 y2=-1
for _ in $(tries 100); do
  sleep 0.2
  shot moved
  a1=$(ball_row moved 10) a2=$(ball_row moved 630)
  [ "$a1" -eq "$y1" ] && [ "$a2" -eq "$y2" ] && [ "$a1" -ge 0 ] && break
  y1=$a1 y2=$a2
done
[ "$y1" -gt 0 ] || fail "ball 1 did not move down (row $y1)"
[ "$y1" -eq "$y2" ] || fail "the balls did not move together: rows $y1 and $y2"
[ "$(shot_pixel moved 10 10)" != "$BALL_CENTRE" ] || fail "ball 1 is still at its start point"

xdotool key Escape
wait_for_colour end 640x40+0+150 50,80,255 100
xdotool mousemove 320 240 click 1
game_expect_exit 0
echo "ok${ON_WESTON:+ on Wayland}: level 0 drawn, both balls moved $y1 pixels down together, Escape and a click out (screenshots in $SHOTS_DIR)"
