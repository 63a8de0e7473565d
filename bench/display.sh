# The display the bench scripts play the built game on: an Xvfb under openbox, a bare one, or weston inside one, all stopped again by their pids.
# Source it; bench_check_build and bench_check_display before making anything, bench_display_start to start, bench_display_stop in the exit trap.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/xvfb/lib.sh"

# Whether the build folder has the frame-tracing shim and each game folder
# given its game; says what to build when not.
bench_check_build() { # <build folder> <game folder>...
  local build=$1 dir
  shift
  for dir in "$@"; do
    [ -x "$dir/orbiduo" ] || { echo "no game in $dir; build first" >&2; exit 2; }
  done
  [ -f "$build/bench/frametrace.so" ] || { echo "no $build/bench/frametrace.so; build the bench folder first" >&2; exit 2; }
}

bench_check_display() { # <openbox|none|weston>
  case "$1" in
    openbox) command -v openbox >/dev/null || { echo "no openbox: bash scripts/setup.sh test, or none" >&2; exit 2; } ;;
    none | weston) ;;
    *) echo "the display is openbox, none or weston, not $1" >&2; exit 2 ;;
  esac
}

# Starts an X server of the screen given (WxHxD), then openbox or weston in
# it; their scratch files go to SHOTS_DIR. After weston, GAME_ENV puts the
# game on its Wayland socket.
bench_display_start() { # <screen> <openbox|none|weston>
  xvfb_start "$1"
  case "$2" in
    openbox) openbox_start ;;
    weston) weston_start ;;
  esac
}

# The game, the window manager or weston, and the X server.
bench_display_stop() { xvfb_stop; }
