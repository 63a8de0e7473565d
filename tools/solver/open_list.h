// The positions a level's search has yet to expand, in the order it takes them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "grid.h"

// The positions waiting to be expanded: lowest f = g + estimate first, then
// the deepest g, then the smaller sum of the two balls' own distances, then
// the newest.
class open_list {
public:
    void push(state s, int f, int g, int tie)
    {
        heap_.push_back({static_cast<std::uint16_t>(f), static_cast<std::uint16_t>(g),
                         static_cast<std::uint16_t>(std::min(tie, 65535)), ++pushed_, s});
        std::push_heap(heap_.begin(), heap_.end(), later);
    }

    // Moves up to n positions that `keep` accepts into out, all of the same
    // f and g.
    template <class Keep>
    void take(std::size_t n, std::vector<state>& out, Keep keep)
    {
        int f = -1, g = -1;
        while (!heap_.empty() && out.size() < n) {
            const entry& top = heap_.front();
            if (f >= 0 && (top.f != f || top.g != g))
                return;
            const entry e = top;
            std::pop_heap(heap_.begin(), heap_.end(), later);
            heap_.pop_back();
            if (keep(e.s)) {
                out.push_back(e.s);
                f = e.f;
                g = e.g;
            }
        }
    }

private:
    struct entry {
        std::uint16_t f, g, tie;
        std::uint32_t order;
        state s;
    };
    // True when a comes out after b.
    static bool later(const entry& a, const entry& b)
    {
        if (a.f != b.f)
            return a.f > b.f;
        if (a.g != b.g)
            return a.g < b.g;
        if (a.tie != b.tie)
            return a.tie > b.tie;
        return a.order < b.order;
    }
    std::vector<entry> heap_;
    std::uint32_t pushed_ = 0;
};
