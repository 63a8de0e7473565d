// Walking a picture file as its decoder will read it, to learn what decoding it costs: before the decoder gets it, and again over the very bytes the decoder reads.
#pragma once

#include <cstddef>
#include <string>

#include "SDL.h"

#include "files/data_file.h"

// A walk over a picture file's bytes, in the order its decoder reads them,
// that refuses the picture as soon as it passes one of the bounds.
class picture_walk {
public:
    // What wants() gives once the walk needs no more bytes: the decoder reads
    // the rest of the file as the walk judged it (FREE), or reads nothing more
    // of it (CLOSED).
    static constexpr Sint64 FREE = -1;
    static constexpr Sint64 CLOSED = -2;

    virtual ~picture_walk() = default;
    // The offset of the next byte the walk needs, or FREE or CLOSED.
    virtual Sint64 wants() const = 0;
    // Takes size bytes from the offset wants() gives; the walk may use fewer
    // and then want another offset.
    virtual void take(const unsigned char* bytes, std::size_t size) = 0;
    // The file ends where the walk wants its next byte.
    virtual void end_of_file() = 0;
    // "" while the picture is within the bounds, otherwise why it is refused.
    const std::string& fault() const { return fault_; }

protected:
    void refuse(const std::string& why)
    {
        if (fault_.empty())
            fault_ = why;
    }

private:
    std::string fault_;
};

// Walks file (from open_data_file) until the walk needs no more or refuses
// the picture, reading it a block at a time; fault() then says whether it is
// refused.
void walk_file(SDL_RWops* file, picture_walk& walk);

// Watches what a decoder reads of a file through a walk of its own: a file
// that changed after the first walk is judged again by the bytes the decoder
// gets, and cut short where they pass a bound, or where the decoder reads on
// after the walk says it stops.
class walked_reads : public read_watch {
public:
    explicit walked_reads(picture_walk& walk) : walk_(walk) {}
    std::size_t allow(Sint64 at, const unsigned char* bytes, std::size_t size) override;

private:
    picture_walk& walk_;
};
