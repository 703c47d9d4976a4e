/*
 * Simulates particles and draws them as textured quads in one batch. Each step first drops, moves
 * and fades the particles already there and then releases new ones from the owner's body, so a new
 * particle stays at its birthplace until the next step. setProperties has to run before fading
 * starts, since it derives the colour and size changes that stepParticles subtracts. The number
 * and order of the random draws are kept fixed, which is why the limit on living particles is
 * tested only after the draws are taken.
 */
#include "graphicsModule/ParticleEmiter.h"

#include "core/EngineRandom.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"

#include <BulletCollision/CollisionShapes/btConvex2dShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <GL/gl.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>
#include <cmath>

namespace {
constexpr float kRandomMax = 32767.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDefaultStepSeconds = 1.0f / 60.0f;
// A particle's square, turned any way, stays within this many half-edges of its centre.
constexpr float kCullReach = 1.42f;
// A record asking for more particles per step than this is not a real emitter.
constexpr float kMaxRecordRate = 1000.0f;
const btVector3 kSpinAxis(0, 0, 1);

// Takes the draw as an argument instead of drawing itself, so the caller fixes the order of draws.
// Between -2 and 2, a draw of 0 gives -2 and a draw of 32767 gives 2.
float randomBetween(float low, float high, int draw)
{
    return low + (high - low) * static_cast<float>(draw) / kRandomMax;
}

// Recognises only a sphere wrapped in Bullet's 2D convex shape; a bare sphere gives false, as does
// null. The type test must come before the cast, which checks nothing itself.
bool isCircle(const btCollisionShape* shape)
{
    if (!shape || shape->getShapeType() != CONVEX_2D_SHAPE_PROXYTYPE)
        return false;
    const btCollisionShape* child = static_cast<const btConvex2dShape*>(shape)->getChildShape();
    return child && child->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

bool listedInWorld(GraphicsObject* object)
{
    if (!GraphicsModule::exists())
        return false;
    const std::vector<GraphicsObject*>& objects = GraphicsModule::getInstance()->worldObjects;
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}
} // namespace

ParticleEmiter::ParticleEmiter(const ParticleProperties& newProperties) : So_Addition(kType)
{
    setProperties(newProperties);
    // With no graphics module the emitter stays unlisted, and the destructor then leaves the world
    // list alone.
    if (GraphicsModule::exists())
    {
        GraphicsModule::getInstance()->addObject(this);
        listed = true;
    }
}

ParticleEmiter::ParticleEmiter() : So_Addition(kType) {}

ParticleEmiter::~ParticleEmiter()
{
    // The flag only records that the emitter once joined, so the list itself is searched before
    // detaching.
    if (listed && listedInWorld(this))
        GraphicsModule::getInstance()->detachObject(this);
}

void ParticleEmiter::setProperties(const ParticleProperties& newProperties)
{
    properties = newProperties;
    // A fade time of 0 never fades, so the steps would never be used.
    const float fade = properties.fadeTime;
    // Start minus end, subtracted later: from 1 to 0 over 20 steps gives 0.05 a step. The steps
    // belong to the emitter, so particles already alive fade by the new ones too.
    for (int i = 0; i < 4; ++i)
        colorStep[i] = fade != 0.0f ? (properties.startColor[i] - properties.endColor[i]) / fade : 0.0f;
    sizeStep = fade != 0.0f ? (properties.startSize - properties.endSize) / fade : 0.0f;
}

float ParticleEmiter::stepSeconds()
{
    if (physicsModule && physicsModule->period > 0.0)
        return static_cast<float>(physicsModule->period);
    return kDefaultStepSeconds;
}

Particle ParticleEmiter::makeParticle(const float startColor[4], const btVector3& velocity, const btVector3& position,
                                      float angularSpeed, float lifetime, float size)
{
    Particle p;
    p.transform.setIdentity();
    p.transform.setOrigin(position);
    p.velocity = velocity;
    p.angularSpeed = angularSpeed;
    p.life = lifetime;
    std::copy(startColor, startColor + 4, p.color);
    p.size = size;
    return p;
}

void ParticleEmiter::addParticle(const btVector3& position, const btVector3& velocity, ParticleEmiter& emitter,
                                 float angularSpeed)
{
    if (emitter.particles.size() >= kMaxParticles)
        return;
    const ParticleProperties& p = emitter.properties;
    emitter.particles.push_back(makeParticle(p.startColor, velocity, position, angularSpeed, p.lifetime, p.startSize));
}

void ParticleEmiter::emitAt(ParticleEmiter& emitter, btVector3 velocity, const btVector3& position, float randomness)
{
    const float spin = emitter.properties.spinRange;
    const int r1 = engineRandom();
    const float angularSpeed = randomBetween(-spin, spin, r1);
    if (randomness != 0.0f)
    {
        const int r2 = engineRandom();
        const int r3 = engineRandom();
        // With randomness 0.2 the factor runs from 0.8 (draw 0) to 1.2 (draw 32767). The second
        // draw scales y and the third scales x.
        velocity.setX(velocity.x() * ((1 - randomness) + 2 * randomness * r3 / kRandomMax));
        velocity.setY(velocity.y() * ((1 - randomness) + 2 * randomness * r2 / kRandomMax));
        velocity.setZ(0);
    }
    addParticle(position, velocity, emitter, angularSpeed);
}

void ParticleEmiter::burst(const btVector3& position, unsigned count)
{
    const float spin = properties.spinRange;
    const float spread = properties.spread;
    const float speed = properties.speed;
    for (unsigned i = 0; i < count; ++i)
    {
        // Three draws in this order, each in its own statement.
        const int r1 = engineRandom();
        const int r2 = engineRandom();
        const int r3 = engineRandom();
        const float angularSpeed = randomBetween(-spin, spin, r1);
        const float speedFactor = r2 / kRandomMax;
        const float angle = randomBetween(-spread, spread, r3);
        // Angle 0 points straight up and a positive angle turns the flight to the left. The factor
        // from 0 to 1 makes the burst fill its fan instead of forming a ring.
        const btVector3 velocity = btVector3(-speed * std::sin(angle), speed * std::cos(angle), 0) * speedFactor;
        // A full emitter skips the particle but not the loop, so a burst takes three draws per
        // requested particle either way.
        if (particles.size() < kMaxParticles)
            particles.push_back(makeParticle(properties.startColor, velocity, position, angularSpeed,
                                             properties.lifetime, properties.startSize));
    }
}

void ParticleEmiter::stepParticles()
{
    const btVector3 acceleration(properties.acceleration[0], properties.acceleration[1], 0);
    const float dt = stepSeconds();
    for (auto it = particles.begin(); it != particles.end();)
    {
        Particle& p = *it;
        // Tested before moving: a lifetime of 3 is moved in three steps and erased in the fourth.
        // The erase returns the next element, so the iterator must not be advanced again.
        if (p.life <= 0)
        {
            it = particles.erase(it);
            continue;
        }
        // Added whole, not scaled by dt, while the velocity is scaled below; a different physics
        // period therefore changes the acceleration per second.
        p.velocity += acceleration;
        btTransform moved;
        btTransformUtil::integrateTransform(p.transform, p.velocity, btVector3(0, 0, p.angularSpeed), dt, moved);
        p.transform = moved;
        // With lifetime 60 and fade time 20, the changes fall on the steps that begin with a life
        // of 19 down to 1.
        if (properties.fadeTime > p.life)
        {
            for (int i = 0; i < 4; ++i)
                p.color[i] -= colorStep[i];
            p.size -= sizeStep;
        }
        p.life -= 1;
        ++it;
    }
}

void ParticleEmiter::update(SceneObject* owner)
{
    stepParticles();
    // Without a body nothing accumulates, but the particles already in flight have been stepped
    // above.
    if (!owner || !owner->physics || !owner->physics->body)
        return;
    accumulator += properties.rate;
    btRigidBody* body = owner->physics->body;
    btVector3 boxMin, boxMax;
    body->getAabb(boxMin, boxMax);
    // A rate of 2.5 releases two particles and keeps 0.5, so the next step releases three. What
    // the per-step limit holds back also stays in the accumulator.
    for (int emitted = 0; accumulator >= 1.0f && emitted < kMaxEmittedPerStep; ++emitted)
    {
        emitOne(owner, boxMin, boxMax);
        accumulator -= 1.0f;
    }
}

void ParticleEmiter::emitOne(SceneObject* owner, const btVector3& boxMin, const btVector3& boxMax)
{
    btRigidBody* body = owner->physics->body;
    const btTransform& at = body->getWorldTransform();
    // The draws come in a fixed order, each in its own statement: position, spin, direction, speed.
    btVector3 position;
    if (isCircle(body->getCollisionShape()))
    {
        const int r1 = engineRandom();
        // Half the width of the bounding box serves as the radius. The distance is uniform along
        // it, not over the area, so births are denser near the centre.
        const float distance = (boxMax.x() - boxMin.x()) / 2 * r1 / kRandomMax;
        const int r2 = engineRandom();
        const float angle = kTwoPi * r2 / kRandomMax;
        position = at.getOrigin() + btVector3(-distance * std::sin(angle), distance * std::cos(angle), 0);
    }
    else
    {
        const int r1 = engineRandom();
        // The point is taken from the axis-aligned bounds, so for a turned body it can lie outside
        // the shape itself. The y draw comes before the x draw.
        const float y = randomBetween(boxMin.y(), boxMax.y(), r1);
        const int r2 = engineRandom();
        const float x = randomBetween(boxMin.x(), boxMax.x(), r2);
        position = btVector3(x, y, 0);
    }
    const int r3 = engineRandom();
    const float angularSpeed = randomBetween(-properties.spinRange, properties.spinRange, r3);
    // Speed points along the body's own up axis, so turning the body turns the stream; the spread
    // is then applied around that direction.
    const btVector3 up = at.getBasis() * btVector3(0, properties.speed, 0);
    const int r4 = engineRandom();
    const float turn = randomBetween(-properties.spread, properties.spread, r4);
    btVector3 velocity = up.rotate(kSpinAxis, turn);
    if (randomSpeed)
    {
        // This fifth draw is taken only with randomSpeed set, so the flag also shifts the random
        // numbers that follow.
        const int r5 = engineRandom();
        velocity *= r5 / kRandomMax * 0.5f + 0.5f;
    }
    if (particles.size() < kMaxParticles)
        particles.push_back(makeParticle(properties.startColor, velocity, position, angularSpeed, properties.lifetime,
                                         properties.startSize));
}

void ParticleEmiter::render()
{
    if (particles.empty())
        return;
    const RenderContext& view = renderContext();
    const bool additive = properties.additive != 0;
    glPushMatrix();
    // One-to-one blending adds the full colour whatever its alpha, so an additive particle fades
    // through its red, green and blue values.
    if (additive)
        glBlendFunc(GL_ONE, GL_ONE);
    applyCameraTransform(1.0f);
    // The texture has to be bound before glBegin, since OpenGL accepts no state change of this
    // kind until glEnd.
    TextureManager::getInstance()->bind(properties.texture);
    const float z = properties.depth;
    glBegin(GL_QUADS);
    for (const Particle& p : particles)
    {
        const float s = p.size;
        const btVector3& o = p.transform.getOrigin();
        const float x = o.x();
        const float y = o.y();
        const float reach = kCullReach * s;
        if (x + reach < view.visibleLeft || x - reach > view.visibleRight || y + reach < view.visibleBottom ||
            y - reach > view.visibleTop)
            continue;
        const btMatrix3x3& m = p.transform.getBasis();
        // (u, f) is the turned offset from the centre to corner (s, s), and (w, h) to corner (s,
        // -s); the other two corners are their negatives. Unturned with s = 2 they are (2, 2) and
        // (2, -2).
        const float u = m[0][0] * s + m[0][1] * s;
        const float f = m[1][0] * s + m[1][1] * s;
        const float w = m[0][0] * s - m[0][1] * s;
        const float h = m[1][0] * s - m[1][1] * s;
        glColor4f(p.color[0], p.color[1], p.color[2], p.color[3]);
        glTexCoord2f(0, 0);
        glVertex3f(x - u, y - f, z);
        glTexCoord2f(0, 1);
        glVertex3f(x - w, y - h, z);
        glTexCoord2f(1, 1);
        glVertex3f(x + u, y + f, z);
        glTexCoord2f(1, 0);
        glVertex3f(x + w, y + h, z);
    }
    glEnd();
    // The usual alpha blending is set outright, not read back, so the emitter counts on it being
    // the mode in force between drawables.
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPopMatrix();
}

void ParticleEmiter::save(std::ostream& out) const
{
    // Living particles, the accumulator and randomSpeed are not written, so a loaded emitter
    // starts empty.
    So_Addition::save(out);
    saveParticleProperties(out, properties);
}

void ParticleEmiter::save(std::ostream& out)
{
    // The cast selects the const overload; a plain call would pick this method again and never
    // return.
    static_cast<const ParticleEmiter*>(this)->save(out);
}

So_Addition* ParticleEmiter::readRecord(std::istream& in, int)
{
    ParticleProperties read = readParticleProperties(in);
    // Written as a negated comparison so that a NaN rate is rejected too. The test precedes
    // construction, because a new emitter may join the world list at once.
    if (!(read.rate <= kMaxRecordRate))
        throw fileCorrupted();
    return new ParticleEmiter(read);
}
