#!/usr/bin/env bash
# Times the built game's start-up, from the exec to its first title picture, in a real X server or on Wayland, two environments in alternating turns.
#
# Usage: bench/startup.sh <build folder> [runs of each]
#   runs                      start-ups of each environment (30 by default)
#   STARTUP_A, STARTUP_B      what each environment adds to the game's, as
#                             VAR=value words (both empty by default; set B to
#                             compare, e.g. STARTUP_B="SDL_RENDER_DRIVER=opengl")
#   STARTUP_B_BUILD=folder    B starts the game of another build folder (one
#                             of an earlier commit, say) instead
#   XVFB_SCREEN=WxHxD         the X screen (640x480x24 by default)
#   XVFB_WM=openbox|none|weston
#                             openbox by default; none is a bare X server;
#                             weston plays on its Wayland socket inside Xvfb
# Each turn starts the game once with A and once with B, in swapped order
# every other turn, so both see the same load; the ratio B/A is taken turn
# by turn. Also says which OpenGL libraries each environment loaded.
# Prints one block of figures, and its row of the start-up tables in
# docs/performance.md. Nothing here passes or fails on a time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

BUILD=$(cd "${1:?usage: startup.sh <build folder> [runs]}" && pwd)
RUNS=${2:-30}
SCREEN=${XVFB_SCREEN:-640x480x24}
WM=${XVFB_WM:-openbox}
GAME_DIR=$BUILD/game
GAME_DIR_B=$GAME_DIR
[ -z "${STARTUP_B_BUILD:-}" ] || GAME_DIR_B=$(cd "$STARTUP_B_BUILD/game" && pwd)
SHIM=$BUILD/bench/frametrace.so
read -r -a ENV_A <<<"${STARTUP_A:-}"
read -r -a ENV_B <<<"${STARTUP_B:-}"
bench_check_build "$BUILD" "$GAME_DIR" "$GAME_DIR_B"
bench_check_display "$WM"

WORK=$(mktemp -d)
SHOTS_DIR=$WORK
finish() {
  bench_display_stop
  rm -rf "$WORK"
}
trap finish EXIT
die() { echo "startup: $*" >&2; exit 1; }

bench_display_start "$SCREEN" "$WM"

# One start-up of the game in a folder with the given environment words:
# prints its milliseconds and the OpenGL libraries it mapped ("-" for none).
one_start() {
  local dir=$1 trace=$WORK/trace.txt t0 first="" gl
  shift
  rm -f "$trace"
  (
    cd "$dir"
    echo "${EPOCHREALTIME/./}" >"$WORK/t0"
    exec env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "${GAME_ENV[@]}" "$@" LD_PRELOAD="$SHIM" \
      FRAMETRACE_LOG="$trace" ./orbiduo 2>"$WORK/game.err"
  ) &
  GAME_PID=$!
  # A start-up that has not shown its title within 60 s is reported as stuck.
  for _ in $(seq 1200); do
    [ -f "$trace" ] && first=$(awk '/^R/ { print $2; exit }' "$trace")
    [ -n "$first" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || die "the game exited during start-up: $(tail -n 3 "$WORK/game.err")"
    sleep 0.01
  done
  [ -n "$first" ] || die "no title picture within 60 s"
  gl=$(grep -oE '/lib(GL|GLX|EGL|GLESv2)[^/ ]*\.so[.0-9]*$|/[^/ ]*_dri\.so$' "/proc/$GAME_PID/maps" 2>/dev/null |
    xargs -rn1 basename | sort -u | paste -sd, || true)
  # The title screen leaves on a quit request only by way of the end screen,
  # which ignores it: the game is ended outright.
  kill -9 "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  t0=$(cat "$WORK/t0")
  # With the milliseconds SDL_Init and SDL_SetVideoMode took.
  echo "$(((first - t0) / 10))e-2 ${gl:--} $(awk '$1 == "S" && ($2 == "SDL_Init" || $2 == "SDL_SetVideoMode") {
    printf "%.1f ", ($4 - $3) / 1e6 }' "$trace")"
}

: >"$WORK/a" && : >"$WORK/b"
for turn in $(seq "$RUNS"); do
  if [ $((turn % 2)) -eq 1 ]; then
    one_start "$GAME_DIR" "${ENV_A[@]}" >>"$WORK/a"
    one_start "$GAME_DIR_B" "${ENV_B[@]}" >>"$WORK/b"
  else
    one_start "$GAME_DIR_B" "${ENV_B[@]}" >>"$WORK/b"
    one_start "$GAME_DIR" "${ENV_A[@]}" >>"$WORK/a"
  fi
done

echo "start-up to the first title picture, screen $SCREEN on $WM, $RUNS runs of each in turns (load $(cut -d' ' -f1-3 /proc/loadavg))"
NAME_B=${STARTUP_B:-(as built)}
[ -z "${STARTUP_B_BUILD:-}" ] || NAME_B="the game of $GAME_DIR_B ${STARTUP_B:-}"
SHOWN_SCREEN=${SCREEN%x*}
case $WM in weston) DISPLAY_NAME=weston ;; none) DISPLAY_NAME="X11, no window manager" ;; *) DISPLAY_NAME="X11, $WM" ;; esac
paste -d' ' "$WORK/a" "$WORK/b" | awk -v a="${STARTUP_A:-(as built)}" -v b="$NAME_B" -v screen="$SHOWN_SCREEN" -v display="$DISPLAY_NAME" '
  function sorted_at(v, n, q,    i, j, t, s) {
    for (i = 1; i <= n; i++) s[i] = v[i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
    return s[int(q * (n - 1) + 1.5)]
  }
  function spread(v, n) {
    return sprintf("median %.0f ms, middle half %.0f-%.0f, all %.0f-%.0f", sorted_at(v, n, 0.5),
                   sorted_at(v, n, 0.25), sorted_at(v, n, 0.75), sorted_at(v, n, 0), sorted_at(v, n, 1))
  }
  function medians(init, mode, n) {
    return sprintf("median %.1f ms in SDL_Init, %.0f ms in SDL_SetVideoMode", sorted_at(init, n, 0.5), sorted_at(mode, n, 0.5))
  }
  # Each line: A ms, A libraries, its SDL_Init and SDL_SetVideoMode ms, then the same of B.
  { n++; ta[n] = $1; ia[n] = $3; ma[n] = $4; tb[n] = $5; ib[n] = $7; mb[n] = $8; r[n] = $5 / $1; gla[$2]++; glb[$6]++ }
  END {
    printf "  A %s\n    %s\n    %s\n", a, spread(ta, n), medians(ia, ma, n)
    for (g in gla) printf "    OpenGL libraries mapped: %s (%d runs)\n", g, gla[g]
    printf "  B %s\n    %s\n    %s\n", b, spread(tb, n), medians(ib, mb, n)
    for (g in glb) printf "    OpenGL libraries mapped: %s (%d runs)\n", g, glb[g]
    printf "  B / A in turns: median %.2f, middle half %.2f-%.2f, all %.2f-%.2f\n",
      sorted_at(r, n, 0.5), sorted_at(r, n, 0.25), sorted_at(r, n, 0.75), sorted_at(r, n, 0), sorted_at(r, n, 1)
    # The row of the start-up tables in docs/performance.md.
    printf "\n| screen | display | runs of each | A: %s | B: %s | B / A in turns |\n|---|---|---|---|---|---|\n", a, b
    printf "| %s | %s | %d | %.0f ms (%.0f-%.0f) | %.0f ms (%.0f-%.0f) | %.2f (%.2f-%.2f) |\n", screen, display, n,
      sorted_at(ta, n, 0.5), sorted_at(ta, n, 0), sorted_at(ta, n, 1), sorted_at(tb, n, 0.5), sorted_at(tb, n, 0),
      sorted_at(tb, n, 1), sorted_at(r, n, 0.5), sorted_at(r, n, 0.25), sorted_at(r, n, 0.75)
  }'
