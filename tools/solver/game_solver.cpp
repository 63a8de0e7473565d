// The whole game solved: which levels an outline left over can change, the searches side by side on one team, then each level checked in play order.
#include "game_solver.h"

#include "frame_step.h"
#include "grid.h"
#include "level_search.h"
#include "rules/ball.h"
#include "rules/collision.h"
#include "rules/levels.h"
#include "rules/play.h"
#include "shared/globals.h"
#include "team.h"

namespace {

// Whether myBall2's outline, wherever it stood when the level before was won
// (overlapping that level's finish), can change myBall's first move in this
// level.
bool outline_can_matter(int level)
{
    const position& start = start_pos[level];
    const std::vector<SDL_Rect> nothing;
    frame_balls balls;
    BALL probe(0, 0);
    for (int p = 0; p < PLACES; ++p) {
        const place at = place_of(p);
        probe.replace(at.x, at.y);
        probe.shift_c_boxes();
        if (!check_collision(probe.call_c_boxes(), finish[level - 1]))
            continue;
        const std::vector<SDL_Rect> outline = probe.call_c_boxes();
        for (int a = 0; a < ACTIONS; ++a) {
            BALL& one = balls.first[a];
            one.replace(start.x, start.y);
            one.move(levels[level], outline);
            const place held = where(one);
            one.replace(start.x, start.y);
            one.move(levels[level], nothing);
            const place free = where(one);
            if (held.x != free.x || held.y != free.y)
                return true;
        }
    }
    return false;
}

}  // namespace

std::vector<SDL_Rect> outline_at(int x, int y)
{
    BALL b(x, y);
    return b.call_c_boxes();
}

game_solution solve_game(int threads)
{
    init_startes(start_pos);
    init_levels(levels);
    init_finishes(finish);

    // An outline left over from the level before can only hold myBall back
    // in the first frame. Where no place myBall2 can win the level before
    // from makes a difference there, a search without it is exact whatever
    // happened before; elsewhere each level is first solved with every way
    // of holding myBall back allowed in the first frame, which gives a bound
    // that no way of winning the earlier levels can beat. Level 0 meets
    // myBall2's outline where the play set-up built it. All levels at once.
    const int workers = thread_count(threads);
    play_state fresh;
    const std::vector<SDL_Rect> built = fresh.myBall2.call_c_boxes();
    std::vector<level_solution> first_pass(LEVEL_COUNT);
    std::vector<bool> exact(LEVEL_COUNT);
    for (int level = 0; level < LEVEL_COUNT; ++level)
        exact[level] = level == 0 || !outline_can_matter(level);
    // One team for all of them, as many as the processors: each search is a
    // task, and the moves of its batches go to whichever members are free.
    team crew(workers);
    const std::vector<SDL_Rect> nothing;
    crew.tasks(LEVEL_COUNT, [&](int member, std::size_t task) {
        const int level = static_cast<int>(task);
        first_pass[level] = search_level(level,
                                         !exact[level] ? nullptr
                                         : level == 0  ? &built
                                                       : &nothing,
                                         crew, member);
    });

    // Then in play order: a bound's solution stands when its first frame
    // comes out the same against the outline myBall2 really leaves there;
    // otherwise the level is searched again with that outline.
    game_solution game;
    game.all_won = true;
    game.proven_best = true;
    std::vector<SDL_Rect> stale = built;
    frame_balls balls;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        level_solution s = std::move(first_pass[level]);
        if (s.won && !exact[level]) {
            const position& start = start_pos[level];
            const place p1 = {start.x, start.y}, p2 = {start.x2, start.y2};
            const int a = index_of(s.velocities.front()), held = index_of(s.first_held);
            const successor assumed = held_first_frame(balls, a, held, level, p1, p2);
            const successor played = play_frame(balls, a, level, p1, p2, stale);
            if (played.p1.x != assumed.p1.x || played.p1.y != assumed.p1.y || played.p2.x != assumed.p2.x ||
                played.p2.y != assumed.p2.y) {
                const int fewest = s.frames;
                s = search_level(level, &stale, crew, 0);
                s.searched_again = true;
                if (!s.won || s.frames > fewest)
                    game.proven_best = false;
            }
        }
        s.outline_may_matter = !exact[level];
        game.all_won = game.all_won && s.won;
        if (s.won) {
            game.total_frames += s.frames;
            game.best_score += level_score(s.frames);
            stale = outline_at(s.x2, s.y2);
        }
        game.levels.push_back(std::move(s));
        if (!game.all_won)
            break;
    }
    game.proven_best = game.proven_best && game.all_won;
    return game;
}
