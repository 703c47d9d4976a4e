#pragma once
#include "chapters/WalkThroughSupport.h"

#include "flow/ProgressBits.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

// Chapter 5 from its set-up to its end word: the secret on the west wall, the tip, the machine stage
// by stage, the rising water, the grate, a scare and the gas.
namespace chapter5route {
const char* const kStreams[5] = {"TRYSK1", "TRYSK2", "SIK1", "SIK2", "SIK3"};

// The streams running now, as bits in the order of kStreams; each running one has its sound.
inline unsigned streams(WalkThroughTest& walk)
{
    unsigned running = 0;
    for (int i = 0; i < 5; ++i)
    {
        SceneObject* stream = walk.named(kStreams[i]);
        auto* emitter = static_cast<ParticleEmiter*>(stream->getAddition(ParticleEmiter::kType));
        const bool on = emitter->properties.rate > 0;
        EXPECT_EQ(on, stream->getAddition(SoundSourceAdd::kType) != nullptr) << kStreams[i];
        running |= on ? 1u << i : 0;
    }
    return running;
}

inline btRotationalLimitMotor* motorOf(WalkThroughTest& walk, const char* name)
{
    auto* joint = static_cast<btGeneric6DofConstraint*>(walk.named(name)->physics->body->getConstraintRef(0));
    return joint->getRotationalLimitMotor(2);
}

inline void putOn(WalkThroughTest& walk, const char* what, const char* base, float dy)
{
    const btVector3 at = ChapterTest::positionOf(walk.named(base));
    walk.putAt(walk.named(what), at.x(), at.y() + dy);
}

inline void turnTo(WalkThroughTest& walk, const char* name, float angle)
{
    btRigidBody* body = walk.named(name)->physics->body;
    body->getWorldTransform().setRotation(btQuaternion(btVector3(0, 0, 1), angle));
    body->setAngularVelocity(btVector3(0, 0, 0));
}

// Steps until the streams are the given ones; whether they came.
inline bool streamsBecome(WalkThroughTest& walk, unsigned expected, int most)
{
    return walk.stepUntil([&] { return streams(walk) == expected; }, most);
}
} // namespace chapter5route

inline void playChapter5(WalkThroughTest& walk)
{
    // The secret: up the steps and onto the top of the west wall.
    walk.putPlayerAt(-920, 515.5f);
    walk.character()->flags = Player::kLeft;
    EXPECT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET5") == 1; }, 400))
        << ChapterTest::positionOf(walk.player()).x();
    walk.character()->flags = 0;

    walk.putPlayerAt(-380, 80);
    EXPECT_TRUE(walk.stepUntil([] { return !simulationEnabled; }, 5));
    EXPECT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 10400));
    EXPECT_EQ(walk.timesFired("CH5TH"), 1);

    // The plug: the wheel turns and its lamps shine, but the blocked pump lets nothing flow.
    chapter5route::putOn(walk, "SOCK", "PCRYS", 22.9f);
    ASSERT_TRUE(walk.stepUntil([&] { return chapter5route::motorOf(walk, "KOLO")->m_enableMotor; }, 20));
    EXPECT_FLOAT_EQ(chapter5route::motorOf(walk, "KOLO")->m_targetVelocity, 5);
    EXPECT_FLOAT_EQ(chapter5route::motorOf(walk, "KOLO")->m_maxMotorForce, 10000);
    EXPECT_EQ(static_cast<LightAdd*>(walk.named("LIGM1")->getAddition(LightAdd::kType))->on, 1);
    EXPECT_EQ(static_cast<LightAdd*>(walk.named("LIGM2")->getAddition(LightAdd::kType))->on, 1);
    walk.steps(5);
    EXPECT_EQ(chapter5route::streams(walk), 0u);

    // The blockers off the pump: the open pipe sprays.
    float x = 200;
    for (const char* blocker : {"PRZ1", "PRZ2", "PRZ3"})
    {
        walk.putAt(walk.named(blocker), x, 70);
        x += 20;
    }
    ASSERT_TRUE(chapter5route::streamsBecome(walk, 1, 20));

    // The piece onto the pipe: welded, the spray moves on to the turning pipe.
    chapter5route::putOn(walk, "PRZER1", "RURA", 13.9f);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.named("PRZER1")->physics->body->getNumConstraintRefs() == 1; }, 30));
    EXPECT_TRUE(chapter5route::streamsBecome(walk, 2, 3));
    EXPECT_TRUE(walk.stepUntil([] { return !simulationEnabled; }, 70)) << "the weld saves";
    EXPECT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 300));

    // The crate away: the turning pipe reaches its stop, is reversed, and the first spout runs.
    EXPECT_GE(chapter5route::motorOf(walk, "RURA2")->m_targetVelocity, 0);
    walk.putAt(walk.named("KEEP"), 800, 75);
    ASSERT_TRUE(walk.stepUntil([&] { return chapter5route::motorOf(walk, "RURA2")->m_targetVelocity < 0; }, 600));
    EXPECT_TRUE(walk.hasPlayed("switchoff.wav"));
    EXPECT_TRUE(chapter5route::streamsBecome(walk, 4, 3));

    // The funnel on its marks, then the spouts tilted one after the other.
    walk.putAt(walk.named("LEJ1"), 1500, 151.9f);
    EXPECT_TRUE(chapter5route::streamsBecome(walk, 4 | 8, 20));
    chapter5route::turnTo(walk, "SIK2", -0.7f);
    EXPECT_TRUE(chapter5route::streamsBecome(walk, 4 | 8 | 16, 20));

    // Everything right: the water rises and carries a swimmer from the west of the divider over it.
    walk.putPlayerAt(3800, -10);
    // Swimming up, as a player keeps its head above the water.
    walk.character()->flags = 2;
    SceneObject* water = walk.named("WODA");
    chapter5route::turnTo(walk, "SIK3", -1.2f);
    ASSERT_TRUE(walk.stepUntil([&] { return ChapterTest::positionOf(water).y() > -225.9f; }, 20));
    // The rise, begun, tells the player the basin fills; where the water first lifts the player off
    // the ledge, the player is told how to swim.
    bool filling = false, swimTip = false;
    EXPECT_TRUE(walk.stepUntil(
        [&] {
            filling = filling || walk.tipShown() == getText(523);
            swimTip = swimTip || walk.tipShown() == getText(520);
            return ChapterTest::positionOf(water).y() == 173;
        },
        800));
    EXPECT_TRUE(filling) << "the basin fills";
    EXPECT_TRUE(swimTip) << "how to swim";
    EXPECT_GT(ChapterTest::positionOf(walk.player()).y(), 250) << "the water lifted the player";
    walk.character()->flags = 0;

    // Over the divider the grate falls into the flooded basin, under the swimmer.
    walk.putPlayerAt(4000, 330);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH5SPAD") == 1; }, 10));
    EXPECT_TRUE(
        walk.stepUntil([&] { return ChapterTest::positionOf(walk.named("SPAD")) == btVector3(4173, 30, 0); }, 600));

    // A scare in the corridor: it comes, and goes 59 steps later.
    walk.putPlayerAt(4950, 395.5f);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH5SC") == 1; }, 10));
    auto hunters = [] {
        int count = 0;
        for (SceneObject* object : SceneManager::getInstance()->movingObjects)
            count += object->kind == SceneObject::kKindEvilPlayer &&
                     static_cast<EvilPlayer*>(object)->state != EvilPlayer::kPatrolling;
        return count;
    };
    EXPECT_EQ(hunters(), 1);
    EXPECT_TRUE(walk.hasPlayed("stomp1.wav"));
    walk.steps(60);
    EXPECT_EQ(hunters(), 0);

    // The switch over the gas disarms it.
    walk.putPlayerAt(6280, 485);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH5ANGAS") == 1; }, 10));
    EXPECT_EQ(walk.named("GAS1")->getAddition(LockAdd::kType), nullptr);
    EXPECT_EQ(walk.named("GAS2")->getAddition(DamageCallAdd::kType), nullptr);

    walk.putPlayerAt(7100, 395.5f);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH5END") == 1; }, 10));
    EXPECT_TRUE(ProgressBits::fromConfig("MAGIC_NUMBER").test(4));
}
