#!/usr/bin/env bash
# The built game in a real X server: an arrow pressed and released behind a burst of mouse motion or wheel notches, all while the game is stopped, leaves the balls still; with sound and with a sound driver that cannot start.
# Usage: lost_release.sh <game folder>
source "$(dirname "$0")/lib.sh"
GAME_DIR=$1

# sdl12-compat keeps 128 events and drops what does not fit. Each burst goes
# to the game while it is stopped (SIGSTOP): Left pressed, the burst, Left
# released; then the game is let go. A release that was dropped leaves Left
# held for good: ball 2 runs off the right edge to the left and never comes
# back. A release that was kept stops ball 2 at once, or a step later: SDL
# reads what the X server sent while the game was stopped in one frame, or,
# after about 1 burst in 7, in two, the release in the second (measured:
# 17 of 120 bursts of 400 motions or 200 notches, none of 60 without a
# burst). Ball 1 is not looked at.
#
# Nothing here depends on how fast the game runs: it cannot read any of that
# before it is let go, and then the test waits, for as long as it takes, until
# the game shows that it has read what came after (ball 2 down at the bar,
# 40 frames of Down).

# Ball 2 in a screenshot (x and y), while it stands within LATE_STEPS steps
# of the right edge; -1 and -1 once it has left.
LATE_STEPS=4
ball2_at() {
  ball_at "$1" $((620 - 5 * LATE_STEPS)) 620
  x=$BALL_X y=$BALL_Y
}

report=""
late=0 released=0
bursts() {
  local burst x y
  # Both balls stand at the top, with Up held and seen read (the balls went
  # up), between the bursts: no key event is still on its way when the game
  # is stopped, to take a place in its queue ahead of the burst.
  at_top() {
    shot "$1"
    ball2_at "$1"
    [ "$x" -eq 620 ] && [ "$y" -eq 0 ] || { game_running; return 1; }
  }
  at_bar() {
    shot "$1"
    ball2_at "$1"
    [ "$x" -eq 620 ] && [ "$y" -eq 200 ] || { game_running; return 1; }
  }
  xdotool keydown Down
  wait_until "ball 2 down at the bar" at_bar first_down
  xdotool keyup Down keydown Up
  wait_until "ball 2 back at the top of the right edge" at_top first_up

  for burst in "0 motions" "126 motions" "127 motions" "400 motions" "200 wheel notches"; do
    set -- $burst
    local name=${1}_$2 input=(keydown Left)
    if [ "$2" = motions ]; then
      # Away from where the pointer stands (320, 240), so that every move is a
      # motion.
      for ((i = 0; i < $1; i++)); do input+=(mousemove $((100 + i % 2)) 100); done
    else
      input+=(click --repeat "$1" --delay 0 5)
    fi
    # The reply to the last request shows that the X server has handled every
    # one before it, and sent the game its events.
    input+=(keyup Left getmouselocation)
    kill -STOP "$GAME_PID"
    xdotool "${input[@]}" >/dev/null
    kill -CONT "$GAME_PID"

    # Up let go and Down held: once ball 2 is down at the bar, at least 40
    # frames have run since the game read the burst.
    xdotool keyup Up keydown Down
    down_or_gone() {
      shot "$1"
      ball2_at "$1"
      [ "$y" -eq 200 ] || [ "$x" -eq -1 ] || { game_running; return 1; }
    }
    wait_until "$burst: ball 2 to reach the bar or to leave the right edge" down_or_gone "$name"
    [ "$x" -ne -1 ] ||
      fail "$burst: ball 2 left the right edge: the release of Left was lost (screenshot $SHOTS_DIR/$name.png)"
    report="$report; $burst: ball 2 kept to x $x"
    released=$((released + 1))
    # Back to the top, and to the right edge after a release read late.
    xdotool keyup Down mousemove 320 240 keydown Up
    if [ "$x" -ne 620 ]; then
      late=$((late + 1))
      xdotool keydown Right
      wait_until "$burst: ball 2 back at the top of the right edge" at_top "${name}_back"
      xdotool keyup Right
    else
      wait_until "$burst: ball 2 back at the top of the right edge" at_top "${name}_back"
    fi
  done
  xdotool keyup Up
}

shots_dir >/dev/null
base=$SHOTS_DIR
for audio in dummy no_such_driver; do
  SHOTS_DIR=$base/sound_$audio
  GAME_AUDIO=$audio
  start_in_level0 "$GAME_DIR"
  bursts
  xdotool key Escape
  wait_for_colour end 640x40+0+150 50,80,255 100
  xdotool mousemove 320 240 click 1
  game_expect_exit 0
  # With a sound driver that cannot start, the game says once that it plays
  # silent; otherwise it says nothing.
  warnings=$(grep '^orbiduo:' "$SHOTS_DIR/game.err" || true)
  if [ "$audio" = dummy ]; then
    [ -z "$warnings" ] || fail "sound $audio: the game warned: $warnings"
  else
    [ "$(grep -c . <<<"$warnings")" -eq 1 ] && grep -q '^orbiduo: warning: no sound device, playing silent' <<<"$warnings" ||
      fail "sound $audio: not one warning about the sound: $warnings"
  fi
  echo "sound $audio: ok$report"
  report=""
done
echo "ok; $late of $released releases were read a frame after their press or later (screenshots in $base)"
