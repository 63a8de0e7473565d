// Walking a picture file as its decoder will read it, to learn what decoding it costs: before the decoder gets it, and again over the very bytes the decoder reads.
#include "files/picture_walk.h"

#include <vector>

void walk_file(SDL_RWops* file, picture_walk& walk)
{
    // On the heap: the game may run with a small stack.
    std::vector<unsigned char> block(64 * 1024);
    for (Sint64 at = walk.wants(); at >= 0 && walk.fault().empty(); at = walk.wants()) {
        const std::size_t got = read_at(file, at, block.data(), block.size());
        if (got == 0)
            walk.end_of_file();
        else
            walk.take(block.data(), got);
    }
}

std::size_t walked_reads::allow(Sint64 at, const unsigned char* bytes, std::size_t size)
{
    const Sint64 end = at + static_cast<Sint64>(size);
    bool taken = false;
    for (Sint64 next = walk_.wants(); walk_.fault().empty(); next = walk_.wants()) {
        if (next == picture_walk::FREE)
            return size;
        // Past what the decoder reads, by the walk: it gets the end of the
        // file, however it goes on; the piece that took the walk there is
        // its own.
        if (next == picture_walk::CLOSED)
            return taken ? size : 0;
        // Bytes the walk has judged already, or does not need.
        if (next < at || next >= end)
            return size;
        walk_.take(bytes + (next - at), static_cast<std::size_t>(end - next));
        taken = true;
        if (!walk_.fault().empty())
            return static_cast<std::size_t>(next - at);
    }
    return 0;
}
