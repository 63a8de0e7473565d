// The ball's outline: the rows of its 20x20 square as boxes, the same eleven the game collides with.
#pragma once

namespace gen {

struct outline_box {
    int dx, dy, w, h;
};

// Together a stepped disc of 316 pixels; the ball picture is opaque exactly
// there, so what the player sees is what collides.
constexpr outline_box BALL_OUTLINE[] = {
    {7, 0, 6, 1},   {5, 1, 10, 1},  {3, 2, 14, 1},  {2, 3, 16, 2},  {1, 5, 18, 2}, {0, 7, 20, 6},
    {1, 13, 18, 2}, {2, 15, 16, 2}, {3, 17, 14, 1}, {5, 18, 10, 1}, {7, 19, 6, 1},
};

constexpr int BALL_SIZE = 20;

inline bool in_ball_outline(int x, int y)
{
    for (const outline_box& b : BALL_OUTLINE)
        if (x >= b.dx && x < b.dx + b.w && y >= b.dy && y < b.dy + b.h)
            return true;
    return false;
}

}  // namespace gen
