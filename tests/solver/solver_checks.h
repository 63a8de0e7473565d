// Checks the solver's tests share: a script line's key event, the velocities a script gives frame by frame, comparisons, and a solution played through the play rules.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SDL.h"

#include "rules/play.h"
#include "rules_fixtures.h"
#include "solver.h"

// The key event a script line stands for, built from the line's fields
// rather than by the script's own to_sdl_event.
inline SDL_Event event_of(const script_event& e) { return key(e.down ? SDL_KEYDOWN : SDL_KEYUP, e.key); }

// Each frame's velocity as the script's key events give it, +5 for a press
// and -5 for a release, checking that no key is pressed while held nor
// released while up.
inline std::vector<frame_velocity> velocities_of(const std::vector<script_event>& events, int frames)
{
    std::set<SDLKey> held;
    std::vector<frame_velocity> out;
    frame_velocity v = {0, 0};
    std::size_t next = 0;
    for (int f = 0; f < frames; ++f) {
        for (; next < events.size() && events[next].frame == f; ++next) {
            const script_event& e = events[next];
            if (e.down)
                EXPECT_TRUE(held.insert(e.key).second) << "frame " << f << ": pressed twice";
            else
                EXPECT_EQ(held.erase(e.key), 1u) << "frame " << f << ": released while up";
            const int sign = e.down ? 1 : -1;
            switch (e.key) {
            case SDLK_RIGHT: v.xVel += 5 * sign; break;
            case SDLK_LEFT: v.xVel -= 5 * sign; break;
            case SDLK_DOWN: v.yVel += 5 * sign; break;
            case SDLK_UP: v.yVel -= 5 * sign; break;
            default: ADD_FAILURE() << "not an arrow key: " << e.key;
            }
        }
        out.push_back(v);
    }
    EXPECT_EQ(next, events.size()) << "events after the last frame";
    return out;
}

inline std::vector<frame_velocity> all_velocities(const game_solution& game)
{
    std::vector<frame_velocity> all;
    for (const level_solution& level : game.levels)
        all.insert(all.end(), level.velocities.begin(), level.velocities.end());
    return all;
}

inline bool same_events(const std::vector<script_event>& a, const std::vector<script_event>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].frame != b[i].frame || a[i].down != b[i].down || a[i].key != b[i].key)
            return false;
    return true;
}

// Plays a level's solution through the play rules from the level's start
// points, myBall2's outline standing at `outline` in the first frame: the
// frame in which the level is won, 0 if it is not.
inline int play_out(int level, const level_solution& s, std::pair<int, int> outline)
{
    play_state play;
    play.C_Level = level;
    play.myBall2.replace(outline.first, outline.second);
    play.myBall2.shift_c_boxes();
    place_balls(play);
    int vx = 0, vy = 0, frames = 0;
    bool quit = false;
    for (const frame_velocity& v : s.velocities) {
        for (; vx < v.xVel; vx += 5)
            play_input(play, key(SDL_KEYDOWN, SDLK_RIGHT), quit);
        for (; vx > v.xVel; vx -= 5)
            play_input(play, key(SDL_KEYUP, SDLK_RIGHT), quit);
        for (; vy < v.yVel; vy += 5)
            play_input(play, key(SDL_KEYDOWN, SDLK_DOWN), quit);
        for (; vy > v.yVel; vy -= 5)
            play_input(play, key(SDL_KEYUP, SDLK_DOWN), quit);
        ++frames;
        if (play_step(play, quit))
            return frames;
    }
    return 0;
}
