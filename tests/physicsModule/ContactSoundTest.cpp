/*
 * Tests how the physics step turns contacts between bodies into dust, thuds and rolling sounds. In
 * most tests nothing really collides: a manifold filled by hand joins two boxes that stand far
 * apart, one step runs, and the recorded sound events and the dust emitter are read. Simulation is
 * switched off for these, so the chosen distance, age and impulse reach the step unchanged. The
 * last test turns it on and drops a box, so that Bullet makes the contacts itself.
 */
#include "sceneManager/SceneTestSupport.h"

#include "core/Engine.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TestGlWindow.h"

#include <SDL/SDL_mixer.h>

#include <filesystem>

namespace {
struct ContactPoint
{
    // Follows Bullet's sign: negative means the bodies overlap, so -1 is one unit deep.
    float distance;
    int lifetime;
    float impulse;
};

// Contacts are put into the dispatcher by hand while the world is locked, so each case meets the
// step exactly as written; the listener stands at the contact, where a sound has its full volume.
class ContactSoundTest : public SceneTest
{
protected:
    // Both skips come before the boxes are made, so a, b and manifold can still be null when
    // TearDown runs.
    void SetUp() override
    {
        SceneTest::SetUp();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        if (!std::filesystem::exists(TestEnvironment::gameFolder() + "sound/thud.wav"))
            GTEST_SKIP() << "the generated sounds are missing";
        Engine::getInstance()->addModule(GraphicsModule::getInstance());
        startSounds();
        SoundManager::listenerPosition = [](float& x, float& y) {
            x = kContactX;
            y = kContactY;
        };
        simulationEnabled = false;
        // The sizes are half extents and the last argument is the mass. With 200 between their
        // centres the boxes never touch by themselves.
        a = addBox(-100, 0, 5, 5, 1);
        b = addBox(100, 0, 5, 5, 1);
    }

    // The manifold goes back to the dispatcher while the world still exists; the base TearDown
    // comes after it.
    void TearDown() override
    {
        if (manifold)
            physicsModule->getWorld()->getDispatcher()->releaseManifold(manifold);
        SceneTest::TearDown();
    }

    // Replaces the previous manifold, so one hand-made manifold exists at a time. The points keep
    // the order given, which matters because an impact ends the look at the rest.
    void touch(const std::vector<ContactPoint>& points)
    {
        if (manifold)
            physicsModule->getWorld()->getDispatcher()->releaseManifold(manifold);
        manifold = physicsModule->getWorld()->getDispatcher()->getNewManifold(a->physics->body, b->physics->body);
        for (const ContactPoint& p : points)
        {
            btManifoldPoint point(btVector3(5, 0, 0), btVector3(-5, 0, 0), btVector3(1, 0, 0), p.distance);
            point.m_positionWorldOnA = btVector3(kContactX, kContactY, 0);
            point.m_positionWorldOnB = btVector3(kContactX, kContactY, 0);
            // The manifold stores its own copy of the point, so age and impulse are written to the
            // stored one through the returned index.
            int index = manifold->addManifoldPoint(point);
            manifold->getContactPoint(index).m_lifeTime = p.lifetime;
            manifold->getContactPoint(index).m_appliedImpulse = p.impulse;
        }
    }

    size_t dustParticles() const { return GraphicsModule::getInstance()->dustEmitter->particles.size(); }

    // Counts starts only; a Stop event for the same sound is left out.
    std::vector<SoundEvent> played(const std::string& name) const
    {
        std::vector<SoundEvent> found;
        for (const SoundEvent& event : sounds)
            if (event.kind == SoundEvent::Play && event.name == name)
                found.push_back(event);
        return found;
    }

    static constexpr float kContactX = 0;
    static constexpr float kContactY = 5;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    btPersistentManifold* manifold = nullptr;
};

struct ImpactCase
{
    ContactPoint point;
    size_t particles;
    int volume; // of the thud; 0 for none
};

const ImpactCase kImpactCases[] = {
    {{-1, 1, 250}, 2, 125},   {{-1, 1, 300}, 3, 128},
    {{-1, 1, 199.9f}, 1, 99}, {{-1, 1, 100}, 0, 0}, // the impulse must be above 100
    {{-1, 2, 250}, 0, 0},                           // only a new contact is an impact
    {{-0.5f, 1, 250}, 0, 0},                        // and only a deep one
};
} // namespace

TEST_F(ContactSoundTest, ImpactsRaiseDustAndThudByTheirImpulse)
{
    for (const ImpactCase& c : kImpactCases)
    {
        // Sounds and particles outlast a step, so both are emptied to count this case alone.
        sounds.clear();
        GraphicsModule::getInstance()->dustEmitter->particles.clear();
        touch({c.point});
        steps(1);
        std::vector<SoundEvent> thuds = played("thud.wav");
        EXPECT_EQ(dustParticles(), c.particles) << "impulse " << c.point.impulse;
        if (c.volume == 0)
            EXPECT_TRUE(thuds.empty()) << "impulse " << c.point.impulse;
        else
        {
            ASSERT_EQ(thuds.size(), 1u) << "impulse " << c.point.impulse;
            EXPECT_EQ(thuds[0].volume, c.volume);
            EXPECT_EQ(thuds[0].owner, 1);
        }
        // Stops all mixer channels, so a thud still sounding cannot affect the next case.
        Mix_HaltChannel(-1);
    }
}

TEST_F(ContactSoundTest, RollingPlaysWhileBodiesSlideAndStopsTheFirstStepNothingRolls)
{
    // A contact of age 5 without impulse is no impact, which leaves rolling as the only possible
    // sound. At speed 10 it plays with volume 10.
    touch({{0, 5, 0}});
    a->physics->body->setLinearVelocity(btVector3(10, 0, 0));
    steps(1);
    std::vector<SoundEvent> rolls = played("roll.wav");
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0].volume, 10);
    EXPECT_EQ(rolls[0].owner, soundOwnerOf(a));

    sounds.clear();
    // The same contact remains, but speed 3 is too slow to count as rolling, so this step sends
    // the Stop.
    a->physics->body->setLinearVelocity(btVector3(3, 0, 0));
    steps(1);
    EXPECT_TRUE(played("roll.wav").empty());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().kind, SoundEvent::Stop);
    EXPECT_EQ(sounds.back().name, "roll.wav");
}

TEST_F(ContactSoundTest, AnImpactEndsTheLookAtItsManifold)
{
    // At speed 50 the second point would roll on its own; the impact listed before it keeps it
    // from being reached.
    a->physics->body->setLinearVelocity(btVector3(50, 0, 0));
    touch({{-1, 1, 250}, {0, 5, 0}});
    steps(1);
    EXPECT_EQ(played("thud.wav").size(), 1u);
    EXPECT_TRUE(played("roll.wav").empty());
}

TEST_F(ContactSoundTest, OnlyOrdinarySoundingBodiesThatRespondMakeSounds)
{
    // Each entry breaks one condition: the sound flag of one body, the kind of the other, or its
    // response to contacts.
    std::function<void()> silencers[] = {
        [this] { a->contactSounds = false; },
        [this] { b->physics->kind = 3; },
        [this] {
            b->physics->body->setCollisionFlags(b->physics->body->getCollisionFlags() |
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        },
    };
    for (auto& silence : silencers)
    {
        sounds.clear();
        // Restores the normal state before each silencer, so exactly one condition differs. The
        // contacts used would otherwise give a thud and dust.
        a->contactSounds = true;
        b->physics->kind = 1;
        b->physics->body->setCollisionFlags(0);
        silence();
        a->physics->body->setLinearVelocity(btVector3(50, 0, 0));
        touch({{-1, 1, 250}, {0, 5, 0}});
        steps(1);
        EXPECT_TRUE(played("thud.wav").empty());
        EXPECT_TRUE(played("roll.wav").empty());
        EXPECT_EQ(dustParticles(), 0u);
    }
}

TEST_F(ContactSoundTest, ABoxDroppedOnTheFloorLandsWithOneThud)
{
    simulationEnabled = true;
    // Clears away the fixture's two boxes; their pointers are set to null because the objects are
    // gone.
    SceneManager::getInstance()->removeAllObjects();
    a = b = nullptr;
    // Mass 0 makes the floor static. Its top is at -10 + 10 = 0, so the crate with half height 10
    // comes to rest at y 10.
    addBox(0, -10, 200, 10, 0);
    SceneObject* crate = addBox(0, 200, 10, 10, 2);
    size_t dustAtLanding = 0;
    for (int step = 0; step < 120; ++step)
    {
        // The dust is counted in the very step of the first thud, since particles may be gone by
        // the end of the run.
        bool before = played("thud.wav").empty();
        steps(1);
        if (before && !played("thud.wav").empty())
            dustAtLanding = dustParticles();
    }
    EXPECT_NEAR(yOf(crate), 10, 1);
    std::vector<SoundEvent> thuds = played("thud.wav");
    ASSERT_EQ(thuds.size(), 1u);
    EXPECT_GT(thuds[0].volume, 50);
    EXPECT_GE(dustAtLanding, 1u);
}
