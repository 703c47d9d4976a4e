#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"
#include "flow/ProgressBits.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {
const char* const kNames[] = {"KOLO",  "LIGM1",  "LIGM2",  "SOCK",  "PCRYS", "SSAK",     "PRZ1",      "PRZ2",
                              "PRZ3",  "PRZER1", "RURA",   "RURA2", "PRZER2", "TRYSK1",  "TRYSK2",    "SIK1",
                              "SIK2",  "SIK3",   "LEJ1",   "LEJ1DEST", "LEJ1DEST2", "WODA", "SPAD",   "GAS1",
                              "GAS2",  "SCARY",  "SCARY1", "SCARY2", "SCARY3"};
const char* const kStreams[5] = {"TRYSK1", "TRYSK2", "SIK1", "SIK2", "SIK3"};
} // namespace

class Chapter5WalkTest : public ChapterTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        if (IsSkipped())
            return;
        if (!callbackRegistry.count("CHAPTER5"))
            registerChapter5Callbacks();
        for (const char* word : {"CH5TH", "CH5SPAD", "CH5SC", "CH5ANGAS", "CH5END", "SECRET5"})
            watch(word);
        ASSERT_TRUE(startChapter(5));
        character()->statistics.armour = 100;
    }

    // The streams running now, as bits in the order of kStreams; each running one has its sound.
    unsigned streams() const
    {
        unsigned running = 0;
        for (int i = 0; i < 5; ++i)
        {
            SceneObject* stream = named(kStreams[i]);
            auto* emitter = static_cast<ParticleEmiter*>(stream->getAddition(ParticleEmiter::kType));
            const bool on = emitter->properties.rate > 0;
            EXPECT_EQ(on, stream->getAddition(SoundSourceAdd::kType) != nullptr) << kStreams[i];
            running |= on ? 1u << i : 0;
        }
        return running;
    }

    btRotationalLimitMotor* motorOf(const char* name) const
    {
        auto* joint = static_cast<btGeneric6DofConstraint*>(named(name)->physics->body->getConstraintRef(0));
        return joint->getRotationalLimitMotor(2);
    }

    void putOn(const char* what, const char* base, float dy)
    {
        const btVector3 at = positionOf(named(base));
        putAt(named(what), at.x(), at.y() + dy);
    }

    void turnTo(const char* name, float angle)
    {
        btRigidBody* body = named(name)->physics->body;
        body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), angle));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }

    // Steps until the streams are the given ones; whether they came.
    bool streamsBecome(unsigned expected, int most)
    {
        return stepUntil([&] { return streams() == expected; }, most);
    }
};

TEST_F(Chapter5WalkTest, EveryNameIsThereAndThePlayerStartsInTheHall)
{
    for (const char* name : kNames)
        EXPECT_NE(named(name), nullptr);
    EXPECT_EQ(positionOf(player()), btVector3(-500, 90, 0));
    steps(60);
    EXPECT_NEAR(positionOf(player()).y(), 75.5f, 2.0f);
    EXPECT_EQ(streams(), 0u);
    EXPECT_FALSE(motorOf("KOLO")->m_enableMotor);
}

TEST_F(Chapter5WalkTest, TheMachineStageByStageThenTheBasinTheScaresAndTheGas)
{
    putPlayerAt(-380, 80);
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 5));
    EXPECT_TRUE(stepUntil([] { return simulationEnabled; }, 10400));
    EXPECT_EQ(timesFired("CH5TH"), 1);

    // The plug: the wheel turns and its lamps shine, but the blocked pump lets nothing flow.
    putOn("SOCK", "PCRYS", 22.9f);
    ASSERT_TRUE(stepUntil([this] { return motorOf("KOLO")->m_enableMotor; }, 20));
    EXPECT_FLOAT_EQ(motorOf("KOLO")->m_targetVelocity, 5);
    EXPECT_FLOAT_EQ(motorOf("KOLO")->m_maxMotorForce, 10000);
    EXPECT_EQ(static_cast<LightAdd*>(named("LIGM1")->getAddition(LightAdd::kType))->on, 1);
    EXPECT_EQ(static_cast<LightAdd*>(named("LIGM2")->getAddition(LightAdd::kType))->on, 1);
    steps(5);
    EXPECT_EQ(streams(), 0u);

    // The blockers off the pump: the open pipe sprays.
    float x = 200;
    for (const char* blocker : {"PRZ1", "PRZ2", "PRZ3"})
    {
        putAt(named(blocker), x, 70);
        x += 20;
    }
    ASSERT_TRUE(streamsBecome(1, 20));

    // The piece onto the pipe: welded, the spray moves on to the turning pipe.
    putOn("PRZER1", "RURA", 13.9f);
    ASSERT_TRUE(stepUntil([this] { return named("PRZER1")->physics->body->getNumConstraintRefs() == 1; }, 30));
    EXPECT_TRUE(streamsBecome(2, 3));
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 70)) << "the weld saves";
    EXPECT_TRUE(stepUntil([] { return simulationEnabled; }, 300));

    // The crate away: the turning pipe reaches its stop, is reversed, and the first spout runs.
    EXPECT_GE(motorOf("RURA2")->m_targetVelocity, 0);
    putAt(named("KEEP"), 800, 75);
    ASSERT_TRUE(stepUntil([this] { return motorOf("RURA2")->m_targetVelocity < 0; }, 600));
    EXPECT_TRUE(hasPlayed("switchoff.wav"));
    EXPECT_TRUE(streamsBecome(4, 3));

    // The funnel on its marks, then the spouts tilted one after the other.
    putAt(named("LEJ1"), 1500, 151.9f);
    EXPECT_TRUE(streamsBecome(4 | 8, 20));
    turnTo("SIK2", -0.7f);
    EXPECT_TRUE(streamsBecome(4 | 8 | 16, 20));

    // Everything right: the water rises and carries a swimmer from the west of the divider over it.
    putPlayerAt(3800, -10);
    // Swimming up, as a player keeps its head above the water.
    character()->flags = 2;
    SceneObject* water = named("WODA");
    turnTo("SIK3", -1.2f);
    ASSERT_TRUE(stepUntil([&] { return positionOf(water).y() > -225.9f; }, 20));
    EXPECT_TRUE(stepUntil([&] { return positionOf(water).y() == 173; }, 800));
    EXPECT_GT(positionOf(player()).y(), 250) << "the water lifted the player";
    character()->flags = 0;

    // Over the divider the grate falls into the flooded basin, under the swimmer.
    putPlayerAt(4000, 330);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH5SPAD") == 1; }, 10));
    EXPECT_TRUE(stepUntil([this] { return positionOf(named("SPAD")) == btVector3(4173, 30, 0); }, 600));

    // A scare in the corridor: it comes, and goes 59 steps later.
    putPlayerAt(4950, 395.5f);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH5SC") == 1; }, 10));
    auto hunters = [] {
        int count = 0;
        for (SceneObject* object : SceneManager::getInstance()->movingObjects)
            count += object->kind == SceneObject::kKindEvilPlayer &&
                     static_cast<EvilPlayer*>(object)->state != EvilPlayer::kPatrolling;
        return count;
    };
    EXPECT_EQ(hunters(), 1);
    EXPECT_TRUE(hasPlayed("stomp1.wav"));
    steps(60);
    EXPECT_EQ(hunters(), 0);

    // The switch over the gas disarms it.
    putPlayerAt(6280, 485);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH5ANGAS") == 1; }, 10));
    EXPECT_EQ(named("GAS1")->getAddition(LockAdd::kType), nullptr);
    EXPECT_EQ(named("GAS2")->getAddition(DamageCallAdd::kType), nullptr);

    putPlayerAt(7100, 395.5f);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH5END") == 1; }, 10));
    EXPECT_TRUE(ProgressBits::fromConfig("MAGIC_NUMBER").test(4));
}

TEST_F(Chapter5WalkTest, TheNookBehindTheWestWallHoldsTheSecretAndItsMutterer)
{
    std::vector<EvilPlayer*> dwellers;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            dwellers.push_back(static_cast<EvilPlayer*>(object));
    ASSERT_EQ(dwellers.size(), 1u);
    // A patroller without a beat stands still and outlives the scares.
    EXPECT_EQ(dwellers[0]->state, EvilPlayer::kPatrolling);
    // Up the steps and onto the top of the wall.
    putPlayerAt(-920, 515.5f);
    character()->flags = 1;
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET5") == 1; }, 400)) << positionOf(player()).x();
    character()->flags = 0;
    physics->addScript(parseScript("LOCK CH5DELENEMIES REMOVESCRIPT"));
    steps(2);
    EXPECT_TRUE(SceneManager::getInstance()->hasObject(dwellers[0]));
}
