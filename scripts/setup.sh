#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, then configures and builds it.
# Usage: scripts/setup.sh play|test|package|package-check|lists   (sourced by play.sh, test.sh, package.sh, cross-test.sh, web.sh and tests/package/, tests/web/;
#        "lists" installs nothing and only gives the lists and functions)
set -euo pipefail

# The libraries the game and its generators are built with, and those the
# tests are built with: a cross build installs them for its target too
# (scripts/cross-test.sh).
LIBRARY_PACKAGES=(libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libfreetype-dev libsdl-mixer1.2-dev libstb-dev)
TEST_LIBRARY_PACKAGES=(libgtest-dev libbenchmark-dev)
# Building and playing.
PLAY_PACKAGES=(
  cmake g++ make pkg-config
  "${LIBRARY_PACKAGES[@]}" fonts-comfortaa fonts-paratype python3-fonttools
)
# Playing the built game in a real X server, driven by xdotool and seen
# through screenshots.
X_SERVER_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick)
# The tests, their Wayland compositor, the benchmarks (with the window manager
# the Xvfb frame script runs) and the install checks.
TEST_PACKAGES=(
  "${X_SERVER_PACKAGES[@]}" "${TEST_LIBRARY_PACKAGES[@]}" valgrind weston
  desktop-file-utils libglib2.0-bin appstream man-db
  openbox
)
# The fuzzing harnesses (scripts/fuzz.sh): Debian's clang and its libFuzzer.
FUZZ_PACKAGES=(clang libclang-rt-dev)
# Building the Debian package; its build dependencies come from debian/control.
PACKAGE_PACKAGES=(dpkg-dev debhelper)
# Building for another architecture (a Debian name, e.g. arm64) on this one
# and running what was built: the cross toolchain and, unless this machine's
# kernel runs that architecture's programs itself (i386 on amd64), qemu-user.
# Usage: orbiduo_cross_packages ARCH   (prints one name a line)
orbiduo_cross_packages() {
  echo "crossbuild-essential-$1"
  case "$(dpkg --print-architecture):$1" in
    amd64:i386) ;;
    *) echo qemu-user ;;
  esac
}
# Checking the package: lintian, and playing the installed game.
PACKAGE_CHECK_PACKAGES=(lintian "${X_SERVER_PACKAGES[@]}")
# The web build on Debian 13 (scripts/web.sh): emscripten, and dpkg-dev for
# apt-get source; its browser tests (tests/web/) also build the game for the
# desktop with its test harness, and drive Debian's Chromium.
WEB_PACKAGES=(emscripten dpkg-dev)
WEB_TEST_PACKAGES=(chromium libgtest-dev)
# The web build is made for Debian 13's versions of the libraries. On another
# release, says so with how to run COMMAND in a fresh tree, and fails.
# Usage: orbiduo_web_release COMMAND
orbiduo_web_release() {
  local codename
  codename=$( (. /etc/os-release && echo "${VERSION_CODENAME:-}") 2>/dev/null || true)
  [ "$codename" = trixie ] && return 0
  echo "web: the web build needs Debian 13 (trixie), this is ${codename:-another system}; run it in a fresh tree, as root: scripts/fresh-tree.sh trixie $1" >&2
  return 1
}

orbiduo_install_packages() {
  local wanted=("$@") missing=() p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another install on the machine may hold apt's lock for a while: wait for
  # it rather than fail.
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds into the given folder with the given CMake options;
# after "--", only the targets named there (and what they need).
# Usage: orbiduo_build DIR [CMAKE OPTIONS...] [-- TARGETS...]
orbiduo_build() {
  local dir=$1 options=() targets=() t
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  for t in "$@"; do targets+=(--target "$t"); done
  cmake -S "$ORBIDUO_ROOT" -B "$dir" "${options[@]}" >/dev/null
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

ORBIDUO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "${1:-play}" in
  play) orbiduo_install_packages "${PLAY_PACKAGES[@]}" ;;
  test) orbiduo_install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" ;;
  package) orbiduo_install_packages "${PACKAGE_PACKAGES[@]}" ;;
  package-check) orbiduo_install_packages "${PACKAGE_CHECK_PACKAGES[@]}" ;;
  lists) ;;
  *) echo "usage: scripts/setup.sh play|test|package|package-check|lists" >&2; exit 2 ;;
esac
