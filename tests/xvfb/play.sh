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

start_in_level0 "$@"

# The finish area fills exactly its rectangle.
[ "$(count_colour level0 640x480+0+0 "$FINISH_RGB")" -eq 800 ] || fail "the finish colour shows outside $FINISH_AREA"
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

# Holding Down moves both balls down their columns together, until ball 2
# meets the bar at y 220 and stops at row 200 while ball 1 runs on: at any
# moment ball 2 stands on row min(ball 1's row, 200). That holds however fast
# or slow the game runs, so the test looks whenever it can, first while Down
# is held and the balls have left the top, then after the release.
ROW1="" ROW2=""
rows_together() {
  ball_at "$1" 0 0
  ROW1=$BALL_Y
  ball_at "$1" 620 620
  ROW2=$BALL_Y
  [ "$ROW1" -ge 0 ] || fail "$1: ball 1 is not on the left edge"
  [ "$ROW2" -ge 0 ] || fail "$1: ball 2 is not on the right edge"
  [ "$ROW2" -eq $((ROW1 < 200 ? ROW1 : 200)) ] ||
    fail "$1: the balls did not move together: ball 1 on row $ROW1, ball 2 on row $ROW2"
}
xdotool keydown Down
left_the_top() {
  shot moving
  rows_together moving
  [ "$ROW1" -gt 0 ] || { game_running; return 1; }
}
wait_until "the balls to move down" left_the_top
xdotool keyup Down
# Once the release has reached the game the balls stand still: two pictures
# alike, one after the other.
previous=""
at_rest() {
  shot moved
  rows_together moved
  [ "$ROW1 $ROW2" = "$previous" ] && return 0
  previous="$ROW1 $ROW2"
  game_running
  return 1
}
WAIT_PAUSE_S=0.2 wait_until "the balls to stand still" at_rest

xdotool key Escape
wait_for_colour end 640x40+0+150 50,80,255 100
xdotool mousemove 320 240 click 1
game_expect_exit 0
echo "ok${ON_WESTON:+ on Wayland}: level 0 drawn, both balls moved down together (ball 1 to row $ROW1, ball 2 to row $ROW2), Escape and a click out (screenshots in $SHOTS_DIR)"
