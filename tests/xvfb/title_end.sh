#!/usr/bin/env bash
# The built game in a real X server: its caption, the title screen, a click into play and out through the end screen.
# Usage: title_end.sh [--stack KB] <game folder>
#   --stack KB: the game started with its stack limited to KB (ulimit -s), as
#   some systems start programs; nothing it reads may need more.
source "$(dirname "$0")/lib.sh"
stack=()
if [ "${1:-}" = --stack ]; then
  stack=(bash -c 'ulimit -s "$0" && exec "$@"' "$2")
  shift 2
fi
GAME_DIR=$1

xvfb_start
game_start "$GAME_DIR" "${stack[@]}" "${EMULATOR[@]}" ./orbiduo
win=$(game_window)
caption=$(xdotool getwindowname "$win")
[ "$caption" = "ORBIDUO  ( Program By : vornet07 ) V 1.0" ] || fail "caption is '$caption'"

# The title's last line, "Click to start!", in its cyan at the bottom.
wait_for_colour title 640x40+0+440 50,250,255 200

xdotool mousemove 320 240 click 1
# Play: level 0's finish area in the bottom-right corner.
wait_for_finish play
xdotool key Escape
# The end screen: "Your score:" in blue, and no finish area any more.
wait_for_colour end 640x40+0+150 50,80,255 100
[ "$(count_colour end "$FINISH_AREA" "$FINISH_RGB")" -eq 0 ] || fail "the end screen still shows the finish area"

xdotool mousemove 320 240 click 1
game_expect_exit 0
echo "ok: caption, title, play, end screen and exit 0 (screenshots in $SHOTS_DIR)"
