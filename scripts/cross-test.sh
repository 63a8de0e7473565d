#!/usr/bin/env bash
# Builds the game for another Debian architecture and runs its tests there under qemu-user, in a fresh Debian 13 tree.
#
# Usage: scripts/cross-test.sh [--release SUITE] ARCH [--headless | --quick | --package]
#   ARCH        a Debian architecture the archive serves: arm64, s390x (big-endian),
#               i386 (which an amd64 kernel runs without an emulator), armhf, ppc64el
#   --headless  only the tests that need no display server and no install tools
#   --quick     the headless tests less the solver's searches, the whole-game
#               replays, the long game and the memory soak: those check the game's
#               rules, integer arithmetic on rectangles that no byte order or
#               processor changes, or its memory over long runs, and take most of
#               the time under an emulator; and less the data
#               generator run again for ARCH (7 minutes under qemu-s390x), whose
#               files the build machine makes for every machine's package
#               (CI's check of the other byte order)
#   --package   the Debian packages instead, cross-built with dpkg-buildpackage
#               -a ARCH and checked (tests/package/cross_build.sh)
#   --release   the release of the fresh tree: trixie (Debian 13, the default),
#               bookworm (Debian 12), forky or sid
#   scripts/cross-test.sh --here ARCH [--headless | --quick | --package]
#               the same on this machine as it is, not in a fresh tree: it adds
#               ARCH to dpkg and installs packages here, so use it in a throwaway tree
# The fresh tree is made by scripts/fresh-tree.sh (as root, from the last
# commit). There the build machine's compiler, libraries and tools are
# installed with the cross toolchain (crossbuild-essential-ARCH), the -dev
# libraries for ARCH and qemu-user, which is called directly (no binfmt
# handler is registered). The build goes into build-ARCH/ with
# cmake/debian-cross-toolchain.cmake; the data generators and the solver run
# natively there (cmake/build_machine.cmake), and ctest runs the tests in
# parallel, each stretched by the emulation's time factor. Prints how long each
# stage took.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() { echo "usage: scripts/cross-test.sh [--here | --release SUITE] ARCH [--headless | --quick | --package]" >&2; exit 2; }

if [ "${1:-}" != --here ]; then
  suite=trixie
  if [ "${1:-}" = --release ]; then
    suite=${2:-}
    shift 2 || usage
  fi
  [ $# -ge 1 ] || usage
  exec bash "$ROOT/scripts/fresh-tree.sh" "$suite" bash scripts/cross-test.sh --here "$@"
fi
shift
ARCH=${1:-}
[ -n "$ARCH" ] || usage
HEADLESS="" QUICK=""
case "${2:-}" in
  "") ;;
  --headless) HEADLESS=1 ;;
  --quick) HEADLESS=1 QUICK=1 ;;
  --package) exec bash "$ROOT/tests/package/cross_build.sh" "$ARCH" ;;
  *) usage ;;
esac

now() { echo "${EPOCHREALTIME/./}"; }
T0=$(now)
T=$T0
took() { printf 'cross-test: %-28s %7.1f s\n' "$1" "$((($(now) - T) / 100000))e-1"; T=$(now); }

[ "$(id -u)" -eq 0 ] || { echo "cross-test: needs root (dpkg --add-architecture, apt-get)" >&2; exit 2; }
source "$ROOT/scripts/setup.sh" lists
# What debian/control names for a cross build with its tests: the build
# machine's compiler, cmake, the fonts and Python the text face is made with
# and the libraries the native generators and solver build with (not its
# SDL_mixer, whose libmad0-dev conflicts with the target's), and the target's
# libraries and GoogleTest; with the cross toolchain and qemu-user.
orbiduo_install_cross_build_depends "$ARCH"
packages=()
if [ -z "$HEADLESS" ]; then
  # The benchmark, whose quick run the full run has, and the tools the
  # player's-view and install tests run, all the build machine's; valgrind
  # cannot run a program of another machine. The presenting test sees a
  # user's choice of OpenGL stand by the target's libGL in the game.
  packages+=(libbenchmark-dev:"$ARCH" libgl1:"$ARCH")
  for p in "${TEST_PACKAGES[@]}"; do
    case " ${TEST_LIBRARY_PACKAGES[*]} valgrind " in *" $p "*) continue ;; esac
    packages+=("$p")
  done
fi
[ ${#packages[@]} -eq 0 ] || orbiduo_install_packages "${packages[@]}"
took "packages for $ARCH"
triplet=$(dpkg-architecture -a"$ARCH" -qDEB_HOST_GNU_TYPE)

build=$ROOT/build-$ARCH
cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/debian-cross-toolchain.cmake" \
  -DORBIDUO_CROSS_ARCH="$ARCH" -DORBIDUO_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
took "build for $ARCH ($triplet)"

tests=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)")
if [ -n "$QUICK" ]; then
  tests+=(-LE '^(x-server|desktop-tools|long)$')
elif [ -n "$HEADLESS" ]; then
  # The player's-view tests need an X server, the install test the desktop's tools.
  tests+=(-LE '^(x-server|desktop-tools)$')
fi
status=0
"${tests[@]}" || status=$?
took "tests for $ARCH${QUICK:+, quick}${HEADLESS:+, headless}"
T=$T0
took total
exit "$status"
