// The three pictures of the game (the ball, the background and the wall texture) and its desktop icon.
#include "artwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "noise.h"
#include "rules/ball_outline.h"
#include "shared/constants.h"

namespace gen {

namespace {

// Colours are mixed in linear light and only turned into 8-bit sRGB at the end,
// so gradients and shading look even.
struct linear {
    double r, g, b;
};

linear operator+(linear a, linear b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
linear operator*(linear a, double k) { return {a.r * k, a.g * k, a.b * k}; }

double to_linear(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

unsigned char to_srgb8(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return static_cast<unsigned char>(std::lround(s * 255.0));
}

linear from8(int r, int g, int b) { return {to_linear(r), to_linear(g), to_linear(b)}; }
rgb to8(linear c) { return {to_srgb8(c.r), to_srgb8(c.g), to_srgb8(c.b)}; }
linear mix(linear a, linear b, double t) { return a * (1.0 - t) + b * t; }
double lum(linear c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

struct vec3 {
    double x, y, z;
};
double dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3 normalized(vec3 v)
{
    const double n = std::sqrt(dot(v, v));
    return {v.x / n, v.y / n, v.z / n};
}

// Keeps a colour's luminance at or under a ceiling, so text drawn over the
// picture keeps its contrast everywhere, highlights included.
linear capped(linear c, double ceiling)
{
    const double l = lum(c);
    return l > ceiling ? c * (ceiling / l) : c;
}

// The lit golden sphere where its surface faces n (x to the right, y down, z
// towards the viewer): the ball in the game and the desktop icon share it.
linear ball_shade(vec3 n)
{
    const linear body = from8(255, 178, 46);    // warm gold
    const linear bounce = from8(255, 110, 40);  // light thrown back from below
    const linear shine = from8(255, 250, 228);
    const vec3 light = normalized({-0.45, -0.6, 0.66});
    const vec3 half = normalized({light.x, light.y, light.z + 1.0});
    const vec3 below = normalized({0.45, 0.75, 0.3});
    const double diffuse = std::max(0.0, dot(n, light));
    const double spec = std::pow(std::max(0.0, dot(n, half)), 48.0);
    const double back = std::pow(std::max(0.0, dot(n, below)), 2.0);
    return body * (0.07 + 0.93 * diffuse) + bounce * (0.10 * back) + shine * (0.85 * spec);
}

}  // namespace

double luminance(rgb c) { return lum(from8(c.r, c.g, c.b)); }

rgb_image make_ball()
{
    rgb_image image(BALL_WIDTH, BALL_HEIGHT);
    constexpr int SUB = 4;  // samples per pixel side

    for (int y = 0; y < BALL_HEIGHT; ++y) {
        for (int x = 0; x < BALL_WIDTH; ++x) {
            if (!in_ball_outline(x, y)) {
                image.set(x, y, KEY_COLOUR);
                continue;
            }
            linear sum = {0, 0, 0};
            for (int sy = 0; sy < SUB; ++sy) {
                for (int sx = 0; sx < SUB; ++sx) {
                    double nx = (x + (sx + 0.5) / SUB - 10.0) / 10.0;
                    double ny = (y + (sy + 0.5) / SUB - 10.0) / 10.0;
                    double d2 = nx * nx + ny * ny;
                    if (d2 > 0.995) {  // the steps of the outline reach just past the circle
                        const double k = std::sqrt(0.995 / d2);
                        nx *= k;
                        ny *= k;
                        d2 = 0.995;
                    }
                    sum = sum + ball_shade({nx, ny, std::sqrt(1.0 - d2)});
                }
            }
            rgb c = to8(sum * (1.0 / (SUB * SUB)));
            if (c.r == KEY_COLOUR.r && c.g == KEY_COLOUR.g && c.b == KEY_COLOUR.b)
                c.g = 254;  // never transparent inside the outline
            image.set(x, y, c);
        }
    }
    return image;
}

rgba_image make_ball_icon(int size)
{
    rgba_image image(size, size);
    // A little room around the ball, as desktop icons have.
    const double centre = size / 2.0;
    const double radius = size * (0.5 - 1.0 / 32.0);
    constexpr int SUB = 8;  // samples per pixel side: enough for a smooth rim

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            linear sum = {0, 0, 0};
            int inside = 0;
            for (int sy = 0; sy < SUB; ++sy) {
                for (int sx = 0; sx < SUB; ++sx) {
                    const double nx = (x + (sx + 0.5) / SUB - centre) / radius;
                    const double ny = (y + (sy + 0.5) / SUB - centre) / radius;
                    const double d2 = nx * nx + ny * ny;
                    if (d2 >= 1.0)
                        continue;
                    sum = sum + ball_shade({nx, ny, std::sqrt(1.0 - d2)});
                    ++inside;
                }
            }
            if (inside == 0)
                continue;  // stays transparent black
            // The colour of the covered part, its share of the pixel as alpha.
            const rgb c = to8(sum * (1.0 / inside));
            image.set(x, y,
                      {c.r, c.g, c.b, static_cast<unsigned char>(std::lround(255.0 * inside / (SUB * SUB)))});
        }
    }
    return image;
}

rgb_image make_background()
{
    rgb_image image(WIDTH, HEIGHT);
    const linear top = from8(18, 17, 54);
    const linear bottom = from8(8, 9, 30);
    const linear glow = from8(15, 13, 42);
    const linear haze = from8(34, 14, 58);  // violet clouds
    const linear grid = from8(34, 40, 92);
    const linear star_white = from8(200, 210, 255);

    // Dim stars, a few of them brighter, each a small soft dot.
    std::vector<double> stars(static_cast<std::size_t>(WIDTH) * HEIGHT, 0.0);
    rng r(0x0DB1D0U);
    for (int i = 0; i < 320; ++i) {
        const double sx = r.uniform() * WIDTH, sy = r.uniform() * HEIGHT;
        const double u = r.uniform();
        const double peak = 0.005 + 0.04 * u * u * u;
        for (int y = static_cast<int>(sy) - 2; y <= static_cast<int>(sy) + 2; ++y) {
            for (int x = static_cast<int>(sx) - 2; x <= static_cast<int>(sx) + 2; ++x) {
                if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
                    continue;
                const double dx = x + 0.5 - sx, dy = y + 0.5 - sy;
                stars[static_cast<std::size_t>(y) * WIDTH + x] += peak * std::exp(-(dx * dx + dy * dy) / 0.7);
            }
        }
    }

    rng grain(0x5EEDU);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const double u = (x + 0.5) / WIDTH, v = (y + 0.5) / HEIGHT;
            linear c = mix(top, bottom, std::pow(v, 0.85));

            const double gx = (u - 0.5) * 1.25, gy = v - 0.36;
            c = c + glow * std::exp(-(gx * gx + gy * gy) / 0.09);

            const double cloud = fractal_noise(x / 170.0, y / 170.0, 5, 77U);
            c = mix(c, c + haze * 0.5, smoothstep(0.48, 0.78, cloud));

            const double rx = (u - 0.5) * 1.1, ry = (v - 0.5) * 1.2;
            const double vignette = 1.0 - 0.6 * smoothstep(0.25, 0.85, std::sqrt(rx * rx + ry * ry));
            c = c * vignette;

            const bool on_x = x % 20 == 0, on_y = y % 20 == 0;
            if (on_x || on_y)
                c = mix(c, grid, (on_x && on_y ? 0.22 : 0.10) * (0.6 + 0.4 * vignette));

            c = c + star_white * stars[static_cast<std::size_t>(y) * WIDTH + x];
            c = capped(c, 0.04);
            // Half a level of grain keeps the gradient from banding.
            const double g = 1.0 + 0.035 * grain.signed_uniform();
            image.set(x, y, to8(c * g));
        }
    }
    return image;
}

rgb_image make_wall_texture()
{
    rgb_image image(WIDTH, HEIGHT);
    constexpr int BRICK_W = 20, COURSE_H = 10;
    const linear palette[] = {
        from8(62, 32, 25), from8(56, 29, 24), from8(67, 36, 27), from8(53, 30, 26), from8(63, 35, 31),
    };
    const linear mortar = from8(20, 16, 18);

    for (int y = 0; y < HEIGHT; ++y) {
        const int course = y / COURSE_H;
        const int ly = y % COURSE_H;
        const int shift = (course % 2) * (BRICK_W / 2);  // running bond
        for (int x = 0; x < WIDTH; ++x) {
            const int bx = (x + shift) / BRICK_W;
            const int lx = (x + shift) % BRICK_W;
            const double grime = 0.82 + 0.36 * fractal_noise(x / 90.0, y / 90.0, 4, 501U);
            const double fine = 0.86 + 0.28 * fractal_noise(x / 2.5, y / 2.5, 2, 502U);
            linear c;
            if (ly == COURSE_H - 1 || lx == BRICK_W - 1) {
                c = mortar * (0.8 + 0.4 * fine);
            } else {
                const std::uint32_t h = hash3(bx, course, 503U);
                c = palette[h % 5] * (0.9 + 0.2 * unit(hash32(h)));
                // Light from the top left: bright upper and left edges, a
                // shadow along the lower and right ones.
                double edge = 1.0;
                if (ly == 0)
                    edge = 1.35;
                else if (lx == 0)
                    edge = 1.18;
                else if (ly == COURSE_H - 2)
                    edge = 0.72;
                else if (lx == BRICK_W - 2)
                    edge = 0.84;
                c = c * (edge * fine);
                // Small pits in the brick face.
                if (unit(hash3(x, y, 504U)) < 0.03)
                    c = c * 0.6;
            }
            c = capped(c * grime, 0.04);
            image.set(x, y, to8(c));
        }
    }
    return image;
}

}  // namespace gen
