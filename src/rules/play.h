// The play state and the rules of one play frame: input, moves, the finish, scoring and the countdown.
#pragma once

#include "SDL.h"

#include "rules/ball.h"
#include "shared/globals.h"

constexpr int LEVEL_SCORE = 5000;                          // each level's score at its start
constexpr int FRAME_BUDGET_MS = 1000 / FRAMES_PER_SECOND;  // a frame that ends sooner counts down
constexpr Uint32 WIN_PAUSE_MS = 200;                       // the pause after a won level

// The level being played and the two balls, created by the play set-up where
// the first level starts them.
struct play_state {
    int C_Level = 0;
    BALL myBall{0, 0};
    BALL myBall2{WIDTH - BALL_WIDTH, 0};
};

// Fills the level tables and sets both scores for a new game.
void set_up_play();
// Puts both balls on the current level's start points.
void place_balls(play_state& play);
// One event of a play frame: both balls see it, then the quit request or
// Escape ends play after this frame.
void play_input(play_state& play, const SDL_Event& event, bool& quit);
// The moves, the finish test and, when both balls overlap the finish, the
// level completion. True when a level was won in this frame: the caller then
// pauses before drawing.
bool play_step(play_state& play, bool& quit);
// False once the tenth level is won: there are no walls or finish left to
// draw.
bool level_in_play(const play_state& play);
// The end of a frame that took elapsed_ms: how long to sleep for the rest of
// the budget. A frame that ended within the budget costs the level a point.
int frame_rest(int elapsed_ms);
