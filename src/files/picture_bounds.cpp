// The bounds on what decoding one picture may cost the game, and the lines that say which one a picture passes.
#include "files/picture_bounds.h"

#include "files/data_file.h"

std::string millions(long long n) { return std::to_string((n + 999999) / 1000000) + " million"; }

std::string size_fault(long long width, long long height, long long memory_bytes)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0)
        return "it claims to be " + size + " pixels";
    if (width > PICTURE_WIDTH_LIMIT || height > PICTURE_HEIGHT_LIMIT)
        return "it claims to be " + size + " pixels, more than the " + std::to_string(PICTURE_WIDTH_LIMIT) + "x" +
               std::to_string(PICTURE_HEIGHT_LIMIT) + " a picture can be";
    if (memory_bytes > (static_cast<long long>(PICTURE_MEMORY_LIMIT_MB) << 20))
        return "decoding its " + size + " pixels would take " + megabytes(memory_bytes) + ", more than the " +
               std::to_string(PICTURE_MEMORY_LIMIT_MB) + " MB the game gives a picture";
    return "";
}
