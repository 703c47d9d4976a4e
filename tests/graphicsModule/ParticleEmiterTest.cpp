/*
 * Checks how an emitter gives birth to particles, moves, fades and removes them, and how it is
 * saved and read back. Most tests hang an emitter on a scene object, advance the scene with
 * steps() and look straight into the emitter's particle list; two call the emitter's own functions
 * without a scene. Births draw from the engine's shared random state, so a test that predicts them
 * copies that state just before the birth and replays it through Draws. Loops over several cases
 * destroy the scene after each one, so that the next starts from an empty scene.
 */
#include "sceneManager/SceneTestSupport.h"

#include "RecordCheck.h"
#include "core/EngineRandom.h"
#include "graphicsModule/ParticleEmiter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The settings the tests vary from. spinRange and spread are half-widths: spin is drawn from -2 to
// 2 and the turn from -0.5 to 0.5. With fadeTime 0 a particle keeps its start size and colour, so
// the end size of 8 has an effect only in tests that set a fade time.
ParticleProperties streamOf(float rate, float lifetime)
{
    ParticleProperties p;
    p.startSize = 4;
    p.lifetime = lifetime;
    p.startColor[0] = p.startColor[1] = p.startColor[2] = p.startColor[3] = 1;
    p.fadeTime = 0;
    p.endSize = 8;
    p.speed = 60;
    p.spinRange = 2;
    p.spread = 0.5f;
    p.rate = rate;
    return p;
}

// The engine generator replayed from a saved state, to name the draws a particle took.
struct Draws
{
    explicit Draws(uint32_t state) : state(state) {}
    // Must stay the same arithmetic as the engine's generator, including the wrap of the 32-bit
    // state. The result is a whole number from 0 to 32767, which is why the expectations divide by
    // 32767 to get a fraction from 0 to 1, both ends included.
    float next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 16) & 0x7fff);
    }
    uint32_t state;
};

class ParticleEmiterTest : public SceneTest
{
protected:
    // Hands the emitter to its owner and returns the pointer for inspection; the tests do not use
    // it again once SceneManager::destroy() has run.
    ParticleEmiter* attach(SceneObject* owner, const ParticleProperties& properties)
    {
        auto* emitter = new ParticleEmiter(properties);
        owner->addAddition(emitter);
        return emitter;
    }
};
} // namespace

TEST_F(ParticleEmiterTest, FractionalRatesCarryOverBetweenSteps)
{
    struct Case
    {
        float rate;
        std::vector<size_t> perStep;
    };
    const Case cases[] = {
        {0.25f, {0, 0, 0, 1, 0, 0, 0, 1}},
        {2.5f, {2, 3, 2, 3, 2, 3}},
        {1.0f, {1, 1, 1}},
        {0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        // A lifetime of 1000 steps outlasts every case, so no particle dies and the growth of the
        // list equals the births.
        ParticleEmiter* emitter = attach(addBox(0, 0, 10, 10, 0), streamOf(c.rate, 1000));
        size_t before = 0;
        for (size_t step = 0; step < c.perStep.size(); ++step)
        {
            steps(1);
            // The fraction left over from one step counts towards the next. At rate 2.5 the first
            // step gives 2 and keeps 0.5, and the second reaches 3.0 and gives 3.
            EXPECT_EQ(emitter->particles.size() - before, c.perStep[step]) << "step " << step + 1;
            before = emitter->particles.size();
        }
        SceneManager::destroy();
    }
}

TEST_F(ParticleEmiterTest, AParticleOfLifetimeLIsRemovedInStepLPlusOne)
{
    for (float lifetime : {1.0f, 5.0f, 20.0f})
    {
        SCOPED_TRACE(testing::Message() << "lifetime " << lifetime);
        ParticleEmiter* emitter = attach(addBox(0, 0, 10, 10, 0), streamOf(1, lifetime));
        steps(1);
        ASSERT_EQ(emitter->particles.size(), 1u);
        // Written in place, as the level logic does: no more particles.
        emitter->properties.rate = 0;
        const btVector3 born = emitter->particles.front().transform.getOrigin();
        // Life starts at the full lifetime and drops by one in each step after the birth. With
        // lifetime 5 it is 0 after five steps, yet the particle is still listed; the next step
        // takes it out.
        for (int step = 1; step <= lifetime; ++step)
        {
            steps(1);
            ASSERT_EQ(emitter->particles.size(), 1u) << "step " << step << " after birth";
        }
        EXPECT_NE(emitter->particles.front().transform.getOrigin(), born);
        EXPECT_EQ(emitter->particles.front().life, 0.0f);
        steps(1);
        EXPECT_TRUE(emitter->particles.empty());
        SceneManager::destroy();
    }
}

TEST_F(ParticleEmiterTest, EachParticleTakesItsDrawsInAFixedOrder)
{
    struct Case
    {
        const char* name;
        bool circle;
        bool randomSpeed;
        float angle;
    };
    const Case cases[] = {
        {"box", false, false, 0},
        {"turned box, random speed", false, true, 0.7f},
        {"circle", true, false, 0},
        {"circle, random speed", true, true, -1.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The angle is not given to the factories: both shapes are turned below through the world
        // transform, which keeps the position at (100, 50).
        PhysicsObject* body = c.circle ? PhysicsObject::makeCircleBody(100, 50, 20, 0, 0.5f, 0)
                                       : PhysicsObject::makeBoxBody(100, 50, 30, 10, 0, 0.5f, 0);
        btTransform placed = body->body->getWorldTransform();
        placed.setRotation(btQuaternion(btVector3(0, 0, 1), c.angle));
        body->body->setWorldTransform(placed);
        auto* owner = new SceneObject(body, boxDrawing(30, 10, body), 0);
        SceneManager::getInstance()->addObject(owner);
        ParticleEmiter* emitter = attach(owner, streamOf(1, 100));
        emitter->randomSpeed = c.randomSpeed;

        btVector3 boxMin, boxMax;
        // Read after the turn, because the birth area is the upright bounding box of the turned
        // body, not the turned rectangle itself. For the circle, half the box's width serves as
        // the radius.
        body->body->getAabb(boxMin, boxMax);
        // Copied as the last thing before the step, so that draws made during setup do not shift
        // the replay.
        Draws draws(engineRandomState);
        steps(1);
        ASSERT_EQ(emitter->particles.size(), 1u);
        const Particle& p = emitter->particles.front();

        // Each draw gets its own statement where the order matters, since C++ does not fix the
        // order in which operands of one expression are evaluated. In a box the first draw sets y
        // and the second x; in a circle the first sets the distance and the second the angle.
        const float r1 = draws.next();
        const float r2 = draws.next();
        btVector3 expected;
        if (c.circle)
        {
            const float d = (boxMax.x() - boxMin.x()) / 2 * r1 / 32767;
            const float a = 6.2831855f * r2 / 32767;
            expected = btVector3(100 - d * std::sin(a), 50 + d * std::cos(a), 0);
        }
        else
            expected = btVector3(boxMin.x() + (boxMax.x() - boxMin.x()) * r2 / 32767,
                                 boxMin.y() + (boxMax.y() - boxMin.y()) * r1 / 32767, 0);
        // A draw of 0 gives -2 and a draw of 32767 gives 2; the turn below spans -0.5 to 0.5 in
        // the same way.
        const float spin = -2 + 4 * draws.next() / 32767;
        const float turn = -0.5f + 1.0f * draws.next() / 32767;
        // The fifth draw happens only with randomSpeed and scales the speed to between half and
        // full. Without it, nothing may be drawn here, or the next particle's values would shift.
        const float factor = c.randomSpeed ? draws.next() / 32767 * 0.5f + 0.5f : 1.0f;
        // Equal states mean that the emitter took as many draws as the replay: four, or five with
        // random speed.
        EXPECT_EQ(engineRandomState, draws.state) << "the number of draws";

        EXPECT_FLOAT_EQ(p.angularSpeed, spin);
        // Born in this step's update, after the living particles moved: it has not moved yet.
        EXPECT_NEAR(p.transform.getOrigin().x(), expected.x(), 1e-3);
        EXPECT_NEAR(p.transform.getOrigin().y(), expected.y(), 1e-3);
        // Heading 0 points along +y and grows counter-clockwise, hence -sin for x and cos for y.
        // The body's angle is added to the random turn, so the stream turns with its owner.
        const float heading = c.angle + turn;
        EXPECT_NEAR(p.velocity.x(), -60 * factor * std::sin(heading), 1e-3);
        EXPECT_NEAR(p.velocity.y(), 60 * factor * std::cos(heading), 1e-3);
        EXPECT_EQ(p.life, 100.0f);
        EXPECT_EQ(p.size, 4.0f);
        SceneManager::destroy();
    }
}

TEST_F(ParticleEmiterTest, FadingApproachesButDoesNotReachTheEndValues)
{
    ParticleProperties faded = streamOf(1, 10);
    faded.fadeTime = 5;
    faded.endColor[3] = 0;
    ParticleProperties steady = faded;
    steady.fadeTime = 0;
    SceneObject* owner = addBox(0, 0, 10, 10, 0);
    ParticleEmiter* fading = attach(owner, faded);
    ParticleEmiter* still = attach(owner, steady);
    steps(1);
    // Stops further births, so each list holds just the particle from the first step.
    fading->properties.rate = still->properties.rate = 0;
    // Ten steps bring the life of 10 down to 0, the last state that can be inspected; an eleventh
    // would remove both particles.
    steps(10);
    ASSERT_EQ(fading->particles.size(), 1u);
    ASSERT_EQ(still->particles.size(), 1u);
    // Faded in the 4 steps whose remaining life was below 5: 4 of the 5 steps to the end values.
    const Particle& f = fading->particles.front();
    // Each fading step covers a fifth of the way: alpha goes 1 - 4 * 0.2 = 0.2, and size 4 + 4 *
    // 0.8 = 7.2.
    EXPECT_NEAR(f.color[3], 0.2f, 1e-5);
    EXPECT_NEAR(f.size, 7.2f, 1e-5);
    const Particle& s = still->particles.front();
    EXPECT_EQ(s.color[3], 1.0f);
    EXPECT_EQ(s.size, 4.0f);
}

TEST_F(ParticleEmiterTest, ParticlesFollowTheirVelocityAndAccelerationInWorldSpace)
{
    ParticleProperties p = streamOf(1, 100);
    // Without spread the heading is exactly the body's axis, so x must stay unchanged and y can be
    // worked out by hand.
    p.spread = 0;
    p.spinRange = 0;
    p.acceleration[1] = -6;
    SceneObject* owner = addBox(0, 0, 10, 10, 0);
    ParticleEmiter* emitter = attach(owner, p);
    steps(1);
    emitter->properties.rate = 0;
    const btVector3 born = emitter->particles.front().transform.getOrigin();
    steps(10);
    // Straight up the body's axis; every step adds the acceleration, then moves by a 60th of a second.
    const Particle& moved = emitter->particles.front();
    EXPECT_NEAR(moved.velocity.y(), 0.0f, 1e-4);
    EXPECT_NEAR(moved.velocity.x(), 0.0f, 1e-6);
    // The speeds used for moving run 54, 48, down to 0, a mean of 27 over ten steps, so 27 * 10 /
    // 60 = 4.5. Moving before accelerating would give 5.5 instead.
    const float travelled = (60 - 6 + 60 - 60) / 2.0f * 10 / 60.0f;
    EXPECT_NEAR(moved.transform.getOrigin().y() - born.y(), travelled, 1e-3);
    EXPECT_NEAR(moved.transform.getOrigin().x(), born.x(), 1e-5);
}

TEST_F(ParticleEmiterTest, AnEmitterWithoutABodyOnlyAgesItsParticles)
{
    // Called at once, as level code may, for an owner without a body.
    SceneObject bodiless(nullptr, nullptr, SceneObject::kKindBodyless);
    ParticleEmiter emitter;
    // The rate of 3 would give births in every update if the owner had a body; here it must give
    // none.
    emitter.setProperties(streamOf(3, 5));
    ParticleEmiter::addParticle(btVector3(1, 2, 0), btVector3(0, 0, 0), emitter, 0);
    // Taken after addParticle, so only draws made by the updates could change the state.
    const uint32_t before = engineRandomState;
    // Lifetime 5: moved in five updates, gone in the sixth.
    for (int step = 0; step < 5; ++step)
        emitter.update(&bodiless);
    EXPECT_EQ(emitter.particles.size(), 1u);
    emitter.update(&bodiless);
    EXPECT_TRUE(emitter.particles.empty());
    EXPECT_EQ(engineRandomState, before);
}

TEST_F(ParticleEmiterTest, SprayDrawsSpinAndOptionalSpreadInOrder)
{
    ParticleEmiter spray;
    spray.setProperties(streamOf(0, 30));
    Draws draws(engineRandomState);
    // A last argument of 0 keeps the given velocity as it is, z included, and costs one draw, for
    // the spin.
    ParticleEmiter::emitAt(spray, btVector3(10, 20, 5), btVector3(1, 2, 0), 0);
    const float spin = -2 + 4 * draws.next() / 32767;
    ParticleEmiter::emitAt(spray, btVector3(10, 20, 5), btVector3(1, 2, 0), 2);
    const float spin2 = -2 + 4 * draws.next() / 32767;
    const float r2 = draws.next();
    const float r3 = draws.next();
    EXPECT_EQ(engineRandomState, draws.state);
    ASSERT_EQ(spray.particles.size(), 2u);
    const Particle& plain = spray.particles.front();
    EXPECT_FLOAT_EQ(plain.angularSpeed, spin);
    EXPECT_EQ(plain.velocity, btVector3(10, 20, 5));
    const Particle& spread = spray.particles.back();
    EXPECT_FLOAT_EQ(spread.angularSpeed, spin2);
    // The spread of 2 multiplies each axis by its own factor from 1 - 2 to 1 + 2, so x ranges from
    // -10 to 30. The y factor is drawn before the x factor, and z is set to 0 rather than scaled.
    EXPECT_FLOAT_EQ(spread.velocity.x(), 10 * (-1 + 4 * r3 / 32767));
    EXPECT_FLOAT_EQ(spread.velocity.y(), 20 * (-1 + 4 * r2 / 32767));
    EXPECT_EQ(spread.velocity.z(), 0.0f);
    EXPECT_EQ(spread.life, 30.0f);
}

TEST_F(ParticleEmiterTest, RecordsHoldTwentyOneValuesAndReadBackAsWritten)
{
    // The leading 14 selects the kind of addition; the 21 values follow it. The text must end in a
    // blank, because the writer puts one after the last value and the round trip compares the
    // whole string.
    const std::string text = "14 10 0.5 unknown 40 1 0.5 0.25 1 30 20 0 0 0 0 150 0 -3 5 3.14159 0.25 1 ";
    recordCheck::expectAdditionRoundTrip(text);
    std::istringstream in(text);
    std::unique_ptr<So_Addition> read(So_Addition::read(in));
    // The cast is unchecked and relies on the leading 14 producing an emitter; ownership stays
    // with the unique_ptr.
    auto* emitter = static_cast<ParticleEmiter*>(read.get());
    EXPECT_EQ(emitter->properties.rate, 0.25f);
    EXPECT_EQ(emitter->properties.additive, 1);
    EXPECT_EQ(emitter->properties.texture, -1);
    EXPECT_EQ(emitter->properties.acceleration[2], 0.0f);
    // Not part of the record: the per-step colour change is worked out again on reading, from red
    // 1 to red 0 over 30 steps.
    EXPECT_FLOAT_EQ(emitter->colorStep[0], (1.0f - 0) / 30);
    EXPECT_EQ(emitter->accumulator, 0.0f);
    EXPECT_FALSE(emitter->randomSpeed);

    std::vector<std::string> broken;
    // Cuts the record after each value but the last, so each prefix ends cleanly between values
    // and is merely too short. The loop bound leaves out the final blank, which would give the
    // complete, valid record.
    for (size_t cut = 0; cut + 1 < text.size(); ++cut)
        if (text[cut] == ' ')
            broken.push_back(text.substr(0, cut + 1));
    // Complete records can be refused too: here for a rate that is far too large, then for one
    // that is not a number, then for a last value that does not parse.
    broken.push_back("14 10 0.5 unknown 40 1 0.5 0.25 1 30 20 0 0 0 0 150 0 -3 5 3.14159 1e9 1 ");
    broken.push_back("14 10 0.5 unknown 40 1 0.5 0.25 1 30 20 0 0 0 0 150 0 -3 5 3.14159 nan 1 ");
    broken.push_back("14 10 0.5 unknown 40 1 0.5 0.25 1 30 20 0 0 0 0 150 0 -3 5 3.14159 0.25 x ");
    for (const std::string& t : broken)
        recordCheck::expectCorruptAddition(t);
}
