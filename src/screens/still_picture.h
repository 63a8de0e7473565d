// The still part of a play frame: the background, the level's walls and its finish area, drawn piece by piece or copied whole from one picture composed once a level.
#pragma once

#include "SDL.h"

// Draws the still part of the level onto dest: the background whole, each
// wall through the wall texture, then the finish area. Level LEVEL_COUNT,
// once the tenth level is won, has neither walls nor finish.
void draw_still_part(SDL_Surface* dest, int level);

// Copies the level's still part onto the screen in one plain copy of a
// picture composed with draw_still_part, composing it first when the level,
// an image or the screen's format has changed. False, having drawn nothing,
// where a copy would not show what drawing piece by piece shows: the caller
// then draws the still part itself.
bool copy_still_picture(int level);

// Frees the composed picture; the next copy composes it anew. Called at
// shutdown, and by whoever changes an image in place.
void free_still_picture();
