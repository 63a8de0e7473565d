// The colour key's blit with and without run-length acceleration, on copies of the game's images: whole screens compared pixel by pixel, and their times in alternating turns.
#pragma once

// Prints whether the screens come out identical, and the blits' and frames'
// ratios over the given number of turns.
void print_colour_key(int turns);
