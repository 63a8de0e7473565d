// BALL: one of the two steered balls, with its eleven-box collision outline.
#pragma once

#include <vector>

#include "SDL.h"

class BALL {
public:
    BALL(int X, int Y);
    // Rebuilds the outline from the current position.
    void shift_c_boxes();
    // Arrow presses add VELOCITY in their direction and releases take it back.
    // No record of held keys is kept, so a release whose press went elsewhere
    // (the title screen) leaves the ball drifting.
    void handle_input(SDL_Event e);
    // One frame's movement: the horizontal step, then the vertical one, each
    // taken back whole when it would leave the screen or overlap a wall in c
    // or the other ball's outline b.
    void move(std::vector<SDL_Rect> c, std::vector<SDL_Rect> b);
    void show();
    // Moves the ball without rebuilding its outline: that waits for the next
    // move.
    void replace(int X, int Y);
    std::vector<SDL_Rect>& call_c_boxes();

private:
    int x;
    int y;
    int xVel;
    int yVel;
    std::vector<SDL_Rect> c_boxes;
};
