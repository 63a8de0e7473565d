#!/usr/bin/env bash
# Builds the package twice from the same files and checks that the .deb comes out byte for byte the same; the second build stays in dist/.
# Usage: tests/package/reproducible.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
first=$(mktemp -d)
trap 'rm -rf "$first"' EXIT
bash "$root/scripts/package.sh"
shopt -s nullglob
debs=("$root"/dist/orbiduo_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: not one package in dist/" >&2; exit 1; }
cp "${debs[0]}" "$first/"
# The second build differs in what a builder's machine may: its build folder
# (always a new one), time zone, locale and umask.
(umask 0002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 bash "$root/scripts/package.sh")
cmp "$first/$(basename "${debs[0]}")" "${debs[0]}" || { echo "FAIL: a second build of the same files gave another $(basename "${debs[0]}")" >&2; exit 1; }
echo "ok: two builds gave the same $(basename "${debs[0]}"), sha256 $(sha256sum <"${debs[0]}" | cut -d' ' -f1)"
