#!/usr/bin/env bash
# The browser tests on Debian 13: builds the web game and the desktop game in this tree, then plays the web game in headless Chromium and compares it with the desktop game; how long each stage took.
#
# Usage: tests/web/run.sh [TEST FILE...]   (all of tests/web/*.test.mjs by default)
#   CHROMIUM=PATH   the Chromium to drive (`chromium` on the PATH by default)
# Installs what it needs (with sudo when not root). The web build lands in
# build-web/ and dist/web/ as scripts/web.sh makes it, the desktop build in
# build-web/desktop/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh" lists
orbiduo_web_release "bash tests/web/run.sh" || exit 2
orbiduo_install_packages "${PLAY_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"

now() { echo "${EPOCHREALTIME/./}"; }
took() { printf '%.1f s' "$((($(now) - $1) / 100000))e-1"; }

t=$(now)
bash "$ORBIDUO_ROOT/scripts/web.sh" --tests
echo "web tests: the web build: $(took "$t")"

# The desktop game of the same tree, with the replaying program the tests
# compare the web game with.
t=$(now)
desktop=$ORBIDUO_ROOT/build-web/desktop
orbiduo_build "$desktop" -DORBIDUO_TESTS=ON -- orbiduo orbiduo_desktop_replay >"$desktop.log" 2>&1 ||
  { echo "web tests: building the desktop game failed; the end of $desktop.log:" >&2; tail -n 40 "$desktop.log" >&2; exit 1; }
echo "web tests: the desktop build: $(took "$t")"

t=$(now)
[ $# -gt 0 ] || set -- "$ORBIDUO_ROOT"/tests/web/*.test.mjs
status=0
ORBIDUO_WEB_DIST=$ORBIDUO_ROOT/dist/web ORBIDUO_WEB_REPLAY=$ORBIDUO_ROOT/build-web/game/web-tests \
  ORBIDUO_DESKTOP_BUILD=$desktop node --test --test-reporter=spec "$@" || status=$?
echo "web tests: the tests in Chromium: $(took "$t")"
exit "$status"
