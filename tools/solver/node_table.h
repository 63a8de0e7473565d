// The positions a level's search has met: their frames from the start, how each was reached, and whether it was expanded.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "grid.h"

// The searched positions: open addressing, 12 bytes a slot, grown by doubling.
class node_table {
public:
    static constexpr state NONE = std::numeric_limits<state>::max();
    struct node {
        state key = NONE;
        state parent = NONE;
        std::uint16_t g = 0;
        std::uint8_t code = 0;  // how it was reached: see `file`
        std::uint8_t expanded = 0;
    };

    node_table() : slots_(1u << 16) {}

    // The node for key, created with g = UNREACHABLE if new. The reference
    // lasts until the next call.
    node& at(state key)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        node& n = slot_for(key);
        if (n.key == NONE) {
            n.key = key;
            n.g = UNREACHABLE;
            ++used_;
        }
        return n;
    }

private:
    node& slot_for(state key)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (slots_[i].key != NONE && slots_[i].key != key)
            i = (i + 1) & mask;
        return slots_[i];
    }

    void grow()
    {
        std::vector<node> old(slots_.size() * 2);
        old.swap(slots_);
        for (const node& n : old)
            if (n.key != NONE)
                slot_for(n.key) = n;
    }

    std::vector<node> slots_;
    std::size_t used_ = 0;
};
