// The score a level's win leaves: every frame but the winning one counts down.
#include "solution.h"

#include "rules/play.h"

int level_score(int frames) { return LEVEL_SCORE - (frames - 1); }
