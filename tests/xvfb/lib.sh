# Shared by the tests that run the built game in a real X server (Xvfb) and drive it with xdotool.
# Source it, then call xvfb_start; everything started is stopped on exit.

set -euo pipefail

XVFB_PID=""
GAME_PID=""
SHOTS_DIR=${SHOTS_DIR:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

xvfb_stop() {
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap xvfb_stop EXIT

# The folder for screenshots and the game's stderr, made when first needed.
shots_dir() {
  [ -n "$SHOTS_DIR" ] || SHOTS_DIR=$(mktemp -d)
  mkdir -p "$SHOTS_DIR"
  echo "$SHOTS_DIR"
}

# Starts an X server of the game's size unless a screen (WxHxD) is given.
# Xvfb picks a free display itself (-displayfd) and writes its number once it
# takes connections: lock files alone cannot tell a display in use by an X
# server whose /tmp is another, as in a chroot.
xvfb_start() {
  local screen=${1:-640x480x24} number=""
  shots_dir >/dev/null
  local file=$SHOTS_DIR/display
  : >"$file"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    # The number is whole once its line ends.
    [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] && number=$(head -n 1 "$file") && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$number" ] || fail "could not start Xvfb"
  export DISPLAY=":$number"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# Starts the game in a folder ($1), as ./orbiduo there unless a command
# follows, with the real X display and no audio device of its own. Its stderr
# goes to $SHOTS_DIR/game.err.
game_start() {
  local dir=$1
  shift
  [ $# -gt 0 ] || set -- ./orbiduo
  shots_dir >/dev/null
  (cd "$dir" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" 2>"$SHOTS_DIR/game.err") &
  GAME_PID=$!
}

# The game's window id, once it has one.
game_window() {
  local w
  for _ in $(seq 1200); do
    w=$(xdotool search --name ORBIDUO 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited before opening its window"
    sleep 0.05
  done
  fail "no ORBIDUO window appeared"
}

# Waits for the game to end and checks its status ($1). A sanitizer build on a
# busy machine can take many seconds to shut down.
game_expect_exit() {
  local want=$1 status=0
  for _ in $(seq 1200); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game is still running"
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" -eq "$want" ] || fail "the game exited with $status, not $want"
}

shot() {
  shots_dir >/dev/null
  import -window root "$SHOTS_DIR/$1.png"
}

# The colour of one pixel of an image file as "r,g,b".
pixel_of() {
  convert "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# The colour of one pixel of a screenshot.
shot_pixel() {
  pixel_of "$SHOTS_DIR/$1.png" "$2" "$3"
}

# How many pixels of a screenshot region (WxH+X+Y) have exactly the colour r,g,b.
count_colour() {
  convert "$SHOTS_DIR/$1.png" -crop "$2" +repage -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Waits until a screenshot region shows at least N pixels of a colour.
wait_for_colour() {
  local name=$1 region=$2 colour=$3 least=$4
  for _ in $(seq 300); do
    shot "$name"
    [ "$(count_colour "$name" "$region" "$colour")" -ge "$least" ] && return 0
    sleep 0.1
  done
  fail "$name: fewer than $least pixels of rgb($colour) in $region"
}

# Starts an X server and the game (game_start's arguments), and clicks through
# the title into level 0: the screenshot "level0" shows its finish area.
start_in_level0() {
  xvfb_start
  game_start "$@"
  game_window >/dev/null
  wait_for_colour title 640x40+0+440 50,250,255 200
  xdotool mousemove 320 240 click 1
  wait_for_colour level0 40x20+600+460 200,30,240 800
}
