// Reading a picture file: decoded only as the format its name says, and only at a size the game can hold.
#pragma once

#include "SDL.h"

// The largest width and height a picture may claim in its header: the game
// shows at most 640x480 of it, and a 2048x2048 picture takes at most 16 MB
// once loaded (about 50 MB at the peak of its decoding).
constexpr int PICTURE_SIDE_LIMIT = 2048;
// The most scans a JPEG picture may hold. A progressive JPEG comes in about 10,
// and the decoder goes over every pixel in each: 20000 scans of a 2048x2048
// grey picture fit in 350 KB and take a minute to decode.
constexpr int JPEG_SCAN_LIMIT = 100;

// The picture in filename as decoded, or null (after one warning naming the
// file and why) when it cannot be read. A name ending in ".bmp" is read as a
// BMP picture, one ending in ".jpg" or ".jpeg" as a JPEG picture.
SDL_Surface* read_picture(const char* filename);
