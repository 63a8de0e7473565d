// BALL: one of the two steered balls, with its eleven-box collision outline.
#include "rules/ball.h"

#include <cstddef>

#include "rules/ball_outline.h"
#include "rules/collision.h"
#include "shared/draw.h"
#include "shared/globals.h"

BALL::BALL(int X, int Y) : x(X), y(Y), xVel(0), yVel(0)
{
    c_boxes.resize(BALL_OUTLINE_BOXES);
    shift_c_boxes();
}

void BALL::shift_c_boxes()
{
    for (std::size_t i = 0; i < BALL_OUTLINE_BOXES; ++i) {
        c_boxes[i].x = static_cast<Sint16>(x + BALL_OUTLINE[i].dx);
        c_boxes[i].y = static_cast<Sint16>(y + BALL_OUTLINE[i].dy);
        c_boxes[i].w = static_cast<Uint16>(BALL_OUTLINE[i].w);
        c_boxes[i].h = static_cast<Uint16>(BALL_OUTLINE[i].h);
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
