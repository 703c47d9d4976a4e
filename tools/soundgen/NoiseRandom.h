#pragma once
#include <cstdint>

// The generator's own random source: the same seed gives the same sounds on every machine,
// which the standard library's distributions do not promise.
class NoiseRandom
{
public:
    explicit NoiseRandom(std::uint32_t seed) : state(mix(seed)) {}

    // Uniform in [0, 1).
    float uniform()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    // Uniform in [-1, 1).
    float white() { return uniform() * 2.0f - 1.0f; }
    float between(float low, float high) { return low + (high - low) * uniform(); }

private:
    // Spreads small consecutive seeds apart; xorshift must never start at 0.
    static std::uint32_t mix(std::uint32_t seed)
    {
        std::uint32_t x = seed * 0x9E3779B9u + 0x7F4A7C15u;
        x ^= x >> 16;
        x *= 0x85EBCA6Bu;
        x ^= x >> 13;
        return x == 0 ? 1u : x;
    }

    std::uint32_t state;
};
