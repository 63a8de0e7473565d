#!/usr/bin/env bash
# An upgrade with apt from the package of an earlier release to the built one: apt offers it, the data moves into its own package, the game plays after it, and purge leaves nothing.
# Usage: tests/package/upgrade.sh OLD.tar   (as root in a throwaway tree, after scripts/package.sh)
#   OLD.tar  the earlier release's source, as git archive writes it: .ci/run
#            gives that of the commit in tests/package/upgrade-from
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
throwaway_tree_only
old_source=${1:?usage: tests/package/upgrade.sh OLD.tar}
[ -s "$old_source" ] || fail "no earlier release's source in '$old_source'"
built_packages
new_debs=("${BUILT_DEBS[@]}")
new_version=$(dpkg-parsechangelog -S Version)
version_of() { dpkg-query -W -f='${db:Status-Abbrev}${Version}' "$1" 2>/dev/null || true; }

# --- The earlier release, built here by its own package script. Its folders
# are readable by apt's unprivileged download user.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/old"
tar -xf "$old_source" -C "$work/old"
(cd "$work/old" && bash scripts/package.sh) >"$work/old.log" 2>&1 || { tail -n 30 "$work/old.log" >&2; fail "the earlier release did not build"; }
shopt -s nullglob
old_debs=("$work"/old/dist/orbiduo_*.deb)
[ ${#old_debs[@]} -eq 1 ] || fail "the earlier release made ${#old_debs[@]} game packages"
old_version=$(dpkg-deb -f "${old_debs[0]}" Version)
dpkg --compare-versions "$old_version" lt "$new_version" || fail "$old_version is not older than $new_version"

apt_get purge orbiduo orbiduo-data >/dev/null 2>&1 || true
apt_get install "${old_debs[0]}" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install of $old_version"; }
[ "$(version_of orbiduo)" = "ii $old_version" ] || fail "orbiduo $old_version is not installed: $(version_of orbiduo)"
old_files=$(dpkg -L orbiduo)
echo "ok: orbiduo $old_version installed, with $(wc -l <<<"$old_files") paths"

# --- The new release in a local archive, as a mirror would carry it: apt
# offers the upgrade and brings in the new data package ("apt upgrade").
mkdir "$work/archive"
cp "${new_debs[@]}" "$work/archive/"
(cd "$work/archive" && dpkg-scanpackages --multiversion . /dev/null 2>/dev/null >Packages)
list=/etc/apt/sources.list.d/orbiduo-upgrade-check.list
echo "deb [trusted=yes] file:$work/archive ./" >"$list"
trap 'rm -f "$list"; apt-get update -qq >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
apt-get update -qq >/dev/null
plan=$(apt-get -s upgrade --with-new-pkgs)
grep -q "^Inst orbiduo \[$old_version\] ($new_version " <<<"$plan" || { echo "$plan" >&2; fail "apt does not offer orbiduo $new_version over $old_version"; }
grep -q "^Inst orbiduo-data ($new_version " <<<"$plan" || { echo "$plan" >&2; fail "apt does not bring in orbiduo-data $new_version"; }
apt_get upgrade --with-new-pkgs >"$work/upgrade.log" 2>&1 || { cat "$work/upgrade.log" >&2; fail "apt-get upgrade"; }
for p in orbiduo orbiduo-data; do
    [ "$(version_of $p)" = "ii $new_version" ] || fail "$p is not at $new_version after the upgrade: $(version_of $p)"
done
dpkg --audit >"$work/audit" 2>&1 && [ ! -s "$work/audit" ] || fail "dpkg --audit after the upgrade: $(cat "$work/audit")"
echo "ok: apt upgraded orbiduo $old_version to $new_version and brought in orbiduo-data $new_version"

# Every path of the new packages is there, and nothing of the old one that
# they no longer hold is left.
new_files=$(dpkg -L orbiduo orbiduo-data | grep -v '^/\.\?$' | sort -u)
while IFS= read -r path; do
    [ -n "$path" ] || continue
    [ -L "$path" ] || [ -e "$path" ] || fail "$path of the new packages is missing after the upgrade"
done <<<"$new_files"
while IFS= read -r path; do
    [ -n "$path" ] && [ "$path" != "/." ] || continue
    grep -qxF "$path" <<<"$new_files" && continue
    if [ -L "$path" ] || [ -f "$path" ]; then
        fail "$path of orbiduo $old_version is left after the upgrade"
    fi
done <<<"$old_files"
echo "ok: all $(wc -l <<<"$new_files") paths of the new packages are there, none of the old one's other files is left"

# The upgraded game plays from its menu entry.
bash debian/tests/menu-entry-plays

apt_get purge orbiduo orbiduo-data >/dev/null
nothing_left "orbiduo and orbiduo-data after the upgrade" <<<"$new_files"
echo "ok: purge after the upgrade removed all the packages' paths"
