#!/usr/bin/env bash
# Runs lintian on the built package and on its .changes: any error or warning fails, and every other tag is shown.
# Usage: tests/package/lintian.sh   (after scripts/package.sh)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh" package-check
cd "$ORBIDUO_ROOT"
shopt -s nullglob
changes=(dist/orbiduo_*.changes)
debs=(dist/orbiduo_*.deb)
[ ${#changes[@]} -eq 1 ] && [ ${#debs[@]} -eq 1 ] || { echo "FAIL: no single package in dist/; run scripts/package.sh" >&2; exit 1; }
# Info, pedantic and experimental tags are shown but do not fail.
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
lintian --fail-on error,warning --display-info --pedantic --display-experimental --tag-display-limit 0 \
    "${changes[0]}" "${debs[0]}" >"$log" 2>&1 || status=$?
# Its notice that it runs as root is no finding about the package.
grep -v "running with root privileges is not recommended" "$log" || true
[ "$status" -eq 0 ] || { echo "FAIL: lintian found errors or warnings (status $status)" >&2; exit 1; }
echo "ok: lintian finds no error and no warning in ${debs[0]} and ${changes[0]}"
