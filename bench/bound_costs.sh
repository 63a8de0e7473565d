#!/usr/bin/env bash
# Times the game's loading of the costliest files within its bounds and of hostile ones just past them, through the fuzzing harnesses (the game's own loaders; scripts/fuzz.sh builds them).
# Usage: bench/bound_costs.sh [FUZZ BUILD FOLDER]   (build-fuzz by default)
# Each line: the file, how long the game took over it (libFuzzer's own
# clock; run it on a quiet machine), and what it made of it. The harnesses
# run the game's code under AddressSanitizer, the libraries as they are.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Absolute: the harnesses work in a folder of their own.
build=$(cd "${1:-$root/build-fuzz}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files, made by Python's standard library alone.
/usr/bin/python3 - "$work" <<'PY'
import struct, sys
out = sys.argv[1]

def bmp_rle8(name, width, height, row_codes):
    codes = b"".join(row_codes(r) for r in range(height)) + b"\0\1"
    palette = b"".join(struct.pack("<I", i * 0x010101) for i in range(256))
    head = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + 1024 + len(codes), 0, 0, 54 + 1024, 40, width, height,
                       1, 8, 1, len(codes), 0, 0, 0, 0)
    open(f"{out}/{name}", "wb").write(head + palette + codes)

# Files as large as the hostile ones below, refused by their first bytes:
# what writing the harness's copy of each and reading its header costs.
open(f"{out}/zeros_240_MB.bmp", "wb").write(b"BM" + bytes(240 << 20))
open(f"{out}/zeros_64_MB.jpg", "wb").write(b"\xff\xd8\xff\xd9" + bytes(64 << 20))

def row(width, slack):
    runs = [255] * (width // 255) + ([width % 255] if width % 255 else []) + ([slack] if slack else [])
    return lambda r: b"".join(bytes([n, 0x80]) for n in runs) + b"\0\0"

# The largest run-length coded picture within the memory bound, drawing all
# the codes may: its pixels and a run of 255 a row; and a hostile 16x16
# picture of 240 MB of runs of 255, refused as soon as they pass its bound.
bmp_rle8("rle_most.bmp", 16383, 14000, row(16383, 255))
bmp_rle8("rle_runs.bmp", 16, 16, lambda r: b"\xff\x80" * (r == 0 and 240 * 1024 * 512 or 0))

def jpeg(width, height, rest):
    frame = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    return b"\xff\xd8" + frame + rest

# A scan that runs on to the byte bound, and 64 MB of empty scan
# headers, at 64x64 and at 65535x65535.
open(f"{out}/runs_on.jpg", "wb").write(jpeg(1, 1, b"\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00" + bytes(64 << 20)))
headers = b"\xff\xda\x00\x02" * (16 << 20)
open(f"{out}/scan_headers.jpg", "wb").write(jpeg(64, 64, headers))
open(f"{out}/scan_headers_huge.jpg", "wb").write(jpeg(65535, 65535, headers))
PY

run() {
  local kind=$1 file=$2 report
  report=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$build/tests/fuzz/fuzz_$kind" -rss_limit_mb=4096 "$file" 2>&1)
  local said ms
  said=$(grep -o 'cannot load [^,]*, going on without it: .*' <<<"$report" | head -n 1 | sed 's/.*going on without it: //' || true)
  ms=$(grep -o 'in [0-9]* ms' <<<"$report" | tail -n 1 || true)
  printf '%-22s %8s  %s\n' "$(basename "$file")" "${ms#in }" "${said:-loads}"
}
run bmp "$work/rle_most.bmp"
run bmp "$work/zeros_240_MB.bmp"
run bmp "$work/rle_runs.bmp"
run jpeg "$work/zeros_64_MB.jpg"
run jpeg "$work/runs_on.jpg"
run jpeg "$work/scan_headers.jpg"
run jpeg "$work/scan_headers_huge.jpg"
# The game's own fonts, each opened as both fonts at their sizes, with their
# checks, and a line drawn with each.
run font "$build/game/b.ttf"
run font "$build/game/CRACKMAN.ttf"
