# Shared by the tests that run the built game in a real X server (Xvfb), or under weston inside one, and drive it with xdotool.
# Source it, then call xvfb_start (and weston_start), or start_in_level0; everything started is stopped on exit.
# Every wait here waits for a state the test can see, with no bound of its
# own: the test's watchdog (tests/wait.sh) ends one that never comes.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../wait.sh"

XVFB_PID=""
OPENBOX_PID=""
WESTON_PID=""
WESTON_RUNTIME_DIR=""
# The game's process (its emulator's in a cross build), and the one that
# started it and waits for it (see game_start).
GAME_PID=""
GAME_WATCHER_PID=""
# Set before start_in_level0 to play on Wayland under weston.
ON_WESTON=""
# What the game's environment adds to choose its display (set by weston_start).
GAME_ENV=()
# In a cross build the game runs through its emulator (ORBIDUO_EMULATOR, shell
# words).
read -r -a EMULATOR <<<"${ORBIDUO_EMULATOR:-}"
# The game's sound driver: "dummy" plays nothing; a name no driver has makes
# the sound fail to start, as on a machine without a sound card.
GAME_AUDIO=${GAME_AUDIO:-dummy}
SHOTS_DIR=${SHOTS_DIR:-}
SHOTS_TEMPORARY=""

xvfb_stop() {
  game_kill
  [ -n "$OPENBOX_PID" ] && kill "$OPENBOX_PID" 2>/dev/null || true
  # Weston first, so that it does not see its X server go away under it.
  [ -n "$WESTON_PID" ] && { kill "$WESTON_PID" && wait "$WESTON_PID"; } 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "$WESTON_RUNTIME_DIR" ] && rm -rf "$WESTON_RUNTIME_DIR"
  [ -n "$SHOTS_TEMPORARY" ] && rm -rf "$SHOTS_TEMPORARY"
  return 0
}
trap xvfb_stop EXIT

# The folder for screenshots and the game's stderr, made when first needed:
# SHOTS_DIR when it is given (ctest gives each test one in the build tree),
# or else a temporary one that goes away on exit.
shots_dir() {
  if [ -z "$SHOTS_DIR" ]; then
    SHOTS_DIR=$(mktemp -d)
    SHOTS_TEMPORARY=$SHOTS_DIR
  fi
  mkdir -p "$SHOTS_DIR"
  echo "$SHOTS_DIR"
}

# Fails when a process ($1, named $2) has ended, with the last lines of its
# log ($3) when there is one.
still_running() {
  kill -0 "$1" 2>/dev/null && return 0
  fail "$2 exited${3:+; its output: $(tail -n 5 "$3" 2>/dev/null)}"
}

# Starts an X server of the game's size unless a screen (WxHxD) is given.
# Xvfb picks a free display itself (-displayfd) and writes its number once it
# takes connections: lock files alone cannot tell a display in use by an X
# server whose /tmp is another, as in a chroot.
xvfb_start() {
  local screen=${1:-640x480x24}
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
  # The number is whole once its line ends.
  display_written() {
    [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] || { still_running "$XVFB_PID" Xvfb; return 1; }
  }
  wait_until "Xvfb to take connections" display_written
  export DISPLAY=":$(head -n 1 "$file")"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# Starts openbox in the X server, a window manager that honours the game's
# full-screen request: on a screen larger than the picture, without one, the
# game's window keeps the picture's size and shows only part of it. Its
# caches and session files go to the screenshots' folder, not the user's.
openbox_start() {
  shots_dir >/dev/null
  XDG_CACHE_HOME=$SHOTS_DIR XDG_CONFIG_HOME=$SHOTS_DIR XDG_DATA_HOME=$SHOTS_DIR \
    openbox --sm-disable >"$SHOTS_DIR/wm.err" 2>&1 &
  OPENBOX_PID=$!
  # Managing once it has named itself on the root window.
  openbox_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
      { still_running "$OPENBOX_PID" openbox "$SHOTS_DIR/wm.err"; return 1; }
  }
  wait_until "openbox to manage the screen" openbox_up
}

# Starts weston with its X11 back end as one window filling the X server's
# screen; the game then runs on SDL's Wayland driver and xdotool's input
# reaches weston as X input. Weston's headless back end has no seat, and SDL
# crashes in its own start-up there.
weston_start() {
  local socket=orbiduo-test log size
  shots_dir >/dev/null
  log=$SHOTS_DIR/weston.log
  size=$(xdpyinfo | awk '/dimensions:/ && !n++ { print $2 }')
  # A runtime folder of the test's own (mktemp makes it mode 700, as Wayland
  # requires) holds the compositor's socket.
  WESTON_RUNTIME_DIR=$(mktemp -d)
  XDG_RUNTIME_DIR=$WESTON_RUNTIME_DIR weston --backend=x11-backend.so --socket="$socket" \
    --width="${size%x*}" --height="${size#*x}" --idle-time=0 >"$log" 2>&1 &
  WESTON_PID=$!
  weston_up() {
    [ -S "$WESTON_RUNTIME_DIR/$socket" ] && xdotool search --class '^Weston Compositor$' >/dev/null 2>&1 ||
      { still_running "$WESTON_PID" weston "$log"; return 1; }
  }
  wait_until "weston to show its window" weston_up
  GAME_ENV=(XDG_RUNTIME_DIR="$WESTON_RUNTIME_DIR" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland)
}

# Starts the game in a folder ($1), as ./orbiduo there unless a command
# follows, with the sound driver GAME_AUDIO, on the real X display or, after
# weston_start, on weston. Its stderr goes to $SHOTS_DIR/game.err.
#
# The game is the child of a small perl program (perl is part of every Debian
# system) that writes the game's process id to $SHOTS_DIR/game.pid and, once
# it has ended, how, "exit N" or "signal N", to $SHOTS_DIR/game.ended: a
# shell's wait cannot tell a program killed by signal N from one that exited
# with 128 + N. It gives the game SIGINT and SIGQUIT at their default
# actions, as a terminal or a desktop does, where a script's background job
# has them ignored.
GAME_WATCHER='
  $SIG{INT} = $SIG{QUIT} = "DEFAULT";
  my ($pid_file, $ended_file, @command) = @ARGV;
  sub put {
    my ($file, $text) = @_;
    my $out;
    open($out, ">", "$file.new") && print($out "$text\n") && close($out) && rename("$file.new", $file)
      or die "cannot write $file: $!\n";
  }
  my $pid = fork() // die "cannot start the game: $!\n";
  if ($pid == 0) { exec { $command[0] } @command; die "cannot run $command[0]: $!\n" }
  put($pid_file, $pid);
  waitpid($pid, 0);
  put($ended_file, ($? & 127) ? "signal " . ($? & 127) : "exit " . ($? >> 8));
'
game_start() {
  local dir=$1
  shift
  [ $# -gt 0 ] || set -- "${EMULATOR[@]}" ./orbiduo
  shots_dir >/dev/null
  rm -f "$SHOTS_DIR/game.pid" "$SHOTS_DIR/game.ended"
  (cd "$dir" && exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER="$GAME_AUDIO" "${GAME_ENV[@]}" \
    perl -e "$GAME_WATCHER" "$SHOTS_DIR/game.pid" "$SHOTS_DIR/game.ended" "$@" 2>"$SHOTS_DIR/game.err") &
  GAME_WATCHER_PID=$!
  game_started() {
    [ -s "$SHOTS_DIR/game.pid" ] || { still_running "$GAME_WATCHER_PID" "the game's start" "$SHOTS_DIR/game.err"; return 1; }
  }
  wait_until "the game to start" game_started
  GAME_PID=$(cat "$SHOTS_DIR/game.pid")
}

# Fails when the game has ended, saying how and showing its stderr.
game_running() {
  [ -n "$GAME_PID" ] && [ -e "$SHOTS_DIR/game.ended" ] || return 0
  fail "the game ended ($(cat "$SHOTS_DIR/game.ended")); its output: $(tail -n 5 "$SHOTS_DIR/game.err" 2>/dev/null)"
}

# Ends the game at once, if it runs, and waits for its watcher.
game_kill() {
  [ -z "$GAME_PID" ] || kill -9 "$GAME_PID" 2>/dev/null || true
  [ -z "$GAME_WATCHER_PID" ] || wait "$GAME_WATCHER_PID" 2>/dev/null || true
  GAME_PID="" GAME_WATCHER_PID=""
  return 0
}

# The game's window id, once it has one.
game_window() {
  local w=""
  window_shown() {
    w=$(xdotool search --name ORBIDUO 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] || { game_running; return 1; }
  }
  wait_until "the game's window" window_shown
  echo "$w"
}

# Waits for the game to end and checks how: "exit N" or "signal N" (see
# game_start). A sanitizer build on a busy machine can take many seconds to
# shut down.
game_expect_end() {
  local want=$1 how
  game_ended() { [ -s "$SHOTS_DIR/game.ended" ]; }
  wait_until "the game to end" game_ended
  how=$(cat "$SHOTS_DIR/game.ended")
  wait "$GAME_WATCHER_PID" 2>/dev/null || true
  GAME_PID="" GAME_WATCHER_PID=""
  [ "$how" = "$want" ] || fail "the game ended by $how, not $want"
}

# The game exits with the status $1.
game_expect_exit() { game_expect_end "exit $1"; }

# The game is killed by the signal named $1 (TERM, INT...).
game_expect_signal() { game_expect_end "signal $(kill -l "$1")"; }

shot() {
  shots_dir >/dev/null
  import -window root "$SHOTS_DIR/$1.png" || fail "cannot take the screenshot $1"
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
# Those pixels are made transparent and counted in the alpha channel, which
# holds for every colour, black and white too.
count_colour() {
  convert "$SHOTS_DIR/$1.png" -crop "$2" +repage -alpha set -transparent "rgb($3)" -alpha extract -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Waits until a screenshot region shows at least N pixels of a colour.
wait_for_colour() {
  local name=$1 region=$2 colour=$3 least=$4
  colour_shown() {
    shot "$name"
    [ "$(count_colour "$name" "$region" "$colour")" -ge "$least" ] || { game_running; return 1; }
  }
  WAIT_PAUSE_S=0.1 wait_until "$name: $least pixels of rgb($colour) in $region" colour_shown
}

# Where a ball stands in a screenshot ($1): sets BALL_X and BALL_Y to its
# top-left corner for the first x from $2 to $3 (each a multiple of 5, as the
# balls move in steps of 5) at which the screenshot's column x + 10 shows the
# ball picture's column 10 (GAME_DIR/ball.bmp, its key colour aside) at some
# row; to -1 and -1 when it shows at none. In level 0 ball 1 runs down the
# left edge (x 0) and ball 2 down the right one (x 620).
#
# A game that cannot share memory with the X server (one under an emulator:
# see xvfb_start) sends each picture as several requests of whole rows, as
# Xlib cuts an image into pieces of at most 256 KB; a screenshot taken
# between two shows the rows above the seam from one frame and those below
# it from the frame before. A moving ball cut by the seam then shows whole in
# neither: it stands where the longest run of its column's rows, from its top
# down or from its bottom up, shows, when that run is at least a third of the
# column. A ball that moved a step between the two frames leaves more than
# that on one side of the seam, and nowhere else in the ball do two rows of
# the column show one under the other. A whole ball anywhere in the range
# comes first.
BALL_X="" BALL_Y=""
ball_at() {
  local picture=$SHOTS_DIR/ball_column pixels
  [ -s "$picture" ] ||
    convert "$GAME_DIR/ball.bmp" -crop 1x20+10+0 +repage -depth 8 txt:- | sed -n '2,$s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' >"$picture"
  [ "$(grep -c . "$picture")" -eq 20 ] || fail "cannot read column 10 of $GAME_DIR/ball.bmp"
  pixels=$(convert "$SHOTS_DIR/$1.png" -crop "$(($3 - $2 + 1))x480+$(($2 + 10))+0" +repage -depth 8 txt:-) ||
    fail "cannot read the screenshot $1"
  read -r BALL_X BALL_Y < <(sed -n '2,$s/^\([0-9]*\),\([0-9]*\):.*\(#[0-9A-Fa-f]\{6\}\).*/\1 \2 \3/p' <<<"$pixels" |
    awk -v from="$2" -v to="$3" '
      NR == FNR { ball[NR - 1] = $1; n = NR; next }
      { shot[$1 + from, $2] = $3 }
      function shows(i) { return ball[i] == "#00FFFF" || ball[i] == shot[x, y + i] }
      END {
        longest = 0
        for (x = from; x <= to; x += 5)
          for (y = 0; y + n <= 480; y++) {
            for (top = 0; top < n && shows(top); top++);
            if (top == n) { print x, y; exit }
            for (bottom = 0; bottom < n && shows(n - 1 - bottom); bottom++);
            run = top > bottom ? top : bottom
            if (run > longest) { longest = run; cut = x " " y }
          }
        print (3 * longest >= n ? cut : "-1 -1")
      }' "$picture" -)
}

# Whether weston runs: a process that has ended but is not yet reaped (a
# zombie, state Z in /proc) does not.
weston_running() {
  local stat
  stat=$(cat "/proc/$WESTON_PID/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Waits, as wait_for_colour, until a screenshot region shows at least N
# pixels of a colour (0), or until weston has ended (1, its status in
# WESTON_STATUS). The game ends soon after weston: that is weston's end, not
# the game's.
WESTON_STATUS=""
weston_wait_for_colour() {
  local name=$1 region=$2 colour=$3 least=$4 gone=""
  shown_or_weston_gone() {
    weston_running || { gone=1; return 0; }
    shot "$name"
    [ "$(count_colour "$name" "$region" "$colour")" -ge "$least" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null && return 1
    weston_running || { gone=1; return 0; }
    game_running
  }
  WAIT_PAUSE_S=0.1 wait_until "$name: $least pixels of rgb($colour) in $region, or weston to end" shown_or_weston_gone
  [ -n "$gone" ] || return 0
  WESTON_STATUS=0
  wait "$WESTON_PID" || WESTON_STATUS=$?
  WESTON_PID=""
  return 1
}

# On weston: the game started, its title shown, the pointer's first motion
# and a click, until level 0 shows (0) or weston has ended on the way (1).
# Weston draws the pointer into the picture itself and learns where it is
# only from X pointer motion over its window: until then it stands at (0, 0),
# over ball 1's start, so the motion is needed.
weston_click_into_level0() {
  game_start "$@"
  weston_wait_for_colour title 640x40+0+440 50,250,255 200 || return 1
  # The picture is weston's window showing the game's Wayland surface: the
  # game has no X window of its own.
  ! xdotool search --name ORBIDUO >/dev/null 2>&1 || fail "the game opened an X window instead of a Wayland one"
  "$ON_TITLE"
  screen_middle
  xdotool mousemove $((MIDDLE_X - 20)) $((MIDDLE_Y - 40)) mousemove "$MIDDLE_X" "$MIDDLE_Y" click 1
  weston_wait_for_colour level0 "$FINISH_AREA" "$FINISH_RGB" "$FINISH_SHOWN"
}

# The middle of the X screen, where a click reaches the game's window
# however it is scaled: MIDDLE_X and MIDDLE_Y (320 and 240 on a 640x480 one).
MIDDLE_X="" MIDDLE_Y=""
screen_middle() {
  local size
  size=$(xdpyinfo | awk '/dimensions:/ && !n++ { print $2 }')
  MIDDLE_X=$((${size%x*} / 2)) MIDDLE_Y=$((${size#*x} / 2))
}

# What start_in_level0 does once the title shows, before the click (a
# function's name; nothing by default).
ON_TITLE=:

# Level 0's finish area in the picture and its colour, which no other screen
# shows there; and how many of its pixels a screenshot must show for level 0
# to be taken as shown: all of them, where the picture reaches the screen
# unblended. A compositor that scales the picture blends its edge pixels with
# their neighbours, the last column with the black beyond.
FINISH_AREA=40x20+600+460
FINISH_RGB=200,30,240
FINISH_SHOWN=800

# Waits until the screenshot NAME shows level 0's finish area.
wait_for_finish() { wait_for_colour "$1" "$FINISH_AREA" "$FINISH_RGB" "$FINISH_SHOWN"; }

# Starts an X server unless one runs (with weston in it when ON_WESTON is
# set) and the game (game_start's arguments), and clicks through the title
# into level 0: the screenshot "level0" shows its finish area.
start_in_level0() {
  [ -n "$XVFB_PID" ] || xvfb_start
  if [ -n "$ON_WESTON" ]; then
    # Weston 14 can confine the pointer to the game's fullscreen surface
    # before it gives the game the pointer; it then aborts (its
    # confined_pointer_grab_pointer_motion assertion) or crashes at the next
    # motion, or even before the title shows. That is weston's own fault and
    # comes at random: when weston crashes before level 0 shows, weston and
    # the game are started again, up to six tries in all. Weston ending in
    # any other way, or the game on its own, fails the test.
    local attempt
    for attempt in 1 2 3 4 5 6; do
      [ -n "$WESTON_PID" ] || weston_start
      weston_click_into_level0 "$@" && return 0
      case $WESTON_STATUS in
        134 | 139) ;; # SIGABRT or SIGSEGV
        *) fail "weston exited with status $WESTON_STATUS; its output: $(tail -n 5 "$SHOTS_DIR/weston.log")" ;;
      esac
      echo "weston crashed before level 0 showed (status $WESTON_STATUS, attempt $attempt of 6):" \
        "$(grep -a -m 1 -i 'assert' "$SHOTS_DIR/weston.log" || echo 'no assertion in its log')" >&2
      mv "$SHOTS_DIR/weston.log" "$SHOTS_DIR/weston-crash-$attempt.log"
      game_kill
      rm -rf "$WESTON_RUNTIME_DIR"
      WESTON_RUNTIME_DIR=""
    done
    fail "weston crashed before level 0 showed in 6 attempts of 6 (logs in $SHOTS_DIR)"
  fi
  game_start "$@"
  game_window >/dev/null
  wait_for_colour title 640x40+0+440 50,250,255 200
  "$ON_TITLE"
  screen_middle
  xdotool mousemove "$MIDDLE_X" "$MIDDLE_Y" click 1
  wait_for_finish level0
}
