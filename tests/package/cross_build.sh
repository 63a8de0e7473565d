#!/usr/bin/env bash
# Cross-builds the Debian packages for another architecture, the game's half alone (-B) and both (-b), and checks them: the game's machine and libraries, lintian, the data package byte for byte the native one, apt installing both for that architecture, and the installed game starting under qemu-user.
# Usage: tests/package/cross_build.sh ARCH   (as root in a throwaway tree: scripts/cross-test.sh ARCH --package)
# Prints how long each stage took; the last cross build stays in dist/.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
throwaway_tree_only
arch=${1:?usage: tests/package/cross_build.sh ARCH}
[ "$arch" != "$(dpkg --print-architecture)" ] || fail "$arch is this machine's own architecture: nothing to cross-build"

now() { echo "${EPOCHREALTIME/./}"; }
T0=$(now)
T=$T0
took() { printf 'cross-build: %-36s %7.1f s\n' "$1" "$((($(now) - T) / 100000))e-1"; T=$(now); }

kept=$(mktemp -d)
trap 'rm -rf "$kept"' EXIT
shopt -s nullglob
# Keeps what a build left in dist/ in the named folder.
keep() { # <folder>
    mkdir -p "$kept/$1"
    cp dist/*.deb dist/*.buildinfo dist/*.changes dist/*_build.log "$kept/$1/"
}
# The one file of a kept build that matches the pattern.
one() { # <folder> <file name pattern>
    local found=("$kept/$1"/$2)
    [ ${#found[@]} -eq 1 ] || fail "$1: not one file $2 but ${#found[@]}"
    echo "${found[0]}"
}
# What a build printed that says a data generator or the solver ran.
generators_ran() { grep -E "Making the game's pictures and music|Making the text face|Painting the|Solving the ten levels" "$1"; }

# --- The data as this machine makes it natively, to compare with the cross build's.
bash scripts/package.sh -A
keep native
version=$(dpkg-parsechangelog -S Version)
took "packaging tools, data natively (-A)"

# --- The game's half alone, as a build daemon of that architecture makes it:
# no test runs in a cross build, so no data generator either.
bash scripts/package.sh -a "$arch" -B
keep game
# The cross tools' prefix, and the libraries' folder (i686-linux-gnu and
# i386-linux-gnu for i386); dpkg-architecture's warning that CC is not the
# cross compiler is beside the point here.
triplet=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
game_log=$(one game "*_build.log")
! generators_ran "$game_log" || fail "the cross-built game's half ran a generator"
! grep -q "tests passed" "$game_log" || fail "the cross-built game's half ran tests"
[ "$(ls "$kept/game"/*.deb | wc -l)" -eq 2 ] || fail "the game's half made $(ls "$kept/game"/*.deb)"
took "game for $arch (-B)"

# What runs a program for that machine here, as the build's tests would:
# qemu-user, or nothing where this machine's kernel runs it (i386 on amd64).
mapfile -t cross < <(orbiduo_cross_packages "$arch")
orbiduo_install_packages "${cross[@]}"
probe=$kept/probe
mkdir -p "$probe"
echo 'cmake_minimum_required(VERSION 3.20)
project(probe NONE)
file(WRITE ${CMAKE_BINARY_DIR}/emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")' >"$probe/CMakeLists.txt"
cmake -S "$probe" -B "$probe/build" -DCMAKE_TOOLCHAIN_FILE="$ORBIDUO_ROOT/cmake/debian-cross-toolchain.cmake" \
    -DORBIDUO_CROSS_ARCH="$arch" >/dev/null
read -r -a emulator <"$probe/build/emulator" || true

# --- Where this machine runs that machine's programs itself, a builder may
# say so: then the game's half makes the data for its tests with the build
# machine's generators and solver, runs the headless tests, and packs the
# same game.
if [ ${#emulator[@]} -eq 0 ]; then
    DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries bash scripts/package.sh -a "$arch" -B
    keep tested
    tested_log=$(one tested "*_build.log")
    grep -q "build-machine/tools/orbiduo-solve" "$tested_log" || fail "the tests' solutions were not the build machine's solver's"
    grep -E "tests passed, 0 tests failed out of [1-9]" "$tested_log" || fail "the tests of the $arch game did not all pass"
    cmp "$(one game "orbiduo_${version}_$arch.deb")" "$(one tested "orbiduo_${version}_$arch.deb")" ||
        fail "the game's package built with its tests differs from the one without"
    took "game for $arch with its tests (-B)"
fi

# --- Both: the data's generators are built for this machine and run here.
bash scripts/package.sh -a "$arch" -b
keep both
both_log=$(one both "*_build.log")
grep -q "build-machine/data/orbiduo_make_data" "$both_log" || fail "the data was not made by the build machine's own generator"
! grep -q "tests passed" "$both_log" || fail "the cross build ran tests"
took "both for $arch (-b)"

game_deb=$(one both "orbiduo_${version}_$arch.deb")
data_deb=$(one both "orbiduo-data_${version}_all.deb")
[ "$(dpkg-deb -f "$game_deb" Architecture)" = "$arch" ] || fail "$game_deb is not for $arch"
cmp "$(one game "orbiduo_${version}_$arch.deb")" "$game_deb" || fail "the game's package differs between -B and -b"
cmp "$(one native "orbiduo-data_${version}_all.deb")" "$data_deb" || fail "the cross build's data package differs from the native one"
echo "ok: orbiduo-data_${version}_all.deb from the $arch cross build is the native one byte for byte, sha256 $(sha256sum <"$data_deb" | cut -d' ' -f1)"

# --- The game is a program of that machine.
orbiduo_install_packages file
unpacked=$kept/unpacked
dpkg-deb -x "$game_deb" "$unpacked"
binary=$unpacked/usr/lib/games/orbiduo/orbiduo
kind=$(file -b "$binary")
echo "file: $kind"
case $arch in
    arm64) machine="ARM aarch64" ;;
    armhf) machine="ARM," ;;
    i386) machine="Intel (80386|i386)" ;;
    ppc64el) machine="64-bit PowerPC" ;;
    s390x) machine="IBM S/390" ;;
    *) fail "no machine name known for $arch" ;;
esac
grep -qE "ELF .*$machine" <<<"$kind" || fail "the game is no program for $arch: $kind"
echo "ok: the game is a program for $arch"

# --- lintian on the cross build's .changes, as on the native build's.
bash tests/package/lintian.sh "$(one both "orbiduo_${version}_$arch.changes")"
took "checks of the packages"

# --- apt installs both packages for that machine, and whatever they need.
apt_get install --simulate "$game_deb" "$data_deb" >"$kept/apt.log" 2>&1 || { cat "$kept/apt.log" >&2; fail "apt cannot install the $arch packages"; }
apt_get install "$game_deb" "$data_deb" >"$kept/apt.log" 2>&1 || { cat "$kept/apt.log" >&2; fail "apt-get install of the $arch packages"; }
[ "$(dpkg-query -W -f='${Status} ${Architecture}' orbiduo)" = "install ok installed $arch" ] || fail "orbiduo for $arch is not installed"
installed orbiduo-data || fail "orbiduo-data is not installed"
echo "ok: apt installed orbiduo:$arch and orbiduo-data"

# --- The installed package depends on the packages that hold the libraries
# the game loads, as installed for that machine.
depends=$(dpkg-deb -f "$game_deb" Depends)
echo "Depends: $depends"
# The names a Depends field gives, one a line.
package_names() { tr ',|' '\n\n' | sed -E 's/\(.*//; s/:any//; s/[[:space:]]//g' | { grep . || true; }; }
depended=$(package_names <<<"$depends")
# What the package brings in: what it names, and what those installed for
# that machine depend on in turn (Debian 12's libsdl1.2-compat-shim, which
# provides the name libsdl1.2debian that shlibs asks for, brings in the
# library libsdl1.2-compat).
reached=$({
    echo "$depended"
    for name in $depended; do { dpkg-query -W -f='${Depends}\n' "$name:$arch" 2>/dev/null || true; } | package_names; done
} | sort -u)
needed=$("$triplet-objdump" -p "$binary" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || fail "the game loads no library"
for soname in $needed; do
    path=$(find -L "/lib/$multiarch" "/usr/lib/$multiarch" -maxdepth 1 -name "$soname" -print -quit 2>/dev/null || true)
    [ -n "$path" ] || fail "$soname, which the game loads, is in no $arch library folder"
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")")
    owner=${owner%%: *}
    [ "${owner#*:}" = "$arch" ] || fail "$soname comes from $owner, not a package for $arch"
    # The package, or a name it provides.
    names=$(printf '%s\n%s\n' "${owner%%:*}" "$(dpkg-query -W -f='${Provides}' "$owner" | package_names)")
    grep -qxF -f <(grep . <<<"$names") <<<"$reached" || fail "the package brings in neither $owner, which holds $soname, nor what it provides"
done
echo "ok: the installed game's package brings in the $arch packages of all $(wc -w <<<"$needed") libraries it loads"

# --- The installed game runs: it starts, loads its libraries and SDL, finds no
# display and says so, and exits with status 1, through the same emulator as
# the build's tests use (none where this machine runs the program itself).
bash tests/program/no_display.sh /usr/share/games/orbiduo /usr/share/games/orbiduo "${emulator[@]}" /usr/lib/games/orbiduo/orbiduo
echo "ok: the installed $arch game starts and exits as it should with no display${emulator:+, under ${emulator[*]}}"
took "install and start for $arch"
T=$T0
took total
