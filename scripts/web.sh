#!/usr/bin/env bash
# Builds the game for a web browser into dist/web/ on Debian 13, with the libraries it uses built by emscripten from Debian's own sources.
#
# Usage: scripts/web.sh [--tests] [--tar FD]
#   --tests   also builds the program the browser tests replay the game with
#             (tests/web/run.sh asks for it)
#   --tar FD  writes dist/web as a tar archive to file descriptor FD as well,
#             to take it out of a fresh tree
# Installs what it needs (with sudo when not root). Builds in build-web/: the
# libraries' sources, builds and prefix (web/libraries.sh) and the game's own
# CMake build in build-web/game, whose data files are made by the game's data
# generators built for this machine. dist/web/ then holds index.html,
# page.js, orbiduo.js, orbiduo.wasm.gz and orbiduo.data.gz: serve that folder
# with any static file server and open index.html.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" lists

tests=OFF tar_fd=""
while [ $# -gt 0 ]; do
  case $1 in
    --tests) tests=ON ;;
    --tar) tar_fd=${2:?--tar needs a file descriptor}; shift ;;
    *) echo "usage: scripts/web.sh [--tests] [--tar FD]" >&2; exit 2 ;;
  esac
  shift
done

orbiduo_web_release "bash scripts/web.sh --tar 3 3>web.tar && mkdir -p dist && tar -xf web.tar -C dist" || exit 2
orbiduo_install_packages "${PLAY_PACKAGES[@]}" "${WEB_PACKAGES[@]}"

now() { echo "${EPOCHREALTIME/./}"; }
took() { printf '%.1f s' "$((($(now) - $1) / 100000))e-1"; }
out=$ORBIDUO_ROOT/build-web
game=$out/game

bash "$ORBIDUO_ROOT/web/libraries.sh" "$out"

t=$(now)
targets=(orbiduo)
[ "$tests" = OFF ] || targets+=(orbiduo_web_replay)
orbiduo_build "$game" -DCMAKE_TOOLCHAIN_FILE="$ORBIDUO_ROOT/web/toolchain.cmake" \
  -DORBIDUO_WEB_PREFIX="$out/prefix" -DCMAKE_BUILD_TYPE=Release -DORBIDUO_TESTS=OFF \
  -DORBIDUO_WEB_TESTS="$tests" -- "${targets[@]}" >"$out/game.log" 2>&1 ||
  { echo "web: building the game failed; the end of $out/game.log:" >&2; tail -n 40 "$out/game.log" >&2; exit 1; }
echo "web: the game and its data: $(took "$t")"

dist=$ORBIDUO_ROOT/dist/web
rm -rf "$dist"
mkdir -p "$dist"
cp "$game/game/index.html" "$game/game/page.js" "$game/game/orbiduo.js" "$dist/"
# The page unpacks these itself (web/page.js): a plain file server sends them
# as they are.
for file in orbiduo.wasm orbiduo.data; do
  gzip -9 -n -c "$game/game/$file" >"$dist/$file.gz"
done
echo "web: dist/web:"
(cd "$dist" && ls -l | awk 'NR > 1 { printf "  %-12s %9d bytes\n", $NF, $5 }')
[ -z "$tar_fd" ] || tar -C "$ORBIDUO_ROOT/dist" -c web >&"$tar_fd"
