// The grid the balls stand on and the nine velocities: which velocity is which, and what holding one back leaves.
#include "grid.h"

#include <algorithm>

int index_of(const frame_velocity& v)
{
    int a = 0;
    while (a + 1 < ACTIONS && (VELOCITIES[a].xVel != v.xVel || VELOCITIES[a].yVel != v.yVel))
        ++a;
    return a;
}

std::vector<int> partial_velocities(int a)
{
    std::vector<int> parts;
    for (int keep_x = 1; keep_x >= 0; --keep_x)
        for (int keep_y = 1; keep_y >= 0; --keep_y) {
            const frame_velocity v = {keep_x ? VELOCITIES[a].xVel : 0, keep_y ? VELOCITIES[a].yVel : 0};
            int b = 0;
            while (VELOCITIES[b].xVel != v.xVel || VELOCITIES[b].yVel != v.yVel)
                ++b;
            if (std::find(parts.begin(), parts.end(), b) == parts.end())
                parts.push_back(b);
        }
    return parts;
}

bool on_grid(int x, int y)
{
    return x >= 0 && y >= 0 && x <= WIDTH - BALL_WIDTH && y <= HEIGHT - BALL_HEIGHT && x % STEP == 0 &&
           y % STEP == 0;
}
