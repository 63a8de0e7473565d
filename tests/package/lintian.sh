#!/usr/bin/env bash
# Runs lintian on the built packages and their .changes (the source package among them): any error or warning fails, and every other tag is shown.
# Usage: tests/package/lintian.sh [CHANGES]   (after scripts/package.sh -F; or the .changes of another build, a cross build's, which holds no source)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shopt -s nullglob
if [ $# -gt 0 ]; then
    changes=("$1")
    [ -f "$1" ] || fail "$1 is no file"
else
    changes=(dist/orbiduo_*.changes)
    [ ${#changes[@]} -eq 1 ] || fail "no single .changes in dist/; run scripts/package.sh -F"
    grep -q '^Architecture: .*source' "${changes[0]}" || fail "${changes[0]} holds no source package; run scripts/package.sh -F"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Info, pedantic and experimental tags are shown but do not fail, and so are
# the overridden ones with the reason debian/*.lintian-overrides give.
status=0
lintian --fail-on error,warning --display-info --pedantic --display-experimental --show-overrides --tag-display-limit 0 \
    "${changes[0]}" >"$log" 2>&1 || status=$?
# Its notice that it runs as root is no finding about the package.
grep -v "running with root privileges is not recommended" "$log" || true
if [ "$status" -ne 0 ]; then
    # A lintian older than the package's Standards-Version warns only that it
    # does not know that version yet (Debian 12's knows up to 4.6.2): the
    # package follows the policy of the release it is made for.
    ours=$(sed -n 's/^Standards-Version: *//p' debian/control)
    others=$(grep -E '^[EW]: ' "$log" | grep -vF "W: orbiduo source: newer-standards-version $ours (current is " || true)
    [ -z "$others" ] && grep -q '^W: .*newer-standards-version' "$log" || fail "lintian found errors or warnings (status $status)"
    echo "note: this lintian predates Standards-Version $ours; its only warning says so"
fi
source_too=""
grep -q '^Architecture: .*source' "${changes[0]}" && source_too=" and the source"
echo "ok: lintian finds no error and no other warning in $(grep -c '\.deb$' <(sed -n '/^Files:/,$p' "${changes[0]}")) packages$source_too of ${changes[0]}"
