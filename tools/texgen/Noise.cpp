/*
 * Turns lattice coordinates into repeatable pseudo-random numbers and builds smooth noise and cell
 * distances from them. The hash mixes the seed with a point and a salt, and the other methods draw
 * on it. Lattice indices are wrapped before hashing, which makes the patterns tile. The seed is
 * the only state and is just read here.
 */
#include "Noise.h"

#include <cmath>

namespace {
int wrap(int i, int n)
{
    // The remainder keeps its sign in C++: for i = -1, n = 5 it is -1, and the second step makes
    // it 4.
    return ((i % n) + n) % n;
}
float fade(float t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}
float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}
} // namespace

uint32_t Noise::hash(int x, int y, int salt) const
{
    uint32_t h = seed ^ (uint32_t(x) * 0x27d4eb2du) ^ (uint32_t(y) * 0x165667b1u) ^ (uint32_t(salt) * 0x9e3779b9u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float Noise::random(int x, int y, int salt) const
{
    // The 24 bits left fit a float exactly, so the result never rounds up to 1.
    return float(hash(x, y, salt) >> 8) / float(1u << 24);
}

float Noise::value(float u, float v, int cells, int salt) const
{
    float x = u * cells;
    float y = v * cells;
    int x0 = int(std::floor(x));
    int y0 = int(std::floor(y));
    float tx = fade(x - x0);
    float ty = fade(y - y0);
    auto at = [&](int i, int j) { return random(wrap(i, cells), wrap(j, cells), salt); };
    float top = lerp(at(x0, y0), at(x0 + 1, y0), tx);
    float bottom = lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return lerp(top, bottom, ty);
}

float Noise::fbm(float u, float v, int cells, int octaves, float gain, int salt) const
{
    float sum = 0;
    float weight = 1;
    float total = 0;
    for (int o = 0; o < octaves; ++o)
    {
        // Doubling keeps the cell count whole, so each octave still tiles; the salt step keeps
        // octaves from sharing lattice values.
        sum += weight * value(u, v, cells << o, salt + o * 131);
        total += weight;
        weight *= gain;
    }
    return sum / total;
}

Noise::Cell Noise::cellular(float u, float v, int cells, float jitter, int salt) const
{
    float x = u * cells;
    float y = v * cells;
    int cx = int(std::floor(x));
    int cy = int(std::floor(y));
    Cell result{1e9f, 1e9f, 0};
    // With jitter up to 1, points outside this 5 x 5 block are at least 2 cells away.
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i)
        {
            int gx = cx + i;
            int gy = cy + j;
            // Wrapped indices only pick the random numbers; positions use gx and gy, so distances
            // stay right across the tile's border.
            int wx = wrap(gx, cells);
            int wy = wrap(gy, cells);
            float px = gx + 0.5f + (random(wx, wy, salt) - 0.5f) * jitter;
            float py = gy + 0.5f + (random(wx, wy, salt + 1) - 0.5f) * jitter;
            float d = std::hypot(px - x, py - y);
            if (d < result.nearest)
            {
                result.second = result.nearest;
                result.nearest = d;
                result.id = hash(wx, wy, salt + 2);
            }
            else if (d < result.second)
                result.second = d;
        }
    return result;
}
