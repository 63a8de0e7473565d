// The built-in level catalogue: ten levels of walls, finish areas and start points.
#include "rules/levels.h"

#include <cstddef>

namespace {

struct wall {
    Sint16 x, y;
    Uint16 w, h;
};

const position START_POINTS[LEVEL_COUNT] = {
    {0, 0, 620, 0},   {0, 460, 620, 460}, {0, 460, 620, 0}, {0, 0, 620, 460}, {0, 80, 20, 80},
    {0, 460, 0, 440}, {0, 0, 620, 460},   {0, 0, 620, 0},   {0, 0, 0, 20},    {620, 460, 300, 0},
};

const wall FINISH_AREAS[LEVEL_COUNT] = {
    {600, 460, 40, 20}, {20, 0, 20, 40},    {300, 180, 40, 20}, {300, 50, 40, 20},  {0, 20, 20, 40},
    {600, 0, 40, 20},   {300, 250, 40, 20}, {400, 300, 40, 20}, {600, 460, 40, 20}, {0, 0, 20, 40},
};

// Two blocks on the left, a bar to the right edge and a column from the top.
const wall LEVEL_0[] = {
    {50, 50, 50, 380},
    {100, 100, 100, 280},
    {200, 220, 440, 10},
    {350, 0, 25, 200},
};

// Level 0's bar and column, with a block and a ledge in the top-left corner.
const wall LEVEL_1[] = {
    {0, 0, 20, 40},
    {0, 40, 100, 25},
    {200, 220, 440, 10},
    {350, 0, 25, 200},
};

// Bars that fold the field into one winding corridor.
const wall LEVEL_2[] = {
    {20, 20, 620, 40},  {0, 80, 620, 40},  {20, 140, 620, 40}, {0, 200, 620, 40},
    {20, 260, 620, 40}, {0, 320, 620, 40}, {20, 380, 620, 40}, {0, 440, 620, 20},
};

// One block under the finish.
const wall LEVEL_3[] = {
    {300, 350, 40, 40},
};

// A corridor along the top and a zigzag column down the left.
const wall LEVEL_4[] = {
    {0, 0, 640, 20},   {0, 60, 620, 20},  {40, 80, 580, 380}, {20, 100, 20, 20}, {0, 140, 20, 20},
    {20, 180, 20, 20}, {0, 220, 20, 20},  {20, 260, 20, 20},  {0, 300, 20, 20},  {20, 340, 20, 20},
    {0, 380, 20, 20},  {20, 420, 20, 20}, {0, 460, 20, 20},
};

// Two columns along the right edge under the finish.
const wall LEVEL_5[] = {
    {620, 20, 20, 460},
    {600, 20, 20, 440},
};

// A cup around the finish with a narrow opening at the top.
const wall LEVEL_6[] = {
    {280, 230, 30, 20}, {280, 250, 20, 60}, {300, 280, 40, 40}, {330, 230, 30, 20}, {340, 250, 20, 60},
};

// A box around the finish, reached down a channel and along the bottom.
const wall LEVEL_7[] = {
    {380, 280, 80, 20},  {440, 300, 20, 180}, {380, 300, 20, 40}, {400, 320, 20, 100},
    {150, 460, 310, 20}, {190, 420, 230, 20}, {150, 80, 20, 390}, {190, 80, 20, 350},
};

// One small block near the middle.
const wall LEVEL_8[] = {
    {315, 205, 15, 15},
};

// A maze on the 20-pixel grid.
const wall LEVEL_9[] = {
    {20, 0, 20, 40},     {20, 40, 60, 20},    {100, 0, 20, 60},    {140, 20, 140, 20},  {280, 0, 20, 40},
    {200, 40, 20, 100},  {240, 60, 60, 20},   {280, 80, 20, 60},   {240, 100, 40, 20},  {100, 140, 200, 20},
    {60, 80, 120, 40},   {320, 0, 20, 40},    {360, 20, 60, 20},   {420, 0, 20, 60},    {440, 0, 200, 20},
    {320, 60, 60, 20},   {320, 80, 20, 100},  {340, 160, 80, 20},  {360, 100, 60, 40},  {420, 80, 140, 20},
    {520, 40, 40, 40},   {580, 40, 20, 80},   {440, 120, 160, 20}, {440, 140, 20, 340}, {460, 160, 140, 20},
    {480, 200, 20, 100}, {500, 200, 140, 20}, {500, 240, 80, 20},  {480, 320, 20, 60},  {520, 280, 60, 100},
    {600, 260, 40, 120}, {460, 400, 60, 20},  {520, 380, 20, 40},  {560, 400, 60, 60},  {460, 460, 160, 20},
    {20, 60, 20, 60},    {20, 140, 20, 80},   {60, 120, 20, 100},  {100, 160, 20, 200}, {140, 180, 100, 160},
    {260, 160, 20, 140}, {280, 200, 140, 60}, {0, 220, 80, 20},    {20, 240, 20, 100},  {60, 240, 20, 200},
    {20, 360, 40, 20},   {0, 400, 40, 20},    {0, 460, 340, 20},   {100, 360, 20, 80},  {120, 360, 160, 40},
    {120, 420, 200, 20}, {300, 360, 20, 60},  {240, 320, 100, 20}, {280, 280, 140, 20}, {340, 320, 20, 120},
    {400, 320, 20, 120}, {340, 440, 80, 20},
};

struct wall_list {
    const wall* walls;
    std::size_t count;
};

template <std::size_t N>
constexpr wall_list list_of(const wall (&walls)[N])
{
    return {walls, N};
}

const wall_list WALLS[LEVEL_COUNT] = {
    list_of(LEVEL_0), list_of(LEVEL_1), list_of(LEVEL_2), list_of(LEVEL_3), list_of(LEVEL_4),
    list_of(LEVEL_5), list_of(LEVEL_6), list_of(LEVEL_7), list_of(LEVEL_8), list_of(LEVEL_9),
};

SDL_Rect rect_of(const wall& w)
{
    SDL_Rect r;
    r.x = w.x;
    r.y = w.y;
    r.w = w.w;
    r.h = w.h;
    return r;
}

}  // namespace

void init_startes(position* start_pos)
{
    for (int i = 0; i < LEVEL_COUNT; ++i)
        start_pos[i] = START_POINTS[i];
}

void init_finishes(SDL_Rect* finish)
{
    for (int i = 0; i < LEVEL_COUNT; ++i)
        finish[i] = rect_of(FINISH_AREAS[i]);
}

void init_levels(std::vector<SDL_Rect>* levels)
{
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        // Sized first, then every entry assigned by index, so a second run
        // rewrites the same walls instead of appending.
        levels[i].resize(WALLS[i].count);
        for (std::size_t k = 0; k < WALLS[i].count; ++k)
            levels[i][k] = rect_of(WALLS[i].walls[k]);
    }
}
