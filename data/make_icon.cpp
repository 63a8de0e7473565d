// Writes the game's desktop icon, the ball at one size, as a PNG file: make_icon <size> <file>.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "artwork.h"
#include "image_files.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <size> <file.png>\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    // Desktop icons run from 16 to 512 pixels; far outside that a typo is likelier.
    if (end == argv[1] || *end != '\0' || size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: the size must be a number of pixels from 16 to 1024, not %s\n", argv[0],
                     argv[1]);
        return 2;
    }
    if (!gen::write_png(argv[2], gen::make_ball_icon(static_cast<int>(size)))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
