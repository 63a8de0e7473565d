// The three pictures of the game (the ball, the background and the wall texture) and its desktop icon.
#pragma once

#include "image_files.h"
#include "shared/colours.h"

namespace gen {

// The colour the game draws as transparent.
constexpr rgb KEY_COLOUR = {::KEY_COLOUR.r, ::KEY_COLOUR.g, ::KEY_COLOUR.b};

// 20x20: a lit golden sphere on the key colour, opaque exactly on the outline.
rgb_image make_ball();
// size x size: the same sphere, smooth and round on a transparent background.
rgba_image make_ball_icon(int size);
// 640x480: deep indigo with a soft glow, a faint 20-pixel grid and dim stars.
rgb_image make_background();
// 640x480: dark red-brown bricks on 10-pixel courses, cut out wherever a wall is.
rgb_image make_wall_texture();

// Relative luminance (0 black .. 1 white) of an sRGB colour.
double luminance(rgb c);

}  // namespace gen
