// What the solver finds: a level's fewest-frames win with its velocities frame by frame, the whole game's, and the score a win leaves.
#pragma once

#include <cstdint>
#include <vector>

// Both balls' velocity in one frame; each component is -5, 0 or 5.
struct frame_velocity {
    int xVel;
    int yVel;
};

struct level_solution {
    int level = 0;
    bool won = false;
    // The frame of the level in which it is won, counted from 1; 0 when the
    // level cannot be won.
    int frames = 0;
    std::vector<frame_velocity> velocities;  // one per frame, the winning frame last
    // The velocity myBall's first step takes: velocities[0] unless the
    // outline left over from the level before holds it back on an axis.
    frame_velocity first_held = {0, 0};
    // Where the balls stand after the winning frame's moves: myBall2's outline
    // stays there into the next level's first frame.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint64_t expanded = 0;  // positions whose successors were tried
    double seconds = 0;          // how long the search took
    // Set by solve_game: where myBall2 won the level before can change
    // myBall's first move here.
    bool outline_may_matter = false;
    // Set by solve_game: searched a second time, with the outline myBall2
    // really left, because the first search's first frame needed another.
    bool searched_again = false;
};

struct game_solution {
    std::vector<level_solution> levels;  // ten, in play order
    bool all_won = false;
    int total_frames = 0;
    // 50000 less the frames that count down: every frame but the winning one.
    int best_score = 0;
    // Every level was won in the fewest frames that any outline left over
    // from the level before allows, so no other way of winning the earlier
    // levels gives a higher total.
    bool proven_best = false;
};

// Level score left when a level is won in its frames-th frame.
int level_score(int frames);
