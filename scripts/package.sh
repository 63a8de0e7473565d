#!/usr/bin/env bash
# Builds the Debian packages orbiduo and orbiduo-data into dist/ with dpkg-buildpackage, for this machine or cross-built for another architecture, after installing what that needs.
# Usage: scripts/package.sh [-a ARCH] [-b|-F|-B|-A]
#   -b  both packages (the default); -F  both and the source package (.dsc and
#   .tar.xz); -B  the game alone, orbiduo_<version>_<arch>.deb (with its debug
#   symbols); -A  the data alone, orbiduo-data_<version>_all.deb.
#   -a ARCH  cross-builds for the Debian architecture ARCH (arm64, i386, s390x
#   ...) with multiarch: it adds ARCH to dpkg and installs the cross toolchain
#   and ARCH's libraries on this system, so use it in a throwaway tree. A
#   cross build runs no test unless DEB_BUILD_OPTIONS holds
#   crossbuildcanrunhostbinaries (debian/rules).
#   DEB_BUILD_OPTIONS=nocheck leaves out the tests the game's build runs, and
#   DEB_BUILD_PROFILES=nocheck the build dependencies only they need.
set -euo pipefail
usage() { echo "usage: scripts/package.sh [-a ARCH] [-b|-F|-B|-A]" >&2; exit 2; }
arch=""
if [ "${1:-}" = -a ]; then
    arch=${2:-}
    [ -n "$arch" ] || usage
    shift 2
fi
kind=${1:--b}
case $kind in
    -b | -F | -B | -A) ;;
    *) usage ;;
esac
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" package
cd "$ORBIDUO_ROOT"

check=()
case $kind in -B | -A) check=("$kind") ;; esac
build=()
if [ -n "$arch" ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
    # apt reads debian/control itself for a cross build: which dependency is
    # the build machine's (:native, or a tool that serves every architecture)
    # and which ARCH's.
    only=()
    case $kind in -B) only=(--arch-only) ;; -A) only=(--indep-only) ;; esac
    orbiduo_install_cross_build_depends "$arch" "${only[@]}"
    check+=(-a "$arch")
    build=(-a "$arch")
else
    # The build dependencies debian/control names for this kind of build (and
    # the build profiles in DEB_BUILD_PROFILES); a dependency with alternatives
    # is met by its first, and one for the build machine (:native) is installed
    # for it.
    unmet=$(dpkg-checkbuilddeps "${check[@]}" 2>&1 | sed -n 's/.*[Uu]nmet build dependencies: //p' || true)
    if [ -n "$unmet" ]; then
        read -r -a wanted <<<"$(sed -E 's/\([^)]*\)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/\|[^|]*//g; s/:native//g' <<<"$unmet")"
        orbiduo_install_packages "${wanted[@]}"
    fi
fi
dpkg-checkbuilddeps "${check[@]}"

# dpkg-buildpackage writes its results next to the source folder, so the
# project is built from a copy: the files git knows (or, outside a git
# checkout, all but the build folders). The dates in the package are the
# last commit's, so two builds of one commit give the same bytes. Outside a
# checkout the newest file's time stands for it: git archive, which puts the
# project into a fresh tree, gives every file the commit's time.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -S Version)
src=$work/orbiduo-$version
mkdir "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -xf - -C "$src"
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
else
    tar --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -xf - -C "$src"
    SOURCE_DATE_EPOCH=$(find "$src" -type f -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)
    export SOURCE_DATE_EPOCH
fi

# As many jobs as the processors this may run on, unless told otherwise.
case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *) DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
export DEB_BUILD_OPTIONS
(cd "$src" && dpkg-buildpackage -us -uc "${build[@]}" "$kind") >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    echo "package: dpkg-buildpackage failed" >&2
    exit 1
}

mkdir -p dist
rm -f dist/orbiduo_* dist/orbiduo-dbgsym_* dist/orbiduo-data_*
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes dist/
[ "$kind" != -F ] || mv "$work"/*.dsc "$work"/*.tar.* dist/
# The build's log stays with what it made, for a look at what ran.
mv "$work/build.log" "dist/orbiduo_${version}_build.log"
echo "package: built $(cd dist && echo *.deb)"
