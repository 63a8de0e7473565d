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

# Starts an X server of the game's size unless a screen (WxHxD) is given. Xvfb
# picks a free display itself and writes its number once it takes clients;
# free lock files alone do not show a display free, as another file system's
# X server (another tree's, say) can hold the same abstract socket.
xvfb_start() {
  local screen=${1:-640x480x24} numfile n=""
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  # A number is whole once its line ends.
  for _ in $(seq 200); do
    read -r n <"$numfile" && break
    n=""
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$numfile"
  [ -n "$n" ] || fail "could not start Xvfb"
  export DISPLAY=":$n"
}

# Starts the game from its folder ($1) with the real X display and no audio
# device of its own. Its stderr goes to $SHOTS_DIR/game.err.
game_start() {
  shots_dir >/dev/null
  (cd "$1" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ./orbiduo 2>"$SHOTS_DIR/game.err") &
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
