// The overlap tests between rectangle lists and rectangles that movement and the finish use.
#include "rules/collision.h"

namespace {

// Edges in 32-bit arithmetic, so y + h never wraps the 16-bit fields.
struct edges {
    int top, bottom, left, right;
};

edges edges_of(const SDL_Rect& r) { return {r.y, r.y + static_cast<int>(r.h), r.x, r.x + static_cast<int>(r.w)}; }

bool overlap(const edges& a, const edges& b)
{
    return a.top < b.bottom && a.bottom > b.top && a.left < b.right && a.right > b.left;
}

}  // namespace

// The lists come by value: callers hand over copies of the walls and outlines.
bool check_collision(std::vector<SDL_Rect> A, std::vector<SDL_Rect> B)
{
    for (unsigned Abox = 0; Abox < A.size(); ++Abox) {
        const edges a = edges_of(A[Abox]);
        for (unsigned Bbox = 0; Bbox < B.size(); ++Bbox)
            if (overlap(a, edges_of(B[Bbox])))
                return true;
    }
    return false;
}

bool check_collision(std::vector<SDL_Rect> A, SDL_Rect B)
{
    const edges b = edges_of(B);
    for (unsigned Abox = 0; Abox < A.size(); ++Abox)
        if (overlap(edges_of(A[Abox]), b))
            return true;
    return false;
}
