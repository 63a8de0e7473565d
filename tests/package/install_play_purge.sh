#!/usr/bin/env bash
# The built packages in a throwaway Debian tree: apt installs them and their dependencies, the game plays from its menu entry, and purge leaves none of their files.
# Usage: tests/package/install_play_purge.sh   (as root in a chroot, after scripts/package.sh)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# It removes packages from the system it runs on, so it runs only where that
# system is thrown away afterwards.
throwaway_tree_only
built_packages
debs=("${BUILT_DEBS[@]}")
packages=("${BUILT_PACKAGES[@]}")

# --- The packages' dependencies go first, so that apt alone must bring them
# back; what the system cannot lose (apt, the essential set) stays, and so
# do the packages themselves, which depend on each other, and what the X
# server this check plays in needs (Xvfb needs libGL too).
depends=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Depends; done |
    tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' | grep -vxF -f <(printf '%s\n' "${packages[@]}") | sort -u)
# An installed package that provides a virtual dependency stands in for it.
candidates=()
for p in $depends; do
    if installed "$p"; then
        candidates+=("$p")
    else
        while read -r q; do [ -n "$q" ] && candidates+=("$q"); done < <(orbiduo_providers "$p")
    fi
done
removable=()
for p in $(printf '%s\n' "${candidates[@]}" | sort -u); do
    plan=$(apt-get -s purge --autoremove "$p" 2>&1) || continue
    grep -qE "^(Remv|Purg) (apt|dpkg|libc6|bash) |essential" <<<"$plan" && continue
    grep -qE "^(Remv|Purg) ($(IFS='|'; echo "${X_SERVER_PACKAGES[*]}")) " <<<"$plan" && continue
    removable+=("$p")
done
if [ ${#removable[@]} -gt 0 ]; then
    apt_get purge --autoremove "${removable[@]}" >/dev/null
fi
for p in "${removable[@]}"; do
    ! installed "$p" || fail "$p is still installed"
done
echo "ok: took away ${#removable[@]} of the packages' dependencies: ${removable[*]}"

# --- apt installs the package files and whatever they depend on.
log=$(mktemp)
apt_get install "${debs[@]}" >"$log" 2>&1 || { cat "$log" >&2; fail "apt-get install ${debs[*]}"; }
rm -f "$log"
for p in "${packages[@]}"; do
    installed "$p" || fail "$p is not installed"
done
for p in "${removable[@]}"; do
    installed "$p" || fail "apt did not install the dependency $p"
done
echo "ok: apt installed ${packages[*]} and brought back ${removable[*]}"

files=$(dpkg -L "${packages[@]}")
data=/usr/share/games/orbiduo
for f in ball.bmp wall.jpg bg.jpg CRACKMAN.ttf b.ttf music.wav end.wav; do
    [ -f "$data/$f" ] || fail "$data/$f is missing or does not resolve"
done

# --- The installed game plays from its menu entry, and says it has no display
# where it has none: the package's own autopkgtest scripts.
bash debian/tests/menu-entry-plays
bash debian/tests/no-display

# --- Purge leaves none of the files the packages held. A folder may stay only
# while another package still owns it.
apt_get purge "${packages[@]}" >/dev/null
for p in "${packages[@]}"; do
    ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'installed\|config-files' || fail "$p is still known to dpkg"
done
nothing_left "${packages[*]}" <<<"$files"
echo "ok: purge removed all $(wc -l <<<"$files") paths the packages listed"
