// Counts the heap allocations that one thread makes while counting is switched on, for the frame benchmark.
#pragma once

#include <cstddef>

namespace alloc_count {

struct tally {
    std::size_t mallocs = 0;  // every malloc, calloc and realloc that got new memory
    std::size_t news = 0;     // of those, the ones made through C++ operator new
    std::size_t frees = 0;
};

// Counting covers the calling thread only: the audio and event threads of
// the libraries are left out.
void start();
tally stop();

}  // namespace alloc_count
