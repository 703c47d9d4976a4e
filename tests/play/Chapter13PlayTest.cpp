// Chapter 13 played with the controls alone, from the chapter list to chapter 14's intro: the
// ghost's talk, each enemy it drops waited out under a lamp, the switch and the save it brings
// near, the ride up on the last lift, the machine stopped, the ship flown up by walking on its
// wheel, the three pieces thrown onto the burning floor and the boss beaten by hand. The secret
// ledge is still to be played.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <GLFW/glfw3.h>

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

    // Whether the player stands on the ship's wheel.
    bool onWheel() const
    {
        SceneObject* ship = find("STATEK");
        const SceneObject* under = character() ? character()->groundObject : nullptr;
        return ship && under && where(under).distance(where(ship) + btVector3(30, 49, 0)) < 4;
    }

    // To the west end of the ship's deck, up onto it, then a jump east over the low post onto the
    // wheel.
    bool board()
    {
        SceneObject* ship = find("STATEK");
        for (int attempt = 0; attempt < 5 && !onWheel(); ++attempt)
        {
            if (playerAt().y() < where(ship).y() + 20)
            {
                walkTo(where(ship).x() - 150, 900, 4);
                jumpUpThenAcross(where(ship).x() - 90);
            }
            for (int i = 0; i < 200; ++i)
            {
                if (!walkToward(where(ship).x() - 28 - playerAt().x(), 3) && onGround() &&
                    std::fabs(speed(player()).x() - speed(ship).x()) < 10)
                    break;
                frame();
            }
            stopWalking();
            frames(10);
            press(kKeyUp);
            frames(14);
            press(kKeyRight);
            waitUntil([&] { return playerAt().x() >= where(ship).x() + 26; }, 60);
            release(kKeyRight);
            release(kKeyUp);
            frames(40);
            std::printf("board %d: %s ship %.0f %.0f wheel %d\n", attempt, state().c_str(), where(ship).x(),
                        where(ship).y(), onWheel());
        }
        return onWheel();
    }

    // Walks on the wheel with the key held while the ship rises slower than a pace that eases
    // toward a little over y, and lets go while faster, as a person steadies it; whether the ship
    // came up to y with the player aboard.
    bool climb(int key, float y, int most = 1500)
    {
        SceneObject* ship = find("STATEK");
        bool held = false;
        int i = 0;
        for (; i < most && player(); ++i)
        {
            const float vy = speed(ship).y();
            const float gap = y - where(ship).y();
            if (gap < 0)
                break;
            if (i % 20 == 0)
                std::printf("  climb %d ship %.0f v %.0f on %d %s\n", i, where(ship).y(), vy, onWheel(),
                            state().c_str());
            // Walking only while between the posts: above them the key would carry the player over.
            const btVector3 top = where(ship) + btVector3(30, 86, 0);
            const bool caged = std::fabs(playerAt().x() - top.x()) < 26 && playerAt().y() < top.y() + 12;
            const bool want = caged && vy < std::clamp(1.0f * (gap + 80), -60.0f, 200.0f);
            if (want != held)
                want ? press(key) : release(key);
            held = want;
            frame();
        }
        if (held)
            release(key);
        std::printf("climb to %.0f after %d: %s ship %.0f %.0f v %.0f %.0f wheel %d\n", y, i, state().c_str(),
                    where(ship).x(), where(ship).y(), speed(ship).x(), speed(ship).y(), onWheel());
        return i < most && onWheel();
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
        std::printf("lamp %.0f after %d frames: %d enemies; %s; lowest health %d\n", lamp, i, enemies(),
                    state().c_str(), lowestHealth());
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

    // Down into the hangar, onto the ship's deck and up over the west post onto its wheel.
    SceneObject* ship = find("STATEK");
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(board()) << state();
    screenshot("play13_wheel");

    // Walking east on the wheel spins it and lifts the ship up the plateau's side of the shaft,
    // over the rail; then a jump east off the wheel over the tall post and the rail onto the plateau.
    ASSERT_TRUE(climb(kKeyRight, 1395)) << state();
    EXPECT_TRUE(hasPlayed("shipengine.wav"));
    press(kKeyRight);
    press(kKeyUp);
    const bool plateau =
        waitUntil([this] { return onGround() && playerAt().x() > 3740 && playerAt().y() > 1300; }, 400);
    release(kKeyUp);
    release(kKeyRight);
    ASSERT_TRUE(plateau) << state();
    screenshot("play13_plateau");
    std::printf("plateau %s ship %.0f %.0f\n", state().c_str(), where(ship).x(), where(ship).y());
    // The ghost's next visit, waited out under the plateau's lamp.
    ASSERT_TRUE(waitOutGhost(3900)) << state();

    // The three pieces, fallen with the basket, each carried to the burning floor's edge and
    // thrown onto it, where it wears the floor down.
    for (const char* name : {"SOL1", "SOL2", "SOL3"})
    {
        SceneObject* piece = find(name);
        ASSERT_NE(piece, nullptr) << name;
        std::printf("%s at %.0f %.0f\n", name, where(piece).x(), where(piece).y());
        ASSERT_TRUE(walkTo(where(piece).x() - 30, 600)) << state();
        ASSERT_TRUE(grab(piece)) << name << " " << state();
        ASSERT_TRUE(carryTo(4350)) << name << " " << state();
        throwAt(4600, 1400);
        const bool spent = waitUntil([&] { return find(name) == nullptr; }, 240);
        std::printf("%s thrown: %s\n", name, state().c_str());
        ASSERT_TRUE(spent) << name << " " << state();
    }
    screenshot("play13_worn");
    EXPECT_EQ(lowestHealth(), 100) << "unhurt before the boss";

    // The ghost flies off; over the floor, now cold, and the lip, on to the arena's trigger.
    SceneObject* hound = find("GHOST");
    ASSERT_TRUE(waitUntil([&] { return !hound || !SceneManager::getInstance()->hasObject(hound); }, 3000)) << state();
    ASSERT_TRUE(jumpAtEdge(4760, 5150)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH13BOSS") == 1; }, 300)) << state();
    std::printf("boss %s\n", state().c_str());
    // Beside the roaming boss with a hand reaching for it, again and again, until it is beaten.
    int i = 0;
    for (; i < 6000 && player() && timesFired("CH13END") == 0; ++i)
    {
        SceneObject* boss = find("GHOST");
        if (boss)
        {
            walkToward(where(boss).x() - 30 - playerAt().x(), 8);
            pointAtWorld(where(boss).x(), where(boss).y());
            if (i % 40 == 0)
                pressButton(GLFW_MOUSE_BUTTON_LEFT);
            if (i % 40 == 30)
                releaseButton(GLFW_MOUSE_BUTTON_LEFT);
        }
        if (i % 200 == 0)
            std::printf("  battle %d %s boss %.0f %.0f\n", i, state().c_str(), boss ? where(boss).x() : 0.f,
                        boss ? where(boss).y() : 0.f);
        frame();
    }
    stopWalking();
    releaseButton(GLFW_MOUSE_BUTTON_LEFT);
    ASSERT_EQ(timesFired("CH13END"), 1) << state();
    std::printf("beaten after %d frames: %s; lowest health %d\n", i, state().c_str(), lowestHealth());
    ASSERT_TRUE(waitUntil([this] { return timesFired("CHAPTER14INTRO") == 1; }, 1500)) << state();

    EXPECT_EQ(deaths(), 0);
}
} // namespace
