// Seeded pseudo-random numbers and smooth value noise, so that every build makes the same bytes.
#pragma once

#include <cmath>
#include <cstdint>

namespace gen {

// A well-mixed 32-bit hash: equal inputs give equal outputs on every machine.
inline std::uint32_t hash32(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t hash3(std::int32_t a, std::int32_t b, std::uint32_t seed)
{
    return hash32(static_cast<std::uint32_t>(a) * 0x9E3779B1U ^
                  hash32(static_cast<std::uint32_t>(b) + seed * 0x85EBCA77U));
}

// The top 24 bits of a hash as a number in [0, 1).
inline double unit(std::uint32_t h) { return static_cast<double>(h >> 8) * (1.0 / 16777216.0); }

// xorshift32: a fixed seed gives a fixed sequence.
class rng {
public:
    explicit rng(std::uint32_t seed) : state(seed != 0 ? seed : 1U) {}
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double uniform() { return unit(next()); }                  // [0, 1)
    double signed_uniform() { return 2.0 * uniform() - 1.0; }  // [-1, 1)

private:
    std::uint32_t state;
};

// Smooth noise in [0, 1) on a lattice of unit cells, interpolated with a
// smoothstep so it has no visible creases.
inline double value_noise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3.0 - 2.0 * tx), sy = ty * ty * (3.0 - 2.0 * ty);
    const double a = unit(hash3(ix, iy, seed)), b = unit(hash3(ix + 1, iy, seed));
    const double c = unit(hash3(ix, iy + 1, seed)), d = unit(hash3(ix + 1, iy + 1, seed));
    const double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

// Octaves of value noise, each at twice the frequency and half the weight of
// the one before; the result stays in [0, 1).
inline double fractal_noise(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0.0, weight = 0.5, total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * value_noise(x, y, seed + static_cast<std::uint32_t>(o) * 101U);
        total += weight;
        x *= 2.0;
        y *= 2.0;
        weight *= 0.5;
    }
    return sum / total;
}

}  // namespace gen
