#!/usr/bin/env bash
# Fuzzes the game's loading of its data files with libFuzzer, under AddressSanitizer and UBSan, from a corpus the build makes: one kind for a while, or every kind side by side.
# Usage: scripts/fuzz.sh KIND SECONDS   one kind (bmp, jpeg, font, music), its corpus kept between runs
#        scripts/fuzz.sh --all SECONDS  every kind side by side, each for SECONDS
#        scripts/fuzz.sh --ci           every kind side by side, the same inputs every time (CI's short run)
#        scripts/fuzz.sh --list         the kinds
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" lists
KINDS=(bmp jpeg font music)
# CI's short run: so many inputs of each kind, about a minute of each on a
# quiet machine, from a fixed seed, so that it tries the same inputs every
# time and a finding is no matter of luck; on a machine so busy that they
# take five minutes, the first of them. Fonts are the slowest: each is
# checked in a child process, twice.
declare -A CI_RUNS=([bmp]=60000 [jpeg]=60000 [font]=3000 [music]=150000)
usage() { sed -n '3,6s/^# //p' "${BASH_SOURCE[0]}" >&2; exit 2; }

mode=$1
limit=()
case "${1:-}" in
  --list) printf '%s\n' "${KINDS[@]}"; exit 0 ;;
  --ci) [ $# -eq 1 ] || usage; kinds=("${KINDS[@]}") ;;
  --all) [ $# -eq 2 ] || usage; kinds=("${KINDS[@]}") ;;
  *) [ $# -eq 2 ] && [[ " ${KINDS[*]} " == *" $1 "* ]] || usage; kinds=("$1") ;;
esac
if [ "$mode" != --ci ]; then
  [[ "$2" =~ ^[0-9]+$ ]] || usage
  limit=(-max_total_time="$2")
fi

# Debian's clang and its libFuzzer, besides what the game and the seeds'
# makers are built with.
orbiduo_install_packages "${PLAY_PACKAGES[@]}" "${TEST_LIBRARY_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
dir=$ORBIDUO_ROOT/build-fuzz
CC=clang CXX=clang++ orbiduo_build "$dir" -DORBIDUO_SANITIZE=ON -DORBIDUO_FUZZ=ON -DORBIDUO_TESTS=OFF \
  -- fuzz_seeds "${kinds[@]/#/fuzz_}"

# Each run adds what it found new to its kind's corpus; the seeds the build
# made stay apart. An input that crashes, leaks or takes longer than any
# file within the game's bounds may is kept in findings/.
run() {
  local kind=$1 corpus=$dir/fuzz/corpus/$1 findings=$dir/fuzz/findings/$1
  shift
  mkdir -p "$corpus" "$findings"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16 \
    LSAN_OPTIONS=suppressions=$ORBIDUO_ROOT/tests/fuzz/lsan.supp:print_suppressions=0 \
    "$dir/tests/fuzz/fuzz_$kind" "${limit[@]}" -timeout=30 -rss_limit_mb=3072 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$@" "$corpus" "$dir/tests/fuzz/seeds/$kind"
}

# A long run of one kind goes on past what it finds, each input in a child
# process, so that one finding does not end it; the side-by-side runs stop
# at the first.
if [ ${#kinds[@]} -eq 1 ]; then
  run "${kinds[0]}" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
  status=0
  ls "$dir/fuzz/findings/${kinds[0]}" | grep -q . && status=1
  echo "fuzz: ${kinds[0]}: findings kept in $dir/fuzz/findings/${kinds[0]}: $(ls "$dir/fuzz/findings/${kinds[0]}" | wc -l)"
  exit "$status"
fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for kind in "${kinds[@]}"; do
  how=()
  [ "$mode" != --ci ] || how=(-seed=1 -runs="${CI_RUNS[$kind]}" -max_total_time=300)
  run "$kind" "${how[@]}" >"$logs/$kind.log" 2>&1 &
  pids+=($!)
done
failed=0
summary=()
for i in "${!kinds[@]}"; do
  kind=${kinds[$i]}
  if wait "${pids[$i]}"; then
    summary+=("$kind: no finding, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$kind.log" | grep -o '[0-9]*$') runs")
  else
    echo "===== fuzz $kind: FAILED; the end of its output:"
    tail -n 60 "$logs/$kind.log"
    summary+=("$kind: FAILED, see $dir/fuzz/findings/$kind")
    failed=1
  fi
done
printf 'fuzz: %s\n' "${summary[@]}"
exit "$failed"
