#pragma once
#include "graphicsModule/ParticleProperties.h"

#include <LinearMath/btVector3.h>
#include <string>
#include <vector>

// One of the graphics module's three burst sources (dust, blood, glow): it never emits by itself,
// takes particles from the module's burst calls and ages them once per physics step. It keeps the
// particles' motion so they can be drawn once particle drawing exists; it draws nothing yet.
class BurstEmitter
{
public:
    struct Particle
    {
        btVector3 position{0, 0, 0};
        btVector3 velocity{0, 0, 0};
        float angle = 0;
        float angularSpeed = 0;
        float life = 0;
        float color[4] = {0, 0, 0, 0};
        float size = 0;
    };

    // The three sources' parameter rows.
    static ParticleProperties dustProperties();
    static ParticleProperties bloodProperties();
    static ParticleProperties glowProperties();

    explicit BurstEmitter(const ParticleProperties& properties);

    // Adds count particles at the position, flying up turned by a random angle within the spread;
    // takes exactly three engine random draws per particle.
    void burst(const btVector3& position, unsigned count);
    // One physics step: moves, fades and ages the particles and drops the dead ones.
    void stepParticles();

    ParticleProperties properties;
    std::vector<Particle> particles;

private:
    float colorStep[4] = {0, 0, 0, 0};
    float sizeStep = 0;
};
