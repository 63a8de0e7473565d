# Shared by the package checks: failing with a reason, running only in a throwaway tree, the built packages, apt, and whether purge left a path behind.
# Source it from a check in tests/package/; it sources scripts/setup.sh for
# what the checks need and runs from the project's root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh" package-check
cd "$ORBIDUO_ROOT"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# For the checks that install and remove packages on the system they run on.
throwaway_tree_only() {
    [ "$(id -u)" -eq 0 ] || fail "run as root"
    ischroot || fail "run in a throwaway chroot (scripts/fresh-tree.sh): this installs and removes packages"
}

# The built packages in dist/ but the debug symbols: BUILT_DEBS (absolute
# paths) and BUILT_PACKAGES (their names).
built_packages() {
    local deb
    BUILT_DEBS=() BUILT_PACKAGES=()
    shopt -s nullglob
    for deb in dist/*.deb; do
        case $deb in *-dbgsym_*) ;; *) BUILT_DEBS+=("$PWD/$deb") ;; esac
    done
    shopt -u nullglob
    [ ${#BUILT_DEBS[@]} -eq 2 ] || fail "not the game's and the data's package in dist/; run scripts/package.sh"
    for deb in "${BUILT_DEBS[@]}"; do BUILT_PACKAGES+=("$(dpkg-deb -f "$deb" Package)"); done
}

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Fails if any of the paths given on the standard input (a purged package's
# list) is still there; a folder may stay only while another package owns it.
nothing_left() { # <what was purged>
    local path left=0
    while IFS= read -r path; do
        [ -n "$path" ] && [ "$path" != "/." ] || continue
        if [ -L "$path" ] || [ -e "$path" ]; then
            [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
            echo "left behind: $path" >&2
            left=$((left + 1))
        fi
    done
    [ "$left" -eq 0 ] || fail "purging $1 left $left of its paths"
}
