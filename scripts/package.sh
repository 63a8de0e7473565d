#!/usr/bin/env bash
# Builds the Debian package dist/orbiduo_<version>_<arch>.deb with dpkg-buildpackage, after installing what that needs.
# Usage: scripts/package.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" package
cd "$ORBIDUO_ROOT"

# The build dependencies named in debian/control; a dependency with
# alternatives is met by its first.
unmet=$(dpkg-checkbuilddeps 2>&1 | sed -n 's/.*[Uu]nmet build dependencies: //p' || true)
if [ -n "$unmet" ]; then
    read -r -a wanted <<<"$(sed -E 's/\([^)]*\)//g; s/\[[^]]*\]//g; s/\|[^|]*//g' <<<"$unmet")"
    orbiduo_install_packages "${wanted[@]}"
fi
dpkg-checkbuilddeps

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

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
(cd "$src" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    echo "package: dpkg-buildpackage failed" >&2
    exit 1
}

mkdir -p dist
rm -f dist/orbiduo_* dist/orbiduo-dbgsym_*
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes dist/
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
echo "package: built dist/orbiduo_${version}_${arch}.deb"
