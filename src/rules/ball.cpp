// BALL: one of the two steered balls, with its eleven-box collision outline.
#include "rules/ball.h"

#include <cstddef>

#include "rules/collision.h"
#include "shared/draw.h"
#include "shared/globals.h"

namespace {

// The outline: rows of the 20x20 square as boxes centred on its middle,
// together a stepped disc of 316 pixels.
struct outline_box {
    int dx, dy, w, h;
};

constexpr outline_box OUTLINE[] = {
    {7, 0, 6, 1},   {5, 1, 10, 1},  {3, 2, 14, 1},  {2, 3, 16, 2},  {1, 5, 18, 2}, {0, 7, 20, 6},
    {1, 13, 18, 2}, {2, 15, 16, 2}, {3, 17, 14, 1}, {5, 18, 10, 1}, {7, 19, 6, 1},
};
constexpr std::size_t OUTLINE_BOXES = sizeof OUTLINE / sizeof OUTLINE[0];

}  // namespace

BALL::BALL(int X, int Y) : x(X), y(Y), xVel(0), yVel(0)
{
    c_boxes.resize(OUTLINE_BOXES);
    shift_c_boxes();
}

void BALL::shift_c_boxes()
{
    for (std::size_t i = 0; i < OUTLINE_BOXES; ++i) {
        c_boxes[i].x = static_cast<Sint16>(x + OUTLINE[i].dx);
        c_boxes[i].y = static_cast<Sint16>(y + OUTLINE[i].dy);
        c_boxes[i].w = static_cast<Uint16>(OUTLINE[i].w);
        c_boxes[i].h = static_cast<Uint16>(OUTLINE[i].h);
    }
}

void BALL::handle_input(SDL_Event e)
{
    int sign;
    if (e.type == SDL_KEYDOWN)
        sign = 1;
    else if (e.type == SDL_KEYUP)
        sign = -1;
    else
        return;

    switch (e.key.keysym.sym) {
    case SDLK_UP: yVel -= sign * VELOCITY; break;
    case SDLK_DOWN: yVel += sign * VELOCITY; break;
    case SDLK_LEFT: xVel -= sign * VELOCITY; break;
    case SDLK_RIGHT: xVel += sign * VELOCITY; break;
    default: break;
    }
}

void BALL::move(std::vector<SDL_Rect> c, std::vector<SDL_Rect> b)
{
    // The bounds are tested on the square, walls and the other ball on the
    // outline; a refused step is taken back whole and retried next frame.
    x += xVel;
    shift_c_boxes();
    if (x < 0 || x > WIDTH - BALL_WIDTH || check_collision(c_boxes, c) || check_collision(c_boxes, b)) {
        x -= xVel;
        shift_c_boxes();
    }

    y += yVel;
    shift_c_boxes();
    if (y < 0 || y > HEIGHT - BALL_HEIGHT || check_collision(c_boxes, c) || check_collision(c_boxes, b)) {
        y -= yVel;
        shift_c_boxes();
    }
}

void BALL::show() { apply_surface(x, y, ball, screen, nullptr); }

void BALL::replace(int X, int Y)
{
    x = X;
    y = Y;
}

std::vector<SDL_Rect>& BALL::call_c_boxes() { return c_boxes; }
