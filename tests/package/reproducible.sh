#!/usr/bin/env bash
# Builds the game's half (-B, without its tests) and the data's half (-A) each alone, then both with the source and the tests (-F), and checks that each .deb comes out byte for byte the same; the last build stays in dist/.
# Usage: tests/package/reproducible.sh   (DEB_BUILD_OPTIONS=nocheck: the last build without its tests too)
# The game's half alone runs no data generator; in a throwaway tree it is
# built without the build dependencies that only the data and the tests need.
set -euo pipefail
# dpkg-dev, to read the version from the changelog.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh" package
cd "$ORBIDUO_ROOT"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
halves=$(mktemp -d)
trap 'rm -rf "$halves"' EXIT
shopt -s nullglob
version=$(dpkg-parsechangelog -S Version)
log=dist/orbiduo_${version}_build.log

# What only the data and the tests need: Build-Depends-Indep, and what
# Build-Depends-Arch names for the tests alone, less what Build-Depends names
# for every build (a cross build's tests want the build machine's copy of a
# library the game is built with).
only_for_data_and_tests() {
    comm -23 <(orbiduo_build_depends 'Build-Depends-(Arch|Indep)') <(orbiduo_build_depends 'Build-Depends')
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# --- The game's half, as a build daemon or a cross build without tests makes it.
absent=()
if ischroot 2>/dev/null && [ "$(id -u)" -eq 0 ]; then
    mapfile -t absent < <(only_for_data_and_tests)
    present=()
    for p in "${absent[@]}"; do installed "$p" && present+=("$p"); done
    [ ${#present[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get -y -q purge "${present[@]}" >/dev/null
fi
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck \
    bash scripts/package.sh -B)
for p in "${absent[@]}"; do
    ! installed "$p" || fail "the game's half without tests installed $p"
done
for made in "Making the game's pictures and music" "Making the text face" "Painting the" "Solving the ten levels"; do
    ! grep -q "$made" "$log" || fail "the game's half without tests ran '$made'"
done
debs=(dist/*.deb)
[ ${#debs[@]} -eq 2 ] || fail "the game's half made ${#debs[@]} packages: ${debs[*]}"
cp "${debs[@]}" "$halves/"
echo "ok: the game's half alone (-B, nocheck) ran no generator${absent:+, without ${absent[*]}}"

# --- The data's half: the game is not compiled.
(umask 0077 && TZ=America/St_Johns LC_ALL=C bash scripts/package.sh -A)
! grep -q "Building CXX object CMakeFiles/orbiduo_core.dir" "$log" || fail "the data's half compiled the game"
debs=(dist/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "the data's half made ${#debs[@]} packages: ${debs[*]}"
cp "${debs[@]}" "$halves/"
echo "ok: the data's half alone (-A) compiled no game"

# --- Both with the source package, the tests run as they build (unless
# DEB_BUILD_OPTIONS says nocheck).
bash scripts/package.sh -F
case " ${DEB_BUILD_OPTIONS:-} " in
    *" nocheck "*) echo "note: DEB_BUILD_OPTIONS=nocheck: the whole build ran no tests" ;;
    *)
        grep -q "ARGS+=-L headless" "$log" || fail "the build ran no headless tests"
        grep -E "tests passed, 0 tests failed out of [1-9]" "$log" || fail "the build's tests did not all pass"
        ;;
esac
debs=(dist/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "the whole build made ${#debs[@]} packages: ${debs[*]}"
for deb in "${debs[@]}"; do
    name=$(basename "$deb")
    [ -e "$halves/$name" ] || fail "$name was not made by a half"
    cmp "$halves/$name" "$deb" || fail "the whole build's $name differs from its half's"
    echo "ok: $name is the same from its half and from the whole build, sha256 $(sha256sum <"$deb" | cut -d' ' -f1)"
done
