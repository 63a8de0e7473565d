// One frame of play for the search: real BALLs that carry each velocity, moved from any two places, and where they end up.
#pragma once

#include <array>
#include <cstdlib>
#include <vector>

#include "SDL.h"
#include "grid.h"
#include "rules/ball.h"

// A real BALL given velocity v by arrow events through its own handle_input;
// the search then only moves it with replace and move.
BALL steered_ball(const frame_velocity& v);

// A ball's top-left corner, read back from its outline: box 0 lies at
// (x + 7, y) whenever a move has just run.
place where(BALL& b);

// One worker's balls: for each velocity a myBall and a myBall2 that already
// carry it, and one more ball that only lends its outline.
struct frame_balls {
    std::array<BALL, ACTIONS> first, second;
    BALL shape;
    frame_balls();
};

// Where one frame with velocity `a` leads from a position.
struct successor {
    place p1, p2;
    bool won;
};

// Whether balls at p1 and p2 are too far apart for either to meet the
// other's outline in one frame: outlines stay within their squares, and each
// ball steps at most STEP along each axis. Then each moves as it would alone.
inline bool apart(place p1, place p2)
{
    return std::abs(p1.x - p2.x) >= BALL_WIDTH + 2 * STEP || std::abs(p1.y - p2.y) >= BALL_HEIGHT + 2 * STEP;
}

// One frame of play from myBall at p1 and myBall2 at p2 with velocity a:
// myBall moves against the outline outline2, then myBall2 against myBall's
// outline as just moved; then the finish test on both outlines.
successor play_frame(frame_balls& balls, int a, int level, place p1, place p2,
                     const std::vector<SDL_Rect>& outline2);

// A first frame with velocity a in which an outline somewhere holds myBall
// back so that it steps with velocity `held` instead: what any outline left
// over from the level before can do to it.
successor held_first_frame(frame_balls& balls, int a, int held, int level, place p1, place p2);
