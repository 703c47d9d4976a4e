#pragma once
#include <cstdint>

// Seeded, repeatable noise for procedural textures. Every function tiles: u and v run over 0..1
// of one tile and the pattern continues seamlessly into the next one.
class Noise
{
public:
    explicit Noise(uint32_t seed) : seed(seed) {}

    uint32_t hash(int x, int y, int salt = 0) const;
    // 0..1, fixed for a lattice point.
    float random(int x, int y, int salt = 0) const;

    // Smooth value noise (0..1) over `cells` lattice cells per tile.
    float value(float u, float v, int cells, int salt = 0) const;
    // Octaves of value noise, each with twice the cells and `gain` times the weight; 0..1.
    float fbm(float u, float v, int cells, int octaves, float gain = 0.5f, int salt = 0) const;

    // Nearest and second-nearest distances (in cell units) to jittered points of a cells x cells grid.
    struct Cell
    {
        float nearest;
        float second;
        uint32_t id; // of the nearest point
    };
    Cell cellular(float u, float v, int cells, float jitter = 0.8f, int salt = 0) const;

private:
    uint32_t seed;
};
