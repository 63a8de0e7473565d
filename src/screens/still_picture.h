// The still part of a play frame: the background, the level's walls and its finish area, drawn piece by piece or copied whole from one picture composed once a level.
#pragma once

#include "SDL.h"

// Draws the still part of the level onto the screen: the background whole,
// each wall through the wall texture, then the finish area. Level
// LEVEL_COUNT, once the tenth level is won, has neither walls nor finish.
// It is one plain copy of a picture composed for the level, its images and
// the screen's format, composed again whenever one of those changes; where a
// copy would not show what drawing piece by piece shows (a background that
// leaves pixels undrawn), or composing is switched off, it is drawn piece by
// piece.
void draw_still_part(int level);

// On by default; off, every still part is drawn piece by piece, as the
// benchmark and the tests draw the frames they compare with.
void compose_still_pictures(bool on);

// Frees the composed picture, at shutdown before the images it was made from.
void free_still_picture();
