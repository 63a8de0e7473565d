// RGB and RGBA pictures in memory and their encoding to BMP, JPEG and PNG files.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct rgb {
    unsigned char r, g, b;
};

struct rgb_image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // r, g, b per pixel, rows top to bottom

    rgb_image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3, 0) {}
    void set(int x, int y, rgb c)
    {
        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    rgb get(int x, int y) const
    {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

struct rgba {
    unsigned char r, g, b, a;  // straight (not premultiplied) alpha
};

struct rgba_image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // r, g, b, a per pixel, rows top to bottom

    rgba_image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    void set(int x, int y, rgba c)
    {
        unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// All return false when the file cannot be written.
bool write_bmp(const std::string& path, const rgb_image& image);
bool write_jpg(const std::string& path, const rgb_image& image, int quality);
bool write_png(const std::string& path, const rgba_image& image);

}  // namespace gen
