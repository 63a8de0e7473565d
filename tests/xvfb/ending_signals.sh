#!/usr/bin/env bash
# The built game in a real X server: SIGTERM, SIGINT and SIGHUP end it from the title, from play and from the end screen, killed by that signal; the window's close request still leads from the title and from play to the end screen, which ignores it.
# Usage: ending_signals.sh <game folder>
source "$(dirname "$0")/lib.sh"
GAME_DIR=$1
REQUESTS=$(dirname "$0")/window_requests.py

# The game started, and brought to a screen: title, play (level 0) or end.
reach() {
  game_start "$GAME_DIR"
  WINDOW=$(game_window)
  wait_for_colour title 640x40+0+440 50,250,255 200
  [ "$1" != title ] || return 0
  xdotool mousemove 320 240 click 1
  wait_for_finish level0
  [ "$1" != play ] || return 0
  xdotool key Escape
  wait_for_colour end 640x40+0+150 50,80,255 100
}

stopped() {
  local stat
  stat=$(cat "/proc/$GAME_PID/stat") || fail "the game has gone"
  stat=${stat##*) }
  [ "${stat%% *}" = T ]
}

# Whether a screenshot shows the end screen whole, the mark painted over it
# (window_requests.py) gone.
MARK=0,255,0
end_without_mark() {
  shot "$1"
  [ "$(count_colour "$1" 16x16+0+0 "$MARK")" -eq 0 ] && [ "$(count_colour "$1" 640x40+0+150 50,80,255)" -ge 100 ] ||
    { game_running; return 1; }
}

# On the end screen: the close request goes to the game, and the game is
# shown to go on past it. The game is stopped while the request is sent and
# a mark is painted over its picture, until a screenshot shows the mark: no
# frame of the game's is left on its way to the X server to paint it over
# unseen. Then the game runs again. The first frame that paints over the mark
# reached the X server after the request had gone to the game, so when that
# frame's flip ended, the request stood ahead of the flip's reply in what the
# game reads; the game takes it at its next pass. A second mark, painted
# over in turn, shows a frame of that pass or a later one: the game read the
# request and drew on.
end_screen_ignores_close_request() {
  [ "$(count_colour end 16x16+0+0 "$MARK")" -eq 0 ] || fail "the end screen itself shows the mark's colour"
  kill -STOP "$GAME_PID"
  wait_until "the game to stop" stopped
  python3 "$REQUESTS" "$WINDOW" close
  mark_shown() {
    python3 "$REQUESTS" "$WINDOW" mark 00ff00
    shot marked
    [ "$(count_colour marked 16x16+0+0 "$MARK")" -eq 256 ]
  }
  wait_until "the mark over the stopped game" mark_shown
  kill -CONT "$GAME_PID"
  wait_until "a frame over the first mark" end_without_mark first_mark_gone
  python3 "$REQUESTS" "$WINDOW" mark 00ff00
  wait_until "a frame over the second mark" end_without_mark second_mark_gone
}

shots_dir >/dev/null
base=$SHOTS_DIR
xvfb_start
report=""

for screen in title play end; do
  for signal in TERM INT HUP; do
    SHOTS_DIR=$base/${screen}_$signal
    reach "$screen"
    kill -"$signal" "$GAME_PID"
    game_expect_signal "$signal"
    # Nothing but what a run says with ordinary data: no warning.
    [ ! -s "$SHOTS_DIR/game.err" ] || fail "$screen, SIG$signal: the game said: $(head -n 3 "$SHOTS_DIR/game.err")"
  done
  report="$report $screen"
done

# The close request on the title: on to the end screen, which ignores it,
# and then a click ends the game as ever.
SHOTS_DIR=$base/close_title
reach title
python3 "$REQUESTS" "$WINDOW" close
wait_for_colour end 640x40+0+150 50,80,255 100
[ "$(count_colour end "$FINISH_AREA" "$FINISH_RGB")" -eq 0 ] || fail "the end screen shows the finish area"
end_screen_ignores_close_request
xdotool mousemove 320 240 click 1
game_expect_exit 0

# In play it ends play; the end screen, still deaf to it, ends by a signal.
SHOTS_DIR=$base/close_play
reach play
python3 "$REQUESTS" "$WINDOW" close
wait_for_colour end 640x40+0+150 50,80,255 100
end_screen_ignores_close_request
kill -TERM "$GAME_PID"
game_expect_signal TERM

echo "ok: SIGTERM, SIGINT and SIGHUP end the game, killed by them, on the screens:$report; the close request leads from the title and from play to the end screen, which goes on past it (screenshots in $base)"
