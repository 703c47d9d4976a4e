// Plain white, soft particles, the cursor and the light falloff.
#include "Generators.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kParticleSize = 64;
constexpr int kLightSize = 256;
constexpr int kCursorSize = 32;
constexpr int kNullSize = 8;

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
float smoothstep(float a, float b, float x)
{
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Distance from the centre in units of the radius; the radius stops one pixel short of the
// border, so the border pixels are empty and a repeating texture shows no seams.
float radial(const Canvas& c, float x, float y)
{
    float half = c.width() / 2.0f;
    return std::hypot(x - half, y - half) / (half - 1);
}

// Additive textures carry their brightness in the colour: black where they should add nothing.
Canvas glowCanvas(int size, float (*falloff)(float r))
{
    Canvas c(size, size, {0, 0, 0, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float v = falloff(radial(c, x + 0.5f, y + 0.5f));
            c.at(x, y) = {v, v, v, v};
        }
    return c;
}

float softFalloff(float r)
{
    return r >= 1 ? 0 : (1 - r * r) * (1 - r * r);
}
} // namespace

Texture makeNull()
{
    return {Canvas(kNullSize, kNullSize, {1, 1, 1, 1}), 4};
}

Texture makeSoftParticle()
{
    Canvas c(kParticleSize, kParticleSize, {1, 1, 1, 0});
    for (int y = 0; y < kParticleSize; ++y)
        for (int x = 0; x < kParticleSize; ++x)
            c.at(x, y).a = softFalloff(radial(c, x + 0.5f, y + 0.5f));
    return {c, 4};
}

Texture makeDust()
{
    Noise noise(8);
    Canvas c(kParticleSize, kParticleSize, {1, 1, 1, 0});
    for (int y = 0; y < kParticleSize; ++y)
        for (int x = 0; x < kParticleSize; ++x)
        {
            float u = (x + 0.5f) / kParticleSize;
            float v = (y + 0.5f) / kParticleSize;
            float r = radial(c, x + 0.5f, y + 0.5f);
            // A lumpy puff: the edge wanders with the noise, and the inside is uneven.
            float lumps = noise.fbm(u, v, 4, 3);
            float edge = r * (0.75f + 0.5f * lumps);
            float grain = 0.55f + 0.45f * noise.fbm(u, v, 8, 2, 0.5f, 7);
            c.at(x, y).a = softFalloff(std::min(1.0f, edge)) * grain * (r < 1 ? 1.0f : 0.0f);
        }
    return {c, 4};
}

Texture makeGlow()
{
    // A pin-point core inside a wide, faint halo. Streams and glows pile hundreds of these up
    // additively: the cores stay points and the halos faint, so a pile glows without burning white
    // over the words shown on it.
    auto falloff = [](float r) {
        if (r >= 1)
            return 0.0f;
        float core = std::exp(-r * r * 400);
        float halo = (1 - r * r) * (1 - r * r) * (1 - r * r);
        return clamp01(0.85f * core + 0.14f * halo);
    };
    return {glowCanvas(kParticleSize, falloff), 4};
}

Texture makeLight()
{
    // Bright near the source and a long, gentle tail that ends exactly at the square's inscribed circle.
    auto falloff = [](float r) {
        if (r >= 1)
            return 0.0f;
        float inverse = 1 / (1 + 5 * r * r);
        float fadeOut = 1 - smoothstep(0.55f, 1.0f, r);
        return clamp01(inverse * fadeOut * 1.05f);
    };
    return {glowCanvas(kLightSize, falloff), 4};
}

Texture makeBall()
{
    Canvas c(kParticleSize, kParticleSize, {0.6f, 0.6f, 0.6f, 0});
    float half = kParticleSize / 2.0f;
    float radius = half - 1.5f;
    for (int y = 0; y < kParticleSize; ++y)
        for (int x = 0; x < kParticleSize; ++x)
        {
            float dx = (x + 0.5f - half) / radius;
            float dy = (y + 0.5f - half) / radius;
            float d2 = dx * dx + dy * dy;
            float coverage = clamp01((1 - std::sqrt(d2)) * radius + 0.5f);
            if (coverage <= 0)
                continue;
            float dz = std::sqrt(std::max(0.0f, 1 - d2));
            // Lit from the upper left, like the lamps that usually hang above.
            float light = clamp01(-0.45f * dx - 0.55f * dy + 0.7f * dz);
            float shade = 0.25f + 0.6f * light;
            float highlight = std::pow(clamp01(light), 24.0f) * 0.6f;
            float v = clamp01(shade + highlight);
            c.at(x, y) = {v, v, v, coverage};
        }
    return {c, 4};
}

Texture makeCursor()
{
    Canvas c(kCursorSize, kCursorSize, {1, 1, 1, 0});
    float half = kCursorSize / 2.0f;
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x)
        {
            float d = std::hypot(x + 0.5f - half, y + 0.5f - half);
            float ring = clamp01(1.6f - std::fabs(d - 11.0f));
            float dot = clamp01(3.0f - d);
            float halo = d < 15 ? 0.3f * (1 - d / 15) * (1 - d / 15) : 0.0f;
            c.at(x, y).a = clamp01(std::max({ring * 0.9f, dot, halo}));
        }
    return {c, 4};
}
