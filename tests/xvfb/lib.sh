# Shared by the tests that run the built game in a real X server (Xvfb), or under weston inside one, and drive it with xdotool.
# Source it, then call xvfb_start (and weston_start), or start_in_level0; everything started is stopped on exit.

set -euo pipefail

XVFB_PID=""
WESTON_PID=""
WESTON_RUNTIME_DIR=""
GAME_PID=""
# Set before start_in_level0 to play on Wayland under weston.
ON_WESTON=""
# What the game's environment adds to choose its display (set by weston_start).
GAME_ENV=()
# In a cross build the game runs through its emulator (ORBIDUO_EMULATOR, shell
# words), and every wait below lasts ORBIDUO_TIME_SCALE times as long.
read -r -a EMULATOR <<<"${ORBIDUO_EMULATOR:-}"
TIME_SCALE=${ORBIDUO_TIME_SCALE:-1}
# The number of tries of a wait of n tries, stretched by that factor.
tries() { seq $(($1 * TIME_SCALE)); }
SHOTS_DIR=${SHOTS_DIR:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

xvfb_stop() {
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  # Weston first, so that it does not see its X server go away under it.
  [ -n "$WESTON_PID" ] && { kill "$WESTON_PID" && wait "$WESTON_PID"; } 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "$WESTON_RUNTIME_DIR" ] && rm -rf "$WESTON_RUNTIME_DIR"
  [ -n "$SHOTS_TEMPORARY" ] && rm -rf "$SHOTS_DIR"
  return 0
}
trap xvfb_stop EXIT

# The folder for screenshots and the game's stderr, made when first needed:
# SHOTS_DIR when it is given (ctest gives each test one in the build tree),
# or else a temporary one that goes away on exit.
SHOTS_TEMPORARY=""
shots_dir() {
  if [ -z "$SHOTS_DIR" ]; then
    SHOTS_DIR=$(mktemp -d)
    SHOTS_TEMPORARY=1
  fi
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
  # A client of the other byte order (a big-endian game under qemu) would share
  # its pictures with the server through MIT-SHM in its own order, and the
  # colours would come out swapped: emulated games draw through the socket.
  local shm=()
  [ ${#EMULATOR[@]} -eq 0 ] || shm=(-extension MIT-SHM)
  Xvfb -displayfd 3 -screen 0 "$screen" "${shm[@]}" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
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

# Starts weston with its X11 back end as one window filling the X server's
# screen; the game then runs on SDL's Wayland driver and xdotool's input
# reaches weston as X input. Weston's headless back end has no seat, and SDL
# crashes in its own start-up there.
weston_start() {
  local socket=orbiduo-test log size
  log=$(shots_dir)/weston.log
  size=$(xdpyinfo | awk '/dimensions:/ && !n++ { print $2 }')
  # A runtime folder of the test's own (mktemp makes it mode 700, as Wayland
  # requires) holds the compositor's socket.
  WESTON_RUNTIME_DIR=$(mktemp -d)
  XDG_RUNTIME_DIR=$WESTON_RUNTIME_DIR weston --backend=x11-backend.so --socket="$socket" \
    --width="${size%x*}" --height="${size#*x}" --idle-time=0 >"$log" 2>&1 &
  WESTON_PID=$!
  for _ in $(seq 200); do
    if [ -S "$WESTON_RUNTIME_DIR/$socket" ] && xdotool search --class '^Weston Compositor$' >/dev/null 2>&1; then
      GAME_ENV=(XDG_RUNTIME_DIR="$WESTON_RUNTIME_DIR" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland)
      return 0
    fi
    kill -0 "$WESTON_PID" 2>/dev/null || break
    sleep 0.05
  done
  fail "weston did not start: $(tail -n 5 "$log" 2>/dev/null)"
}

# Starts the game in a folder ($1), as ./orbiduo there unless a command
# follows, with no audio device of its own, on the real X display or, after
# weston_start, on weston. Its stderr goes to $SHOTS_DIR/game.err.
game_start() {
  local dir=$1
  shift
  [ $# -gt 0 ] || set -- "${EMULATOR[@]}" ./orbiduo
  shots_dir >/dev/null
  (cd "$dir" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "${GAME_ENV[@]}" "$@" 2>"$SHOTS_DIR/game.err") &
  GAME_PID=$!
}

# The game's window id, once it has one.
game_window() {
  local w
  for _ in $(tries 1200); do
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
  for _ in $(tries 1200); do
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
  for _ in $(tries 300); do
    shot "$name"
    [ "$(count_colour "$name" "$region" "$colour")" -ge "$least" ] && return 0
    [ -z "$GAME_PID" ] || kill -0 "$GAME_PID" 2>/dev/null ||
      fail "$name: the game exited; its stderr: $(tail -n 5 "$SHOTS_DIR/game.err")"
    sleep 0.1
  done
  fail "$name: fewer than $least pixels of rgb($colour) in $region"
}

# Starts an X server (with weston in it when ON_WESTON is set) and the game
# (game_start's arguments), and clicks through the title into level 0: the
# screenshot "level0" shows its finish area.
start_in_level0() {
  xvfb_start
  if [ -n "$ON_WESTON" ]; then
    weston_start
    game_start "$@"
    wait_for_colour title 640x40+0+440 50,250,255 200
    # The picture is weston's window showing the game's Wayland surface: the
    # game has no X window of its own.
    ! xdotool search --name ORBIDUO >/dev/null 2>&1 || fail "the game opened an X window instead of a Wayland one"
    # Weston draws the pointer into the picture itself, and learns where it is
    # only from X pointer motion over its window: until then it stands at
    # (0, 0), over ball 1's start. A motion sent while weston was still
    # starting was lost in 1 run of 20, so it comes once the game is on screen.
    # Clicks reach the game with or without a motion.
    xdotool mousemove 300 200
  else
    game_start "$@"
    game_window >/dev/null
    wait_for_colour title 640x40+0+440 50,250,255 200
  fi
  xdotool mousemove 320 240 click 1
  wait_for_colour level0 40x20+600+460 200,30,240 800
}
