#!/usr/bin/env bash
# Sets everything up, builds the game and starts it from its own folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" play
# The game and its data files; the benchmark, the solver and the icons are not
# needed to play.
orbiduo_build "$ORBIDUO_ROOT/build" -DORBIDUO_TESTS=OFF -- orbiduo
cd "$ORBIDUO_ROOT/build/game"
exec ./orbiduo
