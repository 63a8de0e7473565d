// Counts the heap allocations that one thread makes while counting is switched on, for the frame benchmark.
//
// The program's own malloc family stands in for the C library's for the whole
// process, shared libraries included, and hands every call on to glibc's
// __libc_* entry points; operator new is replaced too, so the C++ allocations
// can be told apart from the C libraries' own.
#include "alloc_count.h"

#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Thread-local storage of the executable itself needs no allocation, so the
// counters can be read from inside malloc.
thread_local bool counting = false;
thread_local bool inside_new = false;
thread_local alloc_count::tally counts;

void note_alloc()
{
    if (!counting)
        return;
    ++counts.mallocs;
    if (inside_new)
        ++counts.news;
}

void* counted_new(std::size_t size)
{
    inside_new = true;
    void* block = std::malloc(size == 0 ? 1 : size);
    inside_new = false;
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size)
{
    note_alloc();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    note_alloc();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    if (block == nullptr)
        note_alloc();
    return __libc_realloc(block, size);
}

void free(void* block)
{
    if (block != nullptr && counting)
        ++counts.frees;
    __libc_free(block);
}

}  // extern "C"

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace alloc_count {

void start()
{
    counts = tally();
    counting = true;
}

tally stop()
{
    counting = false;
    return counts;
}

}  // namespace alloc_count
