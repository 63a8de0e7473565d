// Drawing support: image loading, blitting, centred text lines and score text.
#pragma once

#include <string>

#include "SDL.h"
#include "SDL_ttf.h"

// Loads an image in the display's pixel format with RGB (0, 255, 255) as its
// transparent colour; null, after one warning naming the file, when it cannot
// be read or converted.
SDL_Surface* load_image(std::string filename);
// Draws src, or the area clip of it, with its top-left corner at (x, y) of
// dest. A null src draws nothing.
void apply_surface(int x, int y, SDL_Surface* src, SDL_Surface* dest, SDL_Rect* clip);
// Draws one line horizontally centred on the screen with its top edge at y.
// A null font draws nothing.
void apply_centered_text(TTF_Font* font, std::string text, SDL_Color color, int y);
// The label followed directly by the value in plain decimal.
std::string format_score(std::string label, int value);
