// Compares a screenshot of a large screen with the 640x480 picture scaled by the game's rule: exactly, or as near as a compositor's own scaling comes.
//
// Usage: scaled_compare [--near] <picture.rgb> <screen.rgb> <screen w> <screen h> [x,y,w,h of the picture to leave out]...
//        scaled_compare --place <screen w> <screen h>   prints where the picture goes, as WxH+X+Y
// Both files are raw 8-bit RGB, the picture 640x480. Exactly: every screen
// pixel shows the picture pixel under its centre (place_picture, source_of)
// and every other one is black. Near: a compositor may stretch the picture
// by a pixel or two and blend neighbours, so each screen pixel's channels
// lie within those of the picture pixels around the one under its centre
// (or a step beyond, as the blend rounds),
// and near the place's edge (within a picture pixel scaled, and one more)
// within those and black, the picture blended with the black beyond; only
// pixels farther out must be black.
// Either file may be three screenshots with commas between, taken with the
// compositor's pointer in three places: of each pixel, the value two of them
// share.
// Prints what differs and exits 1 when anything does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/upscale.h"
#include "shared/constants.h"

namespace {

std::vector<unsigned char> read_all(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One screenshot, or three made one where they are given with commas
// between; empty when they differ in size.
std::vector<unsigned char> read_screen(const std::string& names)
{
    const std::string::size_type first = names.find(','), second = names.find(',', first + 1);
    if (first == std::string::npos)
        return read_all(names);
    const std::vector<unsigned char> a = read_all(names.substr(0, first)),
                                     b = read_all(names.substr(first + 1, second - first - 1)),
                                     c = read_all(names.substr(second + 1));
    if (a.size() != b.size() || a.size() != c.size() || a.size() % 3 != 0)
        return {};
    std::vector<unsigned char> shared(a.size());
    for (std::size_t i = 0; i < a.size(); i += 3) {
        const bool ab = std::memcmp(&a[i], &b[i], 3) == 0, ac = std::memcmp(&a[i], &c[i], 3) == 0;
        const unsigned char* pick = ab || ac ? &a[i] : &b[i];
        std::memcpy(&shared[i], pick, 3);
    }
    return shared;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--place") == 0) {
        const pixel_rect place = place_picture(std::atoi(argv[2]), std::atoi(argv[3]), WIDTH, HEIGHT);
        std::printf("%dx%d+%d+%d\n", place.w, place.h, place.x, place.y);
        return 0;
    }
    const bool near = argc > 1 && std::strcmp(argv[1], "--near") == 0;
    if (near) {
        ++argv;
        --argc;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: scaled_compare [--near] picture.rgb screen.rgb W H [x,y,w,h]\n");
        return 2;
    }
    const std::vector<unsigned char> picture = read_screen(argv[1]), screen = read_screen(argv[2]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    std::vector<pixel_rect> out;
    for (int i = 5; i < argc; ++i) {
        pixel_rect r{0, 0, 0, 0};
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4) {
            std::fprintf(stderr, "scaled_compare: %s is not x,y,w,h\n", argv[i]);
            return 2;
        }
        out.push_back(r);
    }
    const auto left_out_at = [&out](int x, int y) {
        for (const pixel_rect& r : out)
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
                return true;
        return false;
    };
    if (picture.size() != static_cast<std::size_t>(WIDTH * HEIGHT * 3) ||
        screen.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
        std::fprintf(stderr, "scaled_compare: the files are not 640x480 and %dx%d RGB\n", w, h);
        return 2;
    }
    const pixel_rect place = place_picture(w, h, WIDTH, HEIGHT);
    // Near the edge, by as much as a picture pixel scaled and one more.
    const int margin = near ? (place.h + HEIGHT - 1) / HEIGHT + 1 : 0;
    long wrong = 0, left_out = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* got = &screen[(static_cast<std::size_t>(y) * w + x) * 3];
            const bool inside = x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h;
            const bool bar = x < place.x - margin || x >= place.x + place.w + margin || y < place.y - margin ||
                             y >= place.y + place.h + margin;
            bool ok = true;
            if (inside) {
                const int px = source_of(x - place.x, place.w, WIDTH),
                          py = source_of(y - place.y, place.h, HEIGHT);
                if (left_out_at(px, py)) {
                    ++left_out;
                    continue;
                }
                // Near: the picture's pixels around this one, and a step beyond
                // them, as a compositor's blend rounds; at the edge black too,
                // which it blends in from beyond the picture.
                const int reach = near ? 1 : 0, rounding = near ? 1 : 0;
                const bool edge = x < place.x + margin || x >= place.x + place.w - margin ||
                                  y < place.y + margin || y >= place.y + place.h - margin;
                for (int c = 0; c < 3 && ok; ++c) {
                    int lowest = edge ? 0 : 255, highest = 0;
                    for (int dy = -reach; dy <= reach; ++dy)
                        for (int dx = -reach; dx <= reach; ++dx) {
                            const int sx = px + dx, sy = py + dy;
                            if (sx < 0 || sx >= WIDTH || sy < 0 || sy >= HEIGHT)
                                continue;
                            const int v = picture[(static_cast<std::size_t>(sy) * WIDTH + sx) * 3 + c];
                            lowest = v < lowest ? v : lowest;
                            highest = v > highest ? v : highest;
                        }
                    ok = got[c] + rounding >= lowest && got[c] <= highest + rounding;
                }
            } else if (bar) {
                ok = got[0] == 0 && got[1] == 0 && got[2] == 0;
            }
            if (!ok && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got[0]) +
                        "," + std::to_string(got[1]) + "," + std::to_string(got[2]);
        }
    if (wrong > 0) {
        std::printf("%ld of %dx%d pixels differ from the picture scaled into %dx%d+%d+%d%s; the first: %s\n",
                    wrong, w, h, place.w, place.h, place.x, place.y, near ? " (near)" : "", first.c_str());
        return 1;
    }
    std::printf("the %dx%d screen shows the picture scaled into %dx%d+%d+%d%s (%ld pixels left out)\n", w, h,
                place.w, place.h, place.x, place.y, near ? ", near" : ", exactly", left_out);
    return 0;
}
