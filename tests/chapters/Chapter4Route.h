#pragma once
#include "chapters/WalkThroughSupport.h"

#include "flow/ProgressBits.h"
#include "sceneManager/So_Addons/DialogAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

// Chapter 4 from its set-up to its end word: the tips, the lift, the secret nook, the cauldron and
// its grenade, the stones, the rhythm lock and its save, the hall's waves and the gate.
namespace chapter4route {
// Steps through a white-screen tip until the world runs again.
inline void sitOutTip(WalkThroughTest& walk)
{
    EXPECT_TRUE(walk.stepUntil([] { return !simulationEnabled; }, 5));
    EXPECT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 10400));
}

inline void putOn(WalkThroughTest& walk, SceneObject* object, const SceneObject* base, float dy)
{
    const btVector3 at = ChapterTest::positionOf(base);
    walk.putAt(object, at.x(), at.y() + dy);
}
} // namespace chapter4route

inline void playChapter4(WalkThroughTest& walk)
{
    // The first tip: its marker goes, the tip shows over white, the world runs again.
    walk.putPlayerOn(walk.named("TH1"));
    chapter4route::sitOutTip(walk);
    EXPECT_EQ(walk.timesFired("CH4TH1"), 1);
    EXPECT_EQ(SceneManager::getInstance()->getObject("TH1"), nullptr);

    // The lift: light it holds, a weight on it sinks it to the lower hall.
    SceneObject* plat = walk.named("PLAT");
    const float top = ChapterTest::positionOf(plat).y();
    walk.steps(60);
    EXPECT_NEAR(ChapterTest::positionOf(plat).y(), top, 10.0f);
    chapter4route::putOn(walk, walk.named("H1"), plat, 23);
    ASSERT_TRUE(walk.stepUntil([&] { return ChapterTest::positionOf(plat).y() < -470; }, 600))
        << ChapterTest::positionOf(plat).y();
    EXPECT_FLOAT_EQ(plat->physics->body->getInvMass(), 0.01f);

    // The second tip, in the lower hall.
    walk.putPlayerOn(walk.named("TH2"));
    chapter4route::sitOutTip(walk);
    EXPECT_EQ(walk.timesFired("CH4TH2"), 1);

    // The secret: crawled in under the west wall from the lower hall.
    walk.putPlayerAt(-2760, -472);
    walk.character()->flags = Player::kLeft;
    EXPECT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET4") == 1; }, 400))
        << ChapterTest::positionOf(walk.player()).x();
    walk.character()->flags = 0;

    // The cauldron: three ingredients side by side brew the grenade at its cradle.
    SceneObject* cauldron = walk.named("KOC");
    chapter4route::putOn(walk, walk.named("GRI"), cauldron, 13.9f);
    walk.putAt(walk.named("PUI"), ChapterTest::positionOf(cauldron).x() - 30,
               ChapterTest::positionOf(cauldron).y() + 13.9f);
    walk.putAt(walk.named("YEI"), ChapterTest::positionOf(cauldron).x() + 30,
               ChapterTest::positionOf(cauldron).y() + 13.9f);
    ASSERT_TRUE(walk.stepUntil([] { return SceneManager::getInstance()->getObject("GRANADE") != nullptr; }, 30));
    SceneObject* grenade = walk.named("GRANADE");
    EXPECT_TRUE(walk.stepUntil([] { return !simulationEnabled; }, 200)) << "the brew saves";
    EXPECT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 300));
    walk.steps(60);
    EXPECT_NEAR(ChapterTest::positionOf(grenade).x(), -2622, 2.0f) << "resting in its cradle";
    EXPECT_NEAR(ChapterTest::positionOf(grenade).y(), -480, 2.0f);

    // The stones: the grenade's touch throws both groups and silences the teller.
    // Set against the first stone's west face, its radius of 8 out, whatever the stone's size.
    SceneObject* first = walk.named("G1");
    btVector3 low, high;
    first->physics->body->getAabb(low, high);
    walk.putAt(grenade, low.x() - 7.95f, ChapterTest::positionOf(first).y());
    ASSERT_TRUE(walk.stepUntil([&] { return first->physics->body->getNumConstraintRefs() == 0; }, 30));
    EXPECT_EQ(walk.named("G6")->physics->body->getNumConstraintRefs(), 0);
    EXPECT_TRUE(static_cast<DialogAdd*>(walk.named("GATETEL")->getAddition(DialogAdd::kType))->used);
    walk.steps(200);

    // The rhythm lock: both blocks on their pads open it on the beat; the door slides before the save.
    walk.putPlayerAt(2900, -80);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH4BEAT") == 1; }, 10));
    chapter4route::putOn(walk, walk.named("GREENC"), walk.named("GREENB"), 14.9f);
    chapter4route::putOn(walk, walk.named("BLUEC"), walk.named("BLUEB"), 14.9f);
    ASSERT_TRUE(walk.stepUntil([] { return levelState[0] == 5; }, 200));
    EXPECT_TRUE(walk.stepUntil([] { return !simulationEnabled; }, 210)) << "the lock saves";
    EXPECT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 300));
    EXPECT_EQ(ChapterTest::positionOf(walk.named("MOVE1")), btVector3(3080, 60, 0));
    {
        SceneData saved = loadSceneFile(userPath + "save\\" + getModifier("ACTUAL_SAVE"), true);
        auto door = SceneManager::findObjectByName(saved.objects.begin(), saved.objects.end(), "MOVE1");
        ASSERT_NE(door, saved.objects.end());
        EXPECT_EQ((*door)->physics->body->getWorldTransform().getOrigin(), btVector3(3080, 60, 0));
        saved.discard();
    }

    // The hall: the wave comes; the lamp in its socket brings the second wave and opens the gate.
    SceneObject* lamp = walk.named("LIGHTB");
    walk.putPlayerAt(-620, -930);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH4SPAWN") == 1; }, 10));
    walk.steps(60);
    int enemies = 0;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        enemies += object->kind == SceneObject::kKindEvilPlayer && ChapterTest::positionOf(object).y() < -900;
    EXPECT_GE(enemies, 2);
    SceneObject* gates = walk.named("GATES");
    chapter4route::putOn(walk, lamp, gates, 11.9f);
    ASSERT_TRUE(walk.stepUntil([&] { return gates->additions.empty(); }, 10));
    SceneObject* gate = walk.named("GATEND");
    EXPECT_TRUE(walk.stepUntil([&] { return ChapterTest::positionOf(gate) == btVector3(1192, -850, 0); }, 800));

    // The way out ends the chapter and records it.
    walk.putPlayerAt(1350, -940);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH4END") == 1; }, 10));
    EXPECT_TRUE(ProgressBits::fromConfig("MAGIC_NUMBER").test(3));
}
