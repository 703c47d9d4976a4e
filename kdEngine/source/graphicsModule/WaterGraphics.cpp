#include "graphicsModule/WaterGraphics.h"

#include "core/EngineRandom.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr float kRandomMax = 32767.0f;
// Each step a point's velocity keeps this much of itself.
constexpr float kWaveDamping = 0.991f;
// A surface this disturbed on average takes no further splashes.
constexpr float kCalmEnough = 10.0f;
constexpr int32_t kRippleInterval = 30;
constexpr float kRippleWidth = 10.0f;
constexpr float kRippleStrength = 19.0f;
// Splashes weaker than this only move the waves.
constexpr float kSprayStrength = 20.0f;
constexpr float kNeighbourPush = 1.25f;
// A splash throws at most this many particles of each kind, however wide or strong it is.
constexpr int kMaxSprayCount = 10000;

ParticleProperties sprayProperties(float depth, const float colour[4])
{
    ParticleProperties p;
    p.startSize = 10;
    p.depth = depth;
    p.texture = TextureManager::getInstance()->getTextureId("particle.tga");
    p.lifetime = 100;
    std::copy(colour, colour + 4, p.startColor);
    p.fadeTime = 100;
    p.endSize = 50;
    std::copy(colour, colour + 3, p.endColor);
    p.endColor[3] = 0;
    p.speed = 100;
    p.acceleration[0] = 0;
    p.acceleration[1] = -9.8f;
    p.acceleration[2] = 0;
    p.spinRange = 4;
    p.spread = 1.5707964f;
    p.rate = 1;
    p.additive = 0;
    return p;
}

// The whole number nearest to v, halves away from zero, held within lo..hi so that no far-off
// splash turns into an out-of-range conversion.
long nearestIndex(float v, long lo, long hi)
{
    const double rounded = std::round(static_cast<double>(v));
    return static_cast<long>(std::clamp(rounded, static_cast<double>(lo), static_cast<double>(hi)));
}
} // namespace

WaterGraphics::WaterGraphics(float left, float bottom, float right, float surface, int textureId, float depth,
                             float parallax, int textureMode, float r, float g, float b, float a)
    : StaticWaterGraphics(left, bottom, right, surface, textureId, depth, parallax, textureMode, r, g, b, a)
{
    type = kGraphicsWater;
    const float colour[4] = {r, g, b, a};
    spray.setProperties(sprayProperties(depth, colour));
    localBounds();
    waveVelocity.assign(static_cast<size_t>(points()), 0.0f);
}

void WaterGraphics::localBounds()
{
    StaticWaterGraphics::localBounds();
    localBoundsBox[3] = surfaceY + kSprayHeadroom;
}

void WaterGraphics::render()
{
    drawBand();
    spray.render();
    drawDebugDiagonal();
    applyModifiers();
}

void WaterGraphics::updateWaves()
{
    const int n = points();
    const float rest = surfaceY;
    const float dt = ParticleEmiter::stepSeconds();
    auto y = [this](int k) -> float& { return polygon.positions[2 * k + 1]; };
    // The spring step reads three points at each end; narrower water keeps its surface still.
    if (n >= 3)
    {
        auto settle = [&](int k, float target) {
            float& v = waveVelocity[static_cast<size_t>(k)];
            v += target - y(k);
            v *= kWaveDamping;
            y(k) += v * dt;
        };
        settle(1, (y(0) + y(2) + rest) / 3);
        settle(n - 2, (y(n - 3) + y(n - 1) + rest) / 3);
        // Left to right in place: the neighbours on the left already hold this step's heights.
        if (n >= 5)
            for (int k = 2; k <= n - 3; ++k)
            {
                settle(k, (y(k - 2) + y(k - 1) + y(k + 1) + y(k + 2) + rest) / 5);
                meanDisturbance += std::fabs(rest - y(k));
            }
        meanDisturbance /= static_cast<float>(n);
    }
    if (stepCount % kRippleInterval == 0)
    {
        const int r1 = engineRandom();
        const int r2 = engineRandom();
        splash(leftX + (rightX - leftX) * r2 / kRandomMax, kRippleWidth,
               r1 / kRandomMax * 2 * kRippleStrength - kRippleStrength);
    }
    ++stepCount;
    spray.stepParticles();
    if (n >= 3)
    {
        y(0) = y(1);
        y(n - 1) = y(n - 2);
    }
}

void WaterGraphics::splash(float x, float width, float strength)
{
    if (meanDisturbance > kCalmEnough)
        return;
    const long n = points();
    const float half = width / 2;
    // Two beyond either end is as far as a splash reaches; indices outside the surface are skipped.
    const long i0 = nearestIndex((x - leftX - half) / kPointSpacing, -3, n + 2);
    const long i1 = nearestIndex((x - leftX + half) / kPointSpacing, -3, n + 2);
    auto push = [&](long i, float amount) {
        if (i >= 0 && i < n)
            waveVelocity[static_cast<size_t>(i)] += amount;
    };
    for (long i = std::max(i0, -1L); i <= std::min(i1, n); ++i)
        push(i, strength);
    push(i1 + 1, strength * kNeighbourPush * 0.5f);
    push(i0 - 1, strength * kNeighbourPush * 0.5f);
    push(i1 + 2, strength * kNeighbourPush / 3);
    push(i0 - 2, strength * kNeighbourPush / 3);

    const float s = std::fabs(strength);
    if (s < kSprayStrength)
        return;
    const btVector3& origin = getOrigin().getOrigin();
    const float ox = origin.x();
    const float oy = origin.y();
    const float surface = oy + surfaceY;
    const float from = ox + x - half;
    const float to = ox + x + half;
    int made = 0;
    for (float p = from; p <= to && made < kMaxSprayCount; p += kPointSpacing, ++made)
    {
        const int r1 = engineRandom();
        const int r2 = engineRandom();
        const btVector3 velocity(-s * (2 * r2 / kRandomMax - 1), s * (3 + 3 * r1 / kRandomMax), 0);
        ParticleEmiter::emitAt(spray, velocity, btVector3(p, surface, 0), 0);
    }
    const float jets = s / kSprayStrength;
    for (int k = 0; k < jets && k < kMaxSprayCount; ++k)
    {
        ParticleEmiter::emitAt(spray, btVector3(-s, s, 0), btVector3(from, surface, 0), 2);
        ParticleEmiter::emitAt(spray, btVector3(s, s, 0), btVector3(to, surface, 0), 2);
    }
}
