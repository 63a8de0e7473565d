// The definitions of the globals every screen shares; globals.h says who writes each.
#include "shared/globals.h"

SDL_Surface* screen = nullptr;
SDL_Surface* ball = nullptr;
SDL_Surface* wall_text = nullptr;
SDL_Surface* bg = nullptr;
SDL_Surface* message = nullptr;
composed_still still;

// Built before fps and destroyed after it, index 9 first.
std::vector<SDL_Rect> levels[LEVEL_COUNT];
SDL_Rect finish[LEVEL_COUNT];
position start_pos[LEVEL_COUNT];

TIMER fps;

int score = 0;
int prescore = 0;
