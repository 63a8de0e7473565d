// The ball's collision outline: the eleven boxes of its 20x20 square, which its picture fills exactly.
#pragma once

#include <cstddef>

struct outline_box {
    int dx, dy, w, h;
};

// Rows of the square as boxes centred on its middle, together a stepped disc;
// the data generator paints the ball opaque exactly there, so what the player
// sees is what collides.
// clang-format off
constexpr outline_box BALL_OUTLINE[] = {
    {7, 0, 6, 1},   {5, 1, 10, 1},  {3, 2, 14, 1},  {2, 3, 16, 2},  {1, 5, 18, 2}, {0, 7, 20, 6},
    {1, 13, 18, 2}, {2, 15, 16, 2}, {3, 17, 14, 1}, {5, 18, 10, 1}, {7, 19, 6, 1},
};
// clang-format on
constexpr std::size_t BALL_OUTLINE_BOXES = sizeof BALL_OUTLINE / sizeof BALL_OUTLINE[0];

// Whether the pixel (x, y) of the ball's square lies in its outline.
constexpr bool in_ball_outline(int x, int y)
{
    for (const outline_box& b : BALL_OUTLINE)
        if (x >= b.dx && x < b.dx + b.w && y >= b.dy && y < b.dy + b.h)
            return true;
    return false;
}
