/*
 * Creates short bursts of particles and moves, fades and removes them step by step. A constant row
 * becomes ParticleProperties, the constructor derives the fade steps from them, burst appends
 * particles to the shared list, and stepParticles advances that list. Lifetimes and fade times are
 * counted in steps, while speeds are per second and scaled by the fixed step length.
 */
#include "graphicsModule/BurstEmitter.h"

#include "core/EngineRandom.h"
#include "graphicsModule/TextureManager.h"

#include <algorithm>
#include <cmath>

namespace {
// The largest value engineRandom returns, so a draw divided by it covers 0 to 1 with both ends
// included.
constexpr float kRandomMax = 32767.0f;
constexpr float kBurstSpinRange = 5.0f;
// Half a turn to either side, so a burst leaves in every direction of the plane.
constexpr float kBurstSpread = 3.1415927f;
constexpr float kStepSeconds = 1.0f / 60.0f;

// One effect as plain constants, with the texture by name because its id is known only at run
// time. A lifetime of 40 means 40 calls of stepParticles, and the acceleration is added to the
// velocity whole on each call.
struct BurstRow
{
    const char* texture;
    float startSize;
    float endSize;
    float depth;
    float lifetime;
    float fadeTime;
    float startColor[4];
    float endColor[4];
    float speed;
    float acceleration[2];
    int additive;
};

constexpr BurstRow kDust = {"particle8.tga",       25, 30,     0, 40, 30, {0.2f, 0.2f, 0.2f, 1},
                            {0.8f, 0.8f, 0.8f, 0}, 50, {0, 3}, 0};
constexpr BurstRow kBlood = {"particle.tga", 10, 20, 0, 20, 20, {1, 0, 0, 1}, {1, 0, 0, 0}, 150, {0, -3}, 0};
constexpr BurstRow kGlow = {"particle14.tga", 25,  30,     2, 40, 30, {0.4f, 0.4f, 0.1f, 1},
                            {0.1f, 0, 0, 0},  100, {0, 3}, 1};

// Looks the texture up through the TextureManager on each call; spin, spread and a rate of 0 are
// common to all rows.
ParticleProperties fromRow(const BurstRow& row)
{
    ParticleProperties p;
    p.texture = TextureManager::getInstance()->getTextureId(row.texture);
    p.startSize = row.startSize;
    p.endSize = row.endSize;
    p.depth = row.depth;
    p.lifetime = row.lifetime;
    p.fadeTime = row.fadeTime;
    std::copy(row.startColor, row.startColor + 4, p.startColor);
    std::copy(row.endColor, row.endColor + 4, p.endColor);
    p.speed = row.speed;
    p.acceleration[0] = row.acceleration[0];
    p.acceleration[1] = row.acceleration[1];
    p.acceleration[2] = 0;
    p.spinRange = kBurstSpinRange;
    p.spread = kBurstSpread;
    p.rate = 0;
    p.additive = row.additive;
    return p;
}
} // namespace

ParticleProperties BurstEmitter::dustProperties()
{
    return fromRow(kDust);
}
ParticleProperties BurstEmitter::bloodProperties()
{
    return fromRow(kBlood);
}
ParticleProperties BurstEmitter::glowProperties()
{
    return fromRow(kGlow);
}

BurstEmitter::BurstEmitter(const ParticleProperties& properties) : properties(properties)
{
    // A fade time of 0 never fades, so the steps are never used.
    if (properties.fadeTime != 0)
    {
        // The step is start minus end and is later subtracted, so growth gives a negative step:
        // dust going from 25 to 30 over 30 steps has (25 - 30) / 30, about -0.167, and gets
        // larger. For blood, alpha falls by 1 / 20 = 0.05 a step.
        for (int i = 0; i < 4; ++i)
            colorStep[i] = (properties.startColor[i] - properties.endColor[i]) / properties.fadeTime;
        sizeStep = (properties.startSize - properties.endSize) / properties.fadeTime;
    }
}

void BurstEmitter::burst(const btVector3& position, unsigned count)
{
    const float spin = properties.spinRange;
    const float spread = properties.spread;
    for (unsigned i = 0; i < count; ++i)
    {
        // Three draws in this order, each in its own statement.
        float r1 = static_cast<float>(engineRandom());
        // Drawn in separate statements because C++ does not fix the order of calls within one
        // expression. Another order or number of draws would also shift the shared sequence for
        // every later user of engineRandom.
        float r2 = static_cast<float>(engineRandom());
        float r3 = static_cast<float>(engineRandom());
        Particle p;
        // Maps a draw of 0 to -spin and 32767 to +spin, here -5 to 5; the angle below is mapped
        // the same way.
        p.angularSpeed = -spin + 2 * spin * r1 / kRandomMax;
        float speedFactor = r2 / kRandomMax;
        float angle = -spread + 2 * spread * r3 / kRandomMax;
        // Angle 0 points along +y and positive angles turn towards -x. The random factor from 0 to
        // 1 spreads the particles over a disc instead of a ring.
        p.velocity =
            btVector3(-properties.speed * std::sin(angle), properties.speed * std::cos(angle), 0) * speedFactor;
        p.position = position;
        p.life = properties.lifetime;
        std::copy(properties.startColor, properties.startColor + 4, p.color);
        p.size = properties.startSize;
        particles.push_back(p);
    }
}

void BurstEmitter::stepParticles()
{
    // Removal comes before movement, so a particle whose life reaches 0 in this call stays in the
    // list until the next one.
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.life <= 0; }),
                    particles.end());
    const btVector3 acceleration(properties.acceleration[0], properties.acceleration[1], 0);
    for (Particle& p : particles)
    {
        // Velocity changes before position, so dust with no vertical speed already moves 3 / 60 =
        // 0.05 in its first step.
        p.velocity += acceleration;
        p.position += p.velocity * kStepSeconds;
        p.angle += p.angularSpeed * kStepSeconds;
        // Dust starts with life 40 and fade time 30, so it keeps its first colour and size for 11
        // steps, life 40 down to 30, and changes from 29 on. With a fade time of 0 this is false
        // for every particle left in the list, as their life is above 0.
        if (properties.fadeTime > p.life)
        {
            for (int i = 0; i < 4; ++i)
                p.color[i] -= colorStep[i];
            p.size -= sizeStep;
        }
        p.life -= 1;
    }
}
