#!/usr/bin/env bash
# Times two builds of orbiduo-solve under one CPU mask in alternating turns, and counts the threads of each that are running or ready to run at once.
#
# Usage: bench/solve_turns.sh <solver A> <solver B> [turns] [cpu list]
#   turns      runs of each (5 by default)
#   cpu list   taskset's list of processors (0,1 by default)
# Each turn runs A and B once, in swapped order every other turn, so both see
# the same load; the ratio B/A is taken turn by turn. While a run goes on,
# its threads' states in /proc are read every 20 ms: "threads" is the most it
# had, "at once" the most in state R (running or waiting for a processor)
# in one reading. Also prints the load average beside each run, and ends with
# the run's row of the table in tools/solver/README.md. Nothing here passes or
# fails on a time.
set -euo pipefail

A=$(realpath "${1:?usage: solve_turns.sh <solver A> <solver B> [turns] [cpu list]}")
B=$(realpath "${2:?usage: solve_turns.sh <solver A> <solver B> [turns] [cpu list]}")
TURNS=${3:-5}
CPUS=${4:-0,1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Runs one solver under the mask; prints "<seconds> <threads> <at once> <load>".
run_one() { # <solver>
  local start=${EPOCHREALTIME/./} pid most=0 running=0 n r state
  taskset -c "$CPUS" "$1" --script "$WORK/script" --table "$WORK/table" >"$WORK/out" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    n=0
    r=0
    for state in /proc/"$pid"/task/*/stat; do
      # The state is the field after the command's closing parenthesis.
      { read -r line <"$state"; } 2>/dev/null || continue  # a thread that just ended
      line=${line##*) }
      n=$((n + 1))
      [ "${line%% *}" != R ] || r=$((r + 1))
    done
    [ "$n" -le "$most" ] || most=$n
    [ "$r" -le "$running" ] || running=$r
    sleep 0.02
  done
  wait "$pid"
  local us=$((${EPOCHREALTIME/./} - start))
  printf '%d.%02d %d %d %s\n' $((us / 1000000)) $((us / 10000 % 100)) "$most" "$running" \
    "$(cut -d' ' -f1 /proc/loadavg)"
}

echo "A: $A"
echo "B: $B"
echo "processors: $CPUS; turns: $TURNS"
printf '%-5s %-8s %8s %8s %8s %6s\n' turn solver seconds threads "at once" load
ratios=()
declare -A seconds_of=() threads_of=() at_once_of=()
loads=()
for ((turn = 1; turn <= TURNS; ++turn)); do
  if ((turn % 2)); then order=(A B); else order=(B A); fi
  declare -A took=()
  for who in "${order[@]}"; do
    solver=$A
    [ "$who" = A ] || solver=$B
    read -r seconds threads at_once load < <(run_one "$solver")
    took[$who]=$seconds
    seconds_of[$who]+="$seconds "
    threads_of[$who]+="$threads "
    at_once_of[$who]+="$at_once "
    loads+=("$load")
    printf '%-5s %-8s %8s %8s %8s %6s\n' "$turn" "$who" "$seconds" "$threads" "$at_once" "$load"
  done
  ratios+=("$(awk -v a="${took[A]}" -v b="${took[B]}" 'BEGIN { printf "%.3f", b / a }')")
done
printf 'B/A turn by turn: %s\n' "${ratios[*]}"
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')
echo "median B/A: $median"

# "low-high" of a list of numbers, or the one number when they are all alike.
span() { tr ' ' '\n' | awk 'NF { if (n++ == 0 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
  END { if (lo == hi) print lo; else print lo "-" hi }'; }
echo
echo "| CPU mask | load | turns | threads, A / B | at once, A / B | seconds, A | seconds, B | B/A, median |"
echo "|---|---|---|---|---|---|---|---|"
printf '| %s | %s | %d | %s / %s | %s / %s | %s | %s | %s |\n' "$CPUS" "$(echo "${loads[*]}" | span)" "$TURNS" \
  "$(echo "${threads_of[A]}" | span)" "$(echo "${threads_of[B]}" | span)" \
  "$(echo "${at_once_of[A]}" | span)" "$(echo "${at_once_of[B]}" | span)" \
  "$(echo "${seconds_of[A]}" | span)" "$(echo "${seconds_of[B]}" | span)" "$median"
