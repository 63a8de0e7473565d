// The play state and the rules of one play frame: input, moves, the finish, scoring and the countdown.
#include "rules/play.h"

#include "rules/collision.h"
#include "rules/levels.h"

void set_up_play()
{
    init_startes(start_pos);
    init_levels(levels);
    init_finishes(finish);
    score = 0;
    prescore = LEVEL_SCORE;
}

void place_balls(play_state& play)
{
    const position& start = start_pos[play.C_Level];
    play.myBall.replace(start.x, start.y);
    play.myBall2.replace(start.x2, start.y2);
}

void play_input(play_state& play, const SDL_Event& event, bool& quit)
{
    play.myBall.handle_input(event);
    play.myBall2.handle_input(event);
    if (event.type == SDL_QUIT)
        quit = true;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
        quit = true;
}

bool play_step(play_state& play, bool& quit)
{
    // Each list is copied at its call: myBall meets myBall2 where myBall2's
    // last move left it, and myBall2 meets myBall where it has just moved.
    play.myBall.move(levels[play.C_Level], play.myBall2.call_c_boxes());
    play.myBall2.move(levels[play.C_Level], play.myBall.call_c_boxes());

    const SDL_Rect& area = finish[play.C_Level];
    if (!check_collision(play.myBall.call_c_boxes(), area) || !check_collision(play.myBall2.call_c_boxes(), area))
        return false;

    score += prescore;
    play.C_Level += 1;
    if (level_in_play(play))
        place_balls(play);
    else
        quit = true;  // the tenth level is won; the balls stay where they won it
    prescore = LEVEL_SCORE;
    return true;
}

bool level_in_play(const play_state& play) { return play.C_Level < LEVEL_COUNT; }

int frame_rest(int elapsed_ms)
{
    if (elapsed_ms >= FRAME_BUDGET_MS)
        return 0;
    prescore -= 1;
    return FRAME_BUDGET_MS - elapsed_ms;
}
