// Chapter 13 played with the controls alone, from the chapter list as far as the upper floor over
// the hangar: the ghost's talk, each enemy it drops waited out under a lamp, the switch and the
// save it brings near, the ride up on the last lift and the machine stopped. The ship, the pieces
// on the burning floor and the boss are still to be played.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>
#include <cstdio>

namespace {
class ChapterThirteenPlay : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word : {"CH13GHOST", "CH13GHOSTSPAWNENEMY", "CH13MACH", "CH13STOPMACH", "SECRET13", "CH13BOSS",
                                 "CH13BATTLEI", "CH13END", "CHAPTER14INTRO"})
            watchedWords.push_back(word);
    }

    // The nearest enemy's x, or a far one when none is left.
    float nearestEnemy() const
    {
        float best = 1e9f;
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (object->kind == SceneObject::kKindEvilPlayer &&
                std::fabs(where(object).x() - playerAt().x()) < std::fabs(best - playerAt().x()))
                best = where(object).x();
        return best;
    }

    // Under the lamp at x until the hounding ghost has come down and dropped an enemy and no enemy
    // is left: whenever the nearest stands off in the dark, a few steps toward it until it comes.
    bool waitOutGhost(float lamp, int most = 4000)
    {
        const int drops = timesFired("CH13GHOSTSPAWNENEMY");
        bool luring = false;
        int i = 0;
        for (; i < most && player() && !(timesFired("CH13GHOSTSPAWNENEMY") > drops && enemies() == 0); ++i)
        {
            const float pack = nearestEnemy();
            const float away = std::fabs(pack - playerAt().x());
            bool coming = false;
            for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
                coming = coming || (object->kind == SceneObject::kKindEvilPlayer && std::fabs(speed(object).x()) > 30);
            if (!luring && !coming && pack < 1e8f && away > 380)
                luring = true;
            if (luring && (coming || away < 340))
                luring = false;
            walkToward((luring ? pack : lamp) - playerAt().x(), 6);
            frame();
        }
        stopWalking();
        frame();
        std::printf("lamp %.0f after %d frames: %d enemies; %s; lowest health %d\n", lamp, i, enemies(), state().c_str(),
                    lowestHealth());
        return timesFired("CH13GHOSTSPAWNENEMY") > drops && enemies() == 0;
    }
};

TEST_F(ChapterThirteenPlay, ChapterThirteenByTheControls)
{
    setProgress("MAGIC_NUMBER", "000111111111111");
    ASSERT_TRUE(chapterFromList(13));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play13_start");

    press(kKeyRight);
    const bool met = waitUntil([this] { return timesFired("CH13GHOST") == 1; }, 600);
    release(kKeyRight);
    ASSERT_TRUE(met) << state();
    ASSERT_TRUE(waitUntil([] { return movementLocked == 0; }, 3300)) << state();
    screenshot("play13_talk");

    // The ghost drops its first enemy where it talked; the player waits under the lamp, where it
    // dies as it comes.
    ASSERT_TRUE(waitOutGhost(150)) << state();
    screenshot("play13_first_enemy");

    // The switch starts the machine and brings the save near.
    press(kKeyRight);
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH13MACH") == 1; }, 600)) << state();
    release(kKeyRight);
    ASSERT_TRUE(walkTo(1300, 600)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("SAVEGAME") == 2; }, 60)) << state();
    ASSERT_TRUE(waitUntil([] { return simulationEnabled; }, 300));
    screenshot("play13_lifts");

    // The ghost's next visit is waited out under the lifts' lamp.
    ASSERT_TRUE(waitOutGhost(1875)) << state();

    // Into the gap before the last lift; onto it when it is down, and up to the upper floor.
    SceneObject* lastLift = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->physics && std::fabs(where(object).x() - 2250) < 1 && object->physics->isStatic() &&
            object != find("D6A") && object != find("D6B"))
            lastLift = object;
    ASSERT_NE(lastLift, nullptr);
    ASSERT_TRUE(walkTo(2175, 900, 3)) << state();
    ASSERT_TRUE(waitUntil([&] { return where(lastLift).y() > 300; }, 500)) << state();
    ASSERT_TRUE(waitUntil([&] { return where(lastLift).y() < 30; }, 500)) << state();
    press(kKeyUp);
    press(kKeyRight);
    const bool onLift = waitUntil([&] { return playerAt().x() > 2235; }, 60);
    release(kKeyRight);
    release(kKeyUp);
    ASSERT_TRUE(onLift) << state();
    ASSERT_TRUE(waitUntil([&] { return playerAt().y() > 480; }, 400)) << state();
    press(kKeyRight);
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH13STOPMACH") == 1; }, 300)) << state();
    release(kKeyRight);
    screenshot("play13_upper");
    // The ghost's next visit, waited out under the upper floor's lamp.
    ASSERT_TRUE(waitOutGhost(2700)) << state();

    EXPECT_EQ(lowestHealth(), 100);
    EXPECT_EQ(deaths(), 0);
}
} // namespace
