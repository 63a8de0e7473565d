#!/usr/bin/env bash
# Installs the Debian packages that building, playing or testing the game needs, then configures and builds it.
# Usage: scripts/setup.sh play|test|package|package-check|lists   (sourced by play.sh, test.sh, package.sh, cross-test.sh, web.sh and tests/package/, tests/web/;
#        "lists" installs nothing and only gives the lists and functions)
set -euo pipefail

ORBIDUO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The packages debian/control names in the source's fields whose names match
# the extended regular expression given (e.g. 'Build-Depends(-Arch|-Indep)?'),
# one a line, as a build on this machine installs them: an entry with
# alternatives by its first, without its version or ":native", and an entry
# with build profiles only where they hold for the profiles given after the
# pattern (none: the tests are built, so "<!nocheck>" holds). debian/control
# is the one list of what the game, its data and its tests are built with.
# Usage: orbiduo_build_depends FIELD-PATTERN [PROFILE...]
orbiduo_build_depends() {
  local pattern=$1
  shift
  awk -v pattern="^($pattern)$" -v profiles=" $* " '
    function holds(group,   n, t, i, name) {
      n = split(group, t, " ")
      for (i = 1; i <= n; i++) {
        name = t[i]; sub(/^!/, "", name)
        if ((index(profiles, " " name " ") > 0) == (substr(t[i], 1, 1) == "!")) return 0
      }
      return 1
    }
    /^#/ { next }
    /^$/ { if (seen) exit; next }
    /^[^ \t]/ {
      seen = 1
      field = substr($0, 1, index($0, ":") - 1)
      wanted = field ~ pattern
      if (wanted) list = list "," substr($0, index($0, ":") + 1)
      next
    }
    wanted { list = list "," $0 }
    END {
      n = split(list, entries, ",")
      for (i = 1; i <= n; i++) {
        entry = entries[i]
        sub(/\|.*/, "", entry)
        if (entry ~ /\[/) { print "setup: debian/control: an architecture restriction is not read here: " entry > "/dev/stderr"; exit 1 }
        groups = 0; ok = 0
        while (match(entry, /<[^>]*>/)) {
          groups++
          if (holds(substr(entry, RSTART + 1, RLENGTH - 2))) ok = 1
          entry = substr(entry, 1, RSTART - 1) substr(entry, RSTART + RLENGTH)
        }
        sub(/\(.*\)/, "", entry)
        gsub(/[ \t]/, "", entry)
        sub(/:native$/, "", entry)
        if (entry != "" && (groups == 0 || ok)) print entry
      }
    }' "$ORBIDUO_ROOT/debian/control" | sort -u
}

# Building and playing: what the package's build needs without its tests
# (the nocheck build profile), less debhelper, which only a package build
# uses, and the compiler that a package build takes for granted.
mapfile -t PLAY_PACKAGES < <(orbiduo_build_depends 'Build-Depends(-Arch|-Indep)?' nocheck | grep -vx 'debhelper-compat')
PLAY_PACKAGES+=(g++ make)
# What the tests need beyond that: the package's build-time tests' own
# (GoogleTest), and the benchmark library, which only the scripts' builds use.
mapfile -t TEST_LIBRARY_PACKAGES < <(comm -13 <(printf '%s\n' "${PLAY_PACKAGES[@]}" | sort) \
  <(orbiduo_build_depends 'Build-Depends(-Arch|-Indep)?' | grep -vx 'debhelper-compat'))
TEST_LIBRARY_PACKAGES+=(libbenchmark-dev)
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
# desktop with its test harness (the tests' libraries), and drive Debian's
# Chromium.
WEB_PACKAGES=(emscripten dpkg-dev)
WEB_TEST_PACKAGES=(chromium "${TEST_LIBRARY_PACKAGES[@]}")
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

# The installed packages that provide NAME, one a line: a virtual package
# (debian/control's libsdl1.2-compat-dev is one in forky and sid, which
# libsdl1.2-dev provides) is there when one of them is.
orbiduo_providers() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
    awk -v want="$1" '$1 == "ii" { for (i = 3; i <= NF; i++) { gsub(/[,(].*/, "", $i); if ($i == want) print $2 } }'
}

# Installs the packages named (NAME or NAME:ARCH) that are not there, either
# themselves or through a package that provides them.
orbiduo_install_packages() {
  local wanted=("$@") missing=() p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
    [ -n "$(orbiduo_providers "$p")" ] || missing+=("$p")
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

# Installs what a build for another architecture (ARCH) needs, after adding
# ARCH to dpkg: the cross toolchain and the emulator, and what debian/control
# names, each for the machine apt reads it for (":native" and the tools for
# this one, the libraries for ARCH) with the build profiles in
# DEB_BUILD_PROFILES. Options after ARCH go to apt-get build-dep.
# Usage: orbiduo_install_cross_build_depends ARCH [--arch-only | --indep-only]
orbiduo_install_cross_build_depends() {
  local arch=$1 sudo=() profiles=() cross
  shift
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  if [ "$(dpkg --print-architecture)" != "$arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${sudo[@]}" dpkg --add-architecture "$arch"
    "${sudo[@]}" "${apt[@]}" update -qq
  fi
  mapfile -t cross < <(orbiduo_cross_packages "$arch")
  orbiduo_install_packages "${cross[@]}"
  [ -z "${DEB_BUILD_PROFILES:-}" ] || profiles=(-P "${DEB_BUILD_PROFILES// /,}")
  "${sudo[@]}" "${apt[@]}" build-dep -y -qq --no-install-recommends -a "$arch" "$@" "${profiles[@]}" \
    "$ORBIDUO_ROOT" >/dev/null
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

case "${1:-play}" in
  play) orbiduo_install_packages "${PLAY_PACKAGES[@]}" ;;
  test) orbiduo_install_packages "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}" ;;
  package) orbiduo_install_packages "${PACKAGE_PACKAGES[@]}" ;;
  package-check) orbiduo_install_packages "${PACKAGE_CHECK_PACKAGES[@]}" ;;
  lists) ;;
  *) echo "usage: scripts/setup.sh play|test|package|package-check|lists" >&2; exit 2 ;;
esac
