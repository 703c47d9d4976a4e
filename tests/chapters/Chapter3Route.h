#pragma once
#include "chapters/WalkThroughSupport.h"

#include "physicsModule/PhysicsModule.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"

#include <btBulletDynamicsCommon.h>

// Chapter 3 from its set-up to its end word: the gate hall and its six, the switches, the tone room,
// the secret, the wave and the refuge, the plates, both circuits, the lift and the boxes.
namespace chapter3route {
// A press: on, a few steps, and off again into the air above.
inline void press(WalkThroughTest& walk, const SceneObject* object, int hold = 8)
{
    walk.standOn(object);
    walk.steps(hold);
    btVector3 at = ChapterTest::positionOf(object);
    walk.putPlayerAt(at.x(), at.y() + 80);
    walk.steps(2);
}
} // namespace chapter3route

inline void playChapter3(WalkThroughTest& walk)
{
    // The gate shuts behind the player; the six pound it; the block holds it down.
    SceneObject* gate = walk.named("WGATE");
    size_t boxed = WalkThroughTest::enemyCount();
    walk.standOn(walk.holdingWord("CH3CL1"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(gate, -350, 33); }, 40));
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::enemyCount() == boxed + 6; }, 60));
    walk.steps(1100);
    EXPECT_TRUE(walk.near(gate, -350, 33));
    // The switches drop the barrier: a crate on one, the player on the other.
    btVector3 sw2 = ChapterTest::positionOf(walk.named("SW2"));
    SceneObject* crate = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->physics && !object->name() && !object->physics->isStatic() &&
            object->kind == SceneObject::kKindPlain &&
            ChapterTest::positionOf(object).distance(btVector3(500, -8, 0)) < 30)
            crate = object;
    ASSERT_NE(crate, nullptr);
    walk.putAt(crate, sw2.x(), sw2.y() + 16);
    SceneObject* barrier = walk.named("SCHG");
    walk.standOn(walk.named("SW1"));
    ASSERT_TRUE(walk.stepUntil([&] { return barrier->physics->body->getNumConstraintRefs() == 0; }, 60));
    EXPECT_FALSE(barrier->physics->collides());

    // The tone room: the first melody drops DROP and lifts the veil, the second opens the end gate.
    auto playTones = [&](std::initializer_list<int> tones) {
        for (int tone : tones)
            chapter3route::press(walk, walk.holdingWord("CH3TON" + std::to_string(tone)));
    };
    playTones({1, 3, 5, 2, 4});
    EXPECT_EQ(levelState[0], 5);
    EXPECT_EQ(walk.named("DROP")->physics->body->getNumConstraintRefs(), 0);
    EXPECT_TRUE(static_cast<ObscuredAdd*>(walk.named("OBSCUR")->getAddition(ObscuredAdd::kType))->touched);
    // DROP lands on the save under it; the world stands still through the white flashes.
    ASSERT_TRUE(walk.stepUntil([&] { return walk.hasPlayed("whisp.wav"); }, 120));
    walk.steps(160);
    playTones({3, 1, 4, 5, 1, 4, 5, 5});
    EXPECT_EQ(levelState[0], 13);
    SceneObject* endGate = walk.named("GATEND");
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(endGate, 1000, 920); }, 450));
    walk.steps(2);
    EXPECT_FLOAT_EQ(walk.named("TURL")->physics->body->getInvMass(), 0.25f);
    walk.standOn(walk.holdingWord("SECRET3"));
    EXPECT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET3") == 1; }, 30));

    // Behind the end gate the wave comes; the refuge's talk holds the player still in the light.
    size_t before = WalkThroughTest::enemyCount();
    walk.standOn(walk.holdingWord("CH3LSPAWN"));
    walk.steps(6 * 70);
    EXPECT_EQ(WalkThroughTest::enemyCount(), before + 7);
    walk.standOn(walk.holdingWord("CH3LSPAWNS"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH3LSPAWNS") == 1; }, 30));
    walk.steps(2);
    EXPECT_NE(movementLocked, 0);
    walk.steps(1000);
    EXPECT_EQ(movementLocked, 0);

    // Three plates sink the slab; behind it the second circuit's socket.
    // The plates room's two crates, one onto each of the first two plates.
    std::vector<SceneObject*> crates;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->physics && !object->name() && !object->physics->isStatic() &&
            object->kind == SceneObject::kKindPlain && ChapterTest::positionOf(object).y() > 1030 &&
            ChapterTest::positionOf(object).y() < 1070 && ChapterTest::positionOf(object).x() < -700 &&
            ChapterTest::positionOf(object).x() > -1300)
            crates.push_back(object);
    ASSERT_EQ(crates.size(), 2u);
    const char* plates[] = {"WCI1", "WCI2"};
    for (int i = 0; i < 2; ++i)
    {
        btVector3 at = ChapterTest::positionOf(walk.named(plates[i]));
        walk.putAt(crates[i], at.x(), at.y() + 16);
    }
    walk.steps(10);
    EXPECT_TRUE(walk.named("WCI1")->hasContact() && walk.named("WCI2")->hasContact());
    SceneObject* slab = walk.named("BLEND");
    walk.standOn(walk.named("WCI3"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(slab, -1480, 500); }, 1700))
        << "the slab stands at " << ChapterTest::positionOf(slab).y();
    SceneObject* socket2 = walk.holdingWord("CH3POWER2");
    // The wave in the room may have pushed the player into the save beside the plates meanwhile; the
    // world stands still through its flashes, and a press then touches nothing.
    ASSERT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 200));
    for (int i = 0; i < 3; ++i)
        chapter3route::press(walk, socket2);
    EXPECT_EQ(levelState[2], 3);

    // The first circuit, the call button and the ride up.
    SceneObject* socket1 = walk.holdingWord("CH3POWER1");
    chapter3route::press(walk, socket1);
    chapter3route::press(walk, socket1);
    SceneObject* button = walk.holdingWord("CH3WINBUT1");
    walk.standOn(button);
    walk.steps(8);
    std::vector<std::string> said = ChapterTest::speechOf(walk.character());
    EXPECT_NE(std::find(said.begin(), said.end(), getText(117)), said.end()) << "no power yet";
    chapter3route::press(walk, socket1);
    EXPECT_EQ(levelState[1], 3);
    SceneObject* lift = walk.named("WINDA");
    walk.standOn(button);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(lift, 6029, 1300); }, 700));
    walk.steps(5);
    walk.standOn(lift);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(lift, 6029, 2000); }, 700));
    EXPECT_GT(ChapterTest::positionOf(walk.player()).y(), 2000) << "the player rode up";

    // The top: WIODD falls and its guard wakes; then the boxes open behind the player.
    walk.standOn(walk.holdingWord("CH3OP"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.named("WIODD")->physics->body->getNumConstraintRefs() == 0; }, 30));
    EXPECT_EQ(static_cast<EvilPlayer*>(walk.named("WIOD"))->state, EvilPlayer::kHunting);
    SceneObject* second = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        for (So_Addition* addition : object->additions)
            if (scriptHoldsWord(addition, "CH3OP") && ChapterTest::positionOf(object).x() > 7000)
                second = object;
    ASSERT_NE(second, nullptr);
    SceneObject* lastBoxed = walk.named("ZL6");
    walk.standOn(second);
    ASSERT_TRUE(
        walk.stepUntil([&] { return static_cast<EvilPlayer*>(lastBoxed)->state == EvilPlayer::kHunting; }, 600));
    EXPECT_TRUE(static_cast<EvilPlayer*>(lastBoxed)->eyesLit());
    walk.standOn(walk.holdingWord("CH3END"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH3END") > 0; }, 30));
    EXPECT_TRUE(getMagicNumber().test(2));
}
