#!/usr/bin/env bash
# The built package in a throwaway Debian tree: apt installs it and its dependencies, the game plays from its menu entry, and purge leaves none of its files.
# Usage: tests/package/install_play_purge.sh   (as root in a chroot, after scripts/package.sh)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/setup.sh" package-check
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# It removes packages from the system it runs on, so it runs only where that
# system is thrown away afterwards.
[ "$(id -u)" -eq 0 ] || fail "run as root"
ischroot || fail "run in a throwaway chroot (scripts/fresh-tree.sh): this removes and installs packages"

shopt -s nullglob
debs=("$ORBIDUO_ROOT"/dist/orbiduo_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "no single package in dist/; run scripts/package.sh"
deb=${debs[0]}
package=$(dpkg-deb -f "$deb" Package)
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# --- The package's dependencies go first, so that apt alone must bring them
# back; what the system cannot lose (apt, the essential set) stays.
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' | sort -u)
# An installed package that provides a virtual dependency stands in for it.
providers() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' |
        awk -v want="$1" '$1 == "ii" { for (i = 3; i <= NF; i++) { gsub(/[,(].*/, "", $i); if ($i == want) print $2 } }'
}
candidates=()
for p in $depends; do
    if installed "$p"; then
        candidates+=("$p")
    else
        while read -r q; do [ -n "$q" ] && candidates+=("$q"); done < <(providers "$p")
    fi
done
removable=()
for p in $(printf '%s\n' "${candidates[@]}" | sort -u); do
    plan=$(apt-get -s purge --autoremove "$p" 2>&1) || continue
    grep -qE '^Remv (apt|dpkg|libc6|bash) |essential' <<<"$plan" && continue
    removable+=("$p")
done
if [ ${#removable[@]} -gt 0 ]; then
    apt_get purge --autoremove "${removable[@]}" >/dev/null
fi
for p in "${removable[@]}"; do
    ! installed "$p" || fail "$p is still installed"
done
echo "ok: took away ${#removable[@]} of the package's dependencies: ${removable[*]}"

# --- apt installs the package file and whatever it depends on.
log=$(mktemp)
apt_get install "$deb" >"$log" 2>&1 || { cat "$log" >&2; fail "apt-get install $deb"; }
rm -f "$log"
installed "$package" || fail "$package is not installed"
for p in "${removable[@]}"; do
    installed "$p" || fail "apt did not install the dependency $p"
done
echo "ok: apt installed $(basename "$deb") and brought back ${removable[*]}"

files=$(dpkg -L "$package")
data=/usr/share/games/orbiduo
for f in ball.bmp wall.jpg bg.jpg CRACKMAN.ttf b.ttf music.wav end.wav; do
    [ -f "$data/$f" ] || fail "$data/$f is missing or does not resolve"
done

# --- The menu entry's Exec line, started from another folder, plays the game.
desktop=$(grep '^/usr/share/applications/.*\.desktop$' <<<"$files") || fail "the package has no menu entry"
[ "$(wc -l <<<"$desktop")" -eq 1 ] || fail "more than one menu entry: $desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# A plain command line: no quoting, and no field codes the game would ignore.
case $exec_line in
    *[\"\'\\%]*) fail "the Exec line '$exec_line' needs desktop-entry unquoting" ;;
esac
read -r -a command <<<"$exec_line"
elsewhere=$(mktemp -d)
shots=$(mktemp -d)
SHOTS_DIR=$shots bash "$here/../xvfb/play.sh" "$data" "$elsewhere" "${command[@]}" || fail "playing the installed game failed; its stderr: $(cat "$shots/game.err" 2>/dev/null)"
# Every data file loaded: the game warns on stderr for each one it cannot.
[ ! -s "$shots/game.err" ] || fail "the installed game wrote to stderr: $(cat "$shots/game.err")"
echo "ok: '$exec_line' from another folder played title, level 0 and the end screen, silent on stderr, and exited 0"
# With no display it says so and exits with status 1, as on sdl12-compat.
bash "$here/../no_display.sh" "$data" "$elsewhere" "${command[@]}"
rm -rf "$elsewhere" "$shots"

# --- Purge leaves none of the files the package held. A folder may stay only
# while another package still owns it.
apt_get purge "$package" >/dev/null
! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed\|config-files' || fail "$package is still known to dpkg"
left=0
while IFS= read -r path; do
    [ -n "$path" ] && [ "$path" != "/." ] || continue
    if [ -L "$path" ] || [ -e "$path" ]; then
        if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
            continue
        fi
        echo "left behind: $path" >&2
        left=$((left + 1))
    fi
done <<<"$files"
[ "$left" -eq 0 ] || fail "purge left $left of the package's paths"
echo "ok: purge removed all $(wc -l <<<"$files") paths the package listed"
