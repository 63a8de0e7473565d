// One frame of play for the search, by the game's own BALL moves and collision tests.
#include "frame_step.h"

#include "rules/collision.h"
#include "rules/key_event.h"
#include "shared/globals.h"

BALL steered_ball(const frame_velocity& v)
{
    BALL b(0, 0);
    // Each pass sends one RIGHT event and moves vx one STEP toward the target, so a component that
    // is no multiple of STEP would loop forever. For -5 that is one release with no press before
    // it.
    for (int vx = 0; vx != v.xVel; vx += vx < v.xVel ? STEP : -STEP)
        b.handle_input(key_event(v.xVel > 0 ? SDL_KEYDOWN : SDL_KEYUP, SDLK_RIGHT));
    for (int vy = 0; vy != v.yVel; vy += vy < v.yVel ? STEP : -STEP)
        b.handle_input(key_event(v.yVel > 0 ? SDL_KEYDOWN : SDL_KEYUP, SDLK_DOWN));
    return b;
}

place where(BALL& b)
{
    const SDL_Rect& top = b.call_c_boxes()[0];
    return {top.x - 7, top.y};
}

// first[a] must carry VELOCITIES[a], since callers pick a ball by action index; second copies
// first, so first has to be declared ahead of it.
frame_balls::frame_balls()
    : first{steered_ball(VELOCITIES[0]), steered_ball(VELOCITIES[1]), steered_ball(VELOCITIES[2]),
            steered_ball(VELOCITIES[3]), steered_ball(VELOCITIES[4]), steered_ball(VELOCITIES[5]),
            steered_ball(VELOCITIES[6]), steered_ball(VELOCITIES[7]), steered_ball(VELOCITIES[8])},
      second(first),
      shape(0, 0)
{}

namespace {

// myBall2 moves against myBall's outline as just moved; then the finish test
// on both outlines.
successor second_and_finish(BALL& one, BALL& two, int level, place p2)
{
    two.replace(p2.x, p2.y);
    two.move(levels[level], one.call_c_boxes());
    const bool won =
        check_collision(one.call_c_boxes(), finish[level]) && check_collision(two.call_c_boxes(), finish[level]);
    return {where(one), where(two), won};
}

}  // namespace

// outline2 is passed apart from p2 because in a level's first frame it can be the outline left
// where the previous level was won.
successor play_frame(frame_balls& balls, int a, int level, place p1, place p2,
                     const std::vector<SDL_Rect>& outline2)
{
    BALL& one = balls.first[a];
    one.replace(p1.x, p1.y);
    one.move(levels[level], outline2);
    return second_and_finish(one, balls.second[a], level, p2);
}

successor held_first_frame(frame_balls& balls, int a, int held, int level, place p1, place p2)
{
    const std::vector<SDL_Rect> nothing;
    // With a = (5, 5) held back on x, held is (0, 5): myBall tries only the step down while
    // myBall2 still tries both axes.
    BALL& one = balls.first[held];
    one.replace(p1.x, p1.y);
    one.move(levels[level], nothing);
    return second_and_finish(one, balls.second[a], level, p2);
}
