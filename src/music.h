// Loading a piece of music, with a warning on stderr when it cannot be played.
#pragma once

#include "SDL_mixer.h"

// The music in filename, or null (after one warning line naming the file)
// when it cannot be loaded.
Mix_Music* load_music(const char* filename);
