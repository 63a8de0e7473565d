// The game's fixed colours: the colour key, the finish area and the two text colours, shared with its data generator, its bench and its tests.
#pragma once

struct rgb_colour {
    unsigned char r, g, b;
};

// Drawn as transparent on every loaded image; the artwork paints around the
// ball and through the wall texture in it.
constexpr rgb_colour KEY_COLOUR = {0, 255, 255};
// The finish area of each level.
constexpr rgb_colour FINISH_COLOUR = {200, 30, 240};
// textcolor: the title's name and the score lines; textcolor2: the other
// lines of the title and end screens.
constexpr rgb_colour TEXT_COLOUR = {50, 80, 255};
constexpr rgb_colour TEXT_COLOUR2 = {50, 250, 255};
