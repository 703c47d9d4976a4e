#pragma once
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/ParticleProperties.h"
#include "sceneManager/So_Addition.h"

#include <LinearMath/btTransform.h>
#include <list>

// One living particle, in world coordinates.
struct Particle
{
    btTransform transform = btTransform::getIdentity();
    btVector3 velocity{0, 0, 0};
    float angularSpeed = 0;
    // Remaining physics steps.
    float life = 0;
    float color[4] = {0, 0, 0, 0};
    // Half the edge of its square.
    float size = 0;
};

// A stream of small textured squares that fly, spin, fade and shrink: an addition (type 14) that emits
// from its owner's body every step, and one drawable that draws all its particles in one batch. The
// graphics module's bursts and a water surface's spray are emitters fed by their owners instead.
// An attached emitter is owned by its scene object; the graphics module only lists its drawable.
class ParticleEmiter : public So_Addition, public GraphicsObject
{
public:
    static constexpr int kType = 14;
    // More than this many living particles in one emitter are not made (their draws are still taken).
    static constexpr size_t kMaxParticles = 100000;
    // An emitter releases at most this many particles in one step; the rest wait in the accumulator.
    static constexpr int kMaxEmittedPerStep = 1000;

    // Joins the graphics module's world list.
    explicit ParticleEmiter(const ParticleProperties& properties);
    // For emitters that another drawable owns and draws; not listed anywhere, the owner sets the properties.
    ParticleEmiter();
    ~ParticleEmiter() override;

    // Copies the block and derives the per-step colour and size changes; living particles keep theirs.
    void setProperties(const ParticleProperties& newProperties);

    static Particle makeParticle(const float startColor[4], const btVector3& velocity, const btVector3& position,
                                 float angularSpeed, float lifetime, float size);
    static void addParticle(const btVector3& position, const btVector3& velocity, ParticleEmiter& emitter,
                            float angularSpeed);
    // Spray: a random spin, and with randomness k each velocity axis scaled by a random factor in 1 +- k.
    static void emitAt(ParticleEmiter& emitter, btVector3 velocity, const btVector3& position, float randomness);
    // The graphics module's bursts: count particles flying up, turned by a random angle within the spread.
    void burst(const btVector3& position, unsigned count);
    // Once per physics step: drops the dead, moves, fades and ages the rest.
    void stepParticles();

    // So_Addition
    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    // GraphicsObject
    void render() override;
    float getDepth() override { return properties.depth; }
    void setDepth(float depth) override { properties.depth = depth; }
    btTransform getMatrix() override { return btTransform::getIdentity(); }
    btTransform& getOrigin() override { return identity; }
    void save(std::ostream& out) override;

    static So_Addition* readRecord(std::istream& in, int type);
    // The time a particle moves in one physics step.
    static float stepSeconds();

    std::list<Particle> particles;
    ParticleProperties properties;
    float colorStep[4] = {0, 0, 0, 0};
    float sizeStep = 0;
    float accumulator = 0;
    // Scales each emitted particle's velocity by a random factor from 0.5 to 1; not saved.
    bool randomSpeed = false;

private:
    void emitOne(SceneObject* owner, const btVector3& boxMin, const btVector3& boxMax);
    btTransform identity = btTransform::getIdentity();
    bool listed = false;
};
