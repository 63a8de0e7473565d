#!/usr/bin/env bash
# Times real play of the built game in Xvfb, driven by xdotool, through the frametrace preload shim: frame period, countdown share, CPU per second, start-up.
#
# Usage: bench/xvfb_frames.sh <build folder> [frames]
#   frames                     play frames to record (1000 by default)
#   XVFB_SCREEN=WxHxD          the X screen (640x480x24 by default; a larger
#                              one makes sdl12-compat scale the picture up)
#   XVFB_WM=openbox|none|weston
#                              the window manager (openbox by default): without
#                              one, sdl12-compat shows only part of a picture
#                              scaled up, and start-up waits for replies that
#                              only a window manager sends; weston plays the
#                              game on Wayland, in a window of the X screen
#   GAME_ENV_MORE="VAR=value ..."
#                              added to the game's environment
#   SDL12COMPAT_SCALE_METHOD   passed on to the game when set
#   FRAMETRACE_KEEP=dir        keep the trace, the game's stderr and a
#                              screenshot of the title there
# Prints one block of figures, and the run's row of the tables in
# docs/performance.md. Nothing here passes or fails on a time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

BUILD=$(cd "${1:?usage: xvfb_frames.sh <build folder> [frames]}" && pwd)
FRAMES=${2:-1000}
SCREEN=${XVFB_SCREEN:-640x480x24}
WM=${XVFB_WM:-openbox}
GAME_DIR=$BUILD/game
SHIM=$BUILD/bench/frametrace.so
bench_check_build "$BUILD" "$GAME_DIR"
bench_check_display "$WM"

WORK=$(mktemp -d)
TRACE=$WORK/trace.txt
SHOTS_DIR=$WORK  # the library's own scratch files go with ours
# Keeps the trace when asked.
finish() {
  bench_display_stop
  if [ -n "${FRAMETRACE_KEEP:-}" ]; then
    mkdir -p "$FRAMETRACE_KEEP" && cp "$WORK"/* "$FRAMETRACE_KEEP"/ 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap finish EXIT
die() { echo "xvfb_frames: $*" >&2; exit 1; }

bench_display_start "$SCREEN" "$WM"
read -r -a MORE <<<"${GAME_ENV_MORE:-}"

# The clock is read in the shell that then becomes the game, so start-up
# counts from the exec.
(
  cd "$GAME_DIR"
  echo "${EPOCHREALTIME/./}" >"$WORK/t0"
  exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "${GAME_ENV[@]}" "${MORE[@]}" LD_PRELOAD="$SHIM" \
    FRAMETRACE_LOG="$TRACE" ./orbiduo 2>"$WORK/game.err"
) &
GAME_PID=$!

wait_for() { # <what> <command...>: up to 10 s
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || die "the game exited while waiting for $what"
    sleep 0.05
  done
  die "timed out waiting for $what"
}
has() { [ -f "$TRACE" ] && grep -q "$1" "$TRACE"; }
play_flips() { awk '/^P/ { p = 1 } p && /^F/ { n++ } END { print n + 0 }' "$TRACE"; }

wait_for "the first title picture" has '^R'
sleep 0.3
# Shows whether the whole picture is on the screen.
[ -z "${FRAMETRACE_KEEP:-}" ] || import -window root "$WORK/title.png"
# Weston learns where the pointer is from a motion over its window.
[ "$WM" != weston ] || xdotool mousemove 300 200
xdotool mousemove 320 240 click 1
wait_for "play to start" has '^P'
xvfb_cpu() { awk '{ print $14 + $15 }' "/proc/$XVFB_PID/stat"; }
XVFB_CPU0=$(xvfb_cpu) XVFB_T0=${EPOCHREALTIME/./}

# Hold the arrows in turn, as a player finding the way would, until enough
# frames have gone by.
keys=(Down Right Up Left)
k=0
while [ "$(play_flips)" -le "$FRAMES" ]; do
  kill -0 "$GAME_PID" 2>/dev/null || die "the game exited during play"
  key=${keys[k % 4]}
  xdotool keydown "$key"
  sleep 0.7
  xdotool keyup "$key"
  k=$((k + 1))
done
XVFB_CPU1=$(xvfb_cpu) XVFB_T1=${EPOCHREALTIME/./}
xdotool key Escape
wait_for "the end screen" has '^H'
sleep 0.2
xdotool mousemove 320 240 click 1
for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.05; done
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || die "the game exited with $status"

CLK_TCK=$(getconf CLK_TCK)
awk -v t0="$(cat "$WORK/t0")" -v want="$FRAMES" -v xcpu=$((XVFB_CPU1 - XVFB_CPU0)) -v xspan=$((XVFB_T1 - XVFB_T0)) -v tck="$CLK_TCK" \
  -v screen="$SCREEN" -v wm="$WM" -v scale="${SDL12COMPAT_SCALE_METHOD:-(unset)}" -v sort_cmd="sort -g" \
  -v more="${GAME_ENV_MORE:+ $GAME_ENV_MORE}" '
  function pct(name, p,    n, i, cmd, v) {
    # The p-th percentile of a column written to a file of its own.
    cmd = sort_cmd " " name
    n = 0
    while ((cmd | getline v) > 0) sorted[++n] = v
    close(cmd)
    i = int(n * p / 100 + 0.999999)
    if (i < 1) i = 1
    if (i > n) i = n
    return sorted[i]
  }
  /^R/ { first_title_us = $2 }
  /^L/ { linked = $2 }
  /^S/ { steps++; step_name[steps] = $2; step_in[steps] = $3; step_out[steps] = $4 }
  /^F/ && !first_leave { first_leave = $3; first_enter = $2 }
  /^P/ { play = 1; next }
  /^H/ { play = 0; ended = 1; next }
  /^F/ && !play && !ended { titles++ }
  /^F/ && play {
    n++
    enter[n] = $2; leave[n] = $3; cpu[n] = $4
    next
  }
  /^D/ && play && n > 0 {
    # A pacing sleep is the rest of a 10 ms budget; the 200 ms pause after a
    # won level lies inside the next frame, before its flip.
    if ($2 <= 10) { counted[n] = 1; slept[n] += ($4 - $3) }
    else won[n + 1] = 1
  }
  END {
    # Frame i runs from the end of flip i-1 (plus its sleep) to the end of
    # flip i; the first play frame follows the title and is left out, and so
    # is any frame that holds the 200 ms pause.
    used = 0
    for (i = 2; i <= n && used < want; i++) {
      if (won[i]) { wins++; continue }
      used++
      period = (leave[i] - leave[i - 1]) / 1e6
      work = period - slept[i - 1] / 1e6
      print period >> (dir "period"); print work >> (dir "work")
      print (leave[i] - enter[i]) / 1e6 >> (dir "flip")
      if (counted[i]) countdowns++
      last = i
    }
    close(dir "period"); close(dir "work"); close(dir "flip")
    play_s = (leave[last] - leave[1]) / 1e9
    printf "screen %s, window manager %s, SDL12COMPAT_SCALE_METHOD=%s%s, %d play frames", screen, wm, scale, more, used
    if (wins) printf " (%d frames with a won level'"'"'s pause left out)", wins
    printf "\n"
    startup = (first_title_us - t0) / 1000
    printf "  start-up to the first title flip  %8.1f ms\n", startup
    # Monotonic times placed on the same axis: milliseconds from the exec.
    printf "    ms from exec: libraries linked %.0f", startup - (first_leave - linked) / 1e6
    for (i = 1; i <= steps; i++)
      printf "; %s %.0f+%.0f", step_name[i], startup - (first_leave - step_in[i]) / 1e6, (step_out[i] - step_in[i]) / 1e6
    printf "; first flip %.0f+%.0f\n", startup - (first_leave - first_enter) / 1e6, (first_leave - first_enter) / 1e6
    printf "  frame period    median %6.2f ms   p99 %6.2f ms\n", pct(dir "period", 50), pct(dir "period", 99)
    printf "  frame work      median %6.2f ms   p99 %6.2f ms   (period minus the pacing sleep)\n", pct(dir "work", 50), pct(dir "work", 99)
    printf "  flip            median %6.2f ms   p99 %6.2f ms\n", pct(dir "flip", 50), pct(dir "flip", 99)
    printf "  frames that counted down %6.1f %%\n", 100 * countdowns / used
    printf "  game CPU per second of play  %5.0f ms   (all its threads)\n", 1000 * (cpu[last] - cpu[1]) / 1e9 / play_s
    printf "  Xvfb CPU per second of play  %5.0f ms\n", 1000 * xcpu / tck / (xspan / 1e6)
    printf "  title passes before the click %d\n", titles
    # The row of the table in docs/performance.md.
    shown = screen
    sub(/x[0-9]+$/, "", shown)
    display = wm == "weston" ? "weston" : (wm == "none" ? "X11, no window manager" : "X11, " wm)
    printf "\n| screen | display | start-up | flip, median (p99) | play frames that counted down | game CPU per second of play | Xvfb CPU per second of play |\n"
    printf "|---|---|---|---|---|---|---|\n"
    printf "| %s | %s%s | %.0f ms | %.2f ms (%.2f) | %.1f%% | %.2f s | %.2f s |\n", shown, display, more, startup,
      pct(dir "flip", 50), pct(dir "flip", 99), 100 * countdowns / used, (cpu[last] - cpu[1]) / 1e9 / play_s,
      xcpu / tck / (xspan / 1e6)
  }' dir="$WORK/" "$TRACE" 2>/dev/null
