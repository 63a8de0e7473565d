# Waiting for a state in the tests that run the built game as a program: no wait has a bound of its own, one watchdog per test ends it and says how long it had waited.
# Source it. TEST_TIME_LIMIT_S is the whole test's budget in seconds: the build
# sets it for every test it runs (scaled there with the other limits); run by
# hand, a test has ten minutes.

TEST_TIME_LIMIT_S=${TEST_TIME_LIMIT_S:-600}
TEST_STARTED_US=${EPOCHREALTIME/./}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Seconds since a time in microseconds ($1, the test's start by default), to a tenth.
seconds_since() {
  local us=$((${EPOCHREALTIME/./} - ${1:-$TEST_STARTED_US}))
  printf '%d.%d' $((us / 1000000)) $((us / 100000 % 10))
}

# Ends the test: its watchdog has fired while it waited for $1 since $2 (a
# time in microseconds).
watchdog_fired() {
  fail "watchdog: still waiting for $1 after $(seconds_since "$2") s; the test had run $(seconds_since) s of its ${TEST_TIME_LIMIT_S} s"
}

# Ends the test once its budget is spent, naming what it was waiting for
# ($1) since when ($2).
watchdog_check() {
  [ $((${EPOCHREALTIME/./} - TEST_STARTED_US)) -lt $((TEST_TIME_LIMIT_S * 1000000)) ] || watchdog_fired "$@"
}

# The whole seconds left of the test's budget, at least 1: the bound for a
# command that is given one (timeout's).
remaining_s() {
  local left=$((TEST_TIME_LIMIT_S - (${EPOCHREALTIME/./} - TEST_STARTED_US) / 1000000))
  echo $((left > 0 ? left : 1))
}

# wait_until WHAT COMMAND...: runs COMMAND until it succeeds, with a short
# pause between tries (WAIT_PAUSE_S). COMMAND itself fails the test (with
# fail) when the state can no longer come, for instance when the game has
# exited.
wait_until() {
  local what=$1 since=${EPOCHREALTIME/./}
  shift
  until "$@"; do
    watchdog_check "$what" "$since"
    sleep "${WAIT_PAUSE_S:-0.05}"
  done
}
