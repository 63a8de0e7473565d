#!/usr/bin/env bash
# Takes the README's screenshots anew from the real game replaying the winning input, into docs/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" test
orbiduo_build "$ORBIDUO_ROOT/build" -DORBIDUO_TESTS=ON
mkdir -p "$ORBIDUO_ROOT/docs"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$ORBIDUO_ROOT/build/tests/replay/readme_shots" "$ORBIDUO_ROOT/docs"
