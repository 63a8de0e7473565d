#!/usr/bin/env bash
# The built game in a real X server: an arrow released after a burst of mouse motion or wheel notches, while the game is stopped, still stops the balls.
# Usage: lost_release.sh <game folder>
source "$(dirname "$0")/lib.sh"
GAME_DIR=$1

# The colours of column x, rows 0 to h-1, of an image, one "#RRGGBB" a line.
column() {
  convert "$1" -crop "1x$2+$3+0" +repage -depth 8 txt:- | sed -n '2,$s/.*\(#[0-9A-Fa-f]*\).*/\1/p'
}

# The top row of ball 1, which runs down the screen's left edge, in a
# screenshot: where column 10 shows the ball picture's column 10, its key
# colour aside. -1 when it shows nowhere.
ball1_top() {
  awk 'NR == FNR { ball[NR - 1] = $1; n = NR; next }
       { shot[FNR - 1] = $1; m = FNR }
       END {
         for (y = 0; y + n <= m; y++) {
           ok = 1
           for (i = 0; i < n; i++)
             if (ball[i] != "#00FFFF" && ball[i] != shot[y + i]) { ok = 0; break }
           if (ok) { print y; exit }
         }
         print -1
       }' <(column "$GAME_DIR/ball.bmp" 20 10) <(column "$SHOTS_DIR/$1.png" 480 10)
}

# Takes screenshots until ball 1's top row satisfies the test ($2, e.g. "-gt 0").
wait_for_ball1() {
  local name=$1 row
  for _ in $(tries 100); do
    shot "$name"
    row=$(ball1_top "$name")
    [ "$row" "${@:2}" ] && { echo "$row"; return 0; }
    sleep 0.05
  done
  fail "$name: ball 1 never got to a row $*"
}

start_in_level0 "$GAME_DIR"
wait_for_ball1 level0 -eq 0 >/dev/null

# Each burst: Down held in level 0, the game stopped, the burst and the
# release sent while it cannot read them, the game let go. sdl12-compat keeps
# 128 events and drops what does not fit: a release behind 128 motions was
# lost, and ball 1 ran on to the bottom.
report=""
for burst in "0 motions" "127 motions" "128 motions" "400 motions" "200 wheel notches"; do
  set -- $burst
  name=${1}_$2
  # Away from where the burst moves, so that its every move is a motion.
  xdotool mousemove 320 240
  xdotool keydown Down
  wait_for_ball1 "moving_$name" -gt 0 >/dev/null
  kill -STOP "$GAME_PID"
  shot "stopped_$name"
  stopped=$(ball1_top "stopped_$name")
  [ "$stopped" -gt 0 ] && [ "$stopped" -lt 300 ] || fail "$burst: ball 1 stopped at row $stopped, not on its way down"
  if [ "$2" = motions ]; then
    moves=()
    for ((i = 0; i < $1; i++)); do moves+=(mousemove $((100 + i % 2)) 100); done
    [ "$1" -eq 0 ] || xdotool "${moves[@]}"
  else
    xdotool click --repeat "$1" --delay 0 5
  fi
  xdotool keyup Down
  kill -CONT "$GAME_PID"
  sleep 0.5
  shot "released_$name"
  after=$(ball1_top "released_$name")
  # The frame the stop caught may still take its step of 5 pixels.
  [ "$after" -ge "$stopped" ] && [ "$after" -le $((stopped + 5)) ] ||
    fail "$burst: ball 1 went on from row $stopped to $after after the release: the release was lost"
  report="$report; $burst: stopped at row $stopped, then $after"
  # Back to the top for the next burst.
  xdotool keydown Up
  wait_for_ball1 "back_$name" -eq 0 >/dev/null
  xdotool keyup Up
  sleep 0.1
done

xdotool key Escape
wait_for_colour end 640x40+0+150 50,80,255 100
xdotool mousemove 320 240 click 1
game_expect_exit 0
echo "ok${report} (screenshots in $SHOTS_DIR)"
