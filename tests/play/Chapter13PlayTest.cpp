// Chapter 13 played with the controls alone, from the chapter list to chapter 14's intro: the
// ghost's talk, each enemy it drops waited out under a lamp, the switch and the save it brings
// near, the ride up on the last lift, the machine stopped, the ship flown up by walking on its
// wheel, the secret ledge reached by a throw off the ship at its west stop, the three pieces
// thrown onto the burning floor and the boss beaten by hand.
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
class ChapterThirteenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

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

    // Holds the key on the wheel while `want` says so and lets go while not, as a person taps it,
    // until `done` (checked before each frame), `most` frames, or `offFor` frames off the wheel;
    // the frames it took, or `most` when it did not come to `done`.
    int tapOnWheel(int key, int most, int offFor, const std::function<bool()>& done, const std::function<bool()>& want)
    {
        bool held = false;
        int off = 0;
        int i = 0;
        for (; i < most && player() && off < offFor; ++i)
        {
            off = onWheel() ? 0 : off + 1;
            if (done())
                break;
            const bool now = want();
            if (now != held)
                now ? press(key) : release(key);
            held = now;
            frame();
        }
        if (held)
            release(key);
        return off < offFor ? i : most;
    }

    // Walks on the wheel with the key held while the ship rises slower than a pace that eases
    // toward a little over y, and lets go while faster, as a person steadies it; whether the ship
    // came up to y with the player aboard.
    bool climb(int key, float y, int most = 1500)
    {
        SceneObject* ship = find("STATEK");
        int i = 0;
        const int took = tapOnWheel(
            key, most, 60, [&] { return y < where(ship).y(); },
            [&] {
                const float vy = speed(ship).y();
                if (i++ % 20 == 0)
                    std::printf("  climb %d ship %.0f v %.0f on %d %s\n", i - 1, where(ship).y(), vy, onWheel(),
                                state().c_str());
                // Walking only while between the posts: above them the key would carry the player over.
                const btVector3 top = where(ship) + btVector3(30, 86, 0);
                const bool caged = std::fabs(playerAt().x() - top.x()) < 26 && playerAt().y() < top.y() + 12;
                return caged && vy < std::clamp(1.0f * (y - where(ship).y() + 80), -60.0f, 200.0f);
            });
        std::printf("climb to %.0f after %d: %s ship %.0f %.0f v %.0f %.0f wheel %d\n", y, took, state().c_str(),
                    where(ship).x(), where(ship).y(), speed(ship).x(), speed(ship).y(), onWheel());
        return took < most;
    }

    // From afar, walks east on the wheel a little at a time, so that the ship comes to its dock
    // slowly: running into its stop fast throws the player off the wheel past the tall post.
    bool easeToDock(int most = 900)
    {
        SceneObject* ship = find("STATEK");
        bool walking = false;
        const int took = tapOnWheel(
            kKeyRight, most, 40, [&] { return where(ship).x() > 3480 && std::fabs(speed(ship).x()) < 5 && !walking; },
            [&] {
                walking = speed(ship).x() < 40 && where(ship).x() < 3500;
                return walking;
            });
        std::printf("eased to the dock after %d: %s ship %.0f %.0f wheel %d\n", took, state().c_str(), where(ship).x(),
                    where(ship).y(), onWheel());
        return onWheel();
    }

    // Under the lamp at x until the hounding ghost has come down and dropped an enemy and no enemy
    // is left, each drawn into the lamp's light.
    bool waitOutGhost(float lamp, int most = 4000)
    {
        const int drops = timesFired("CH13GHOSTSPAWNENEMY");
        const bool out = lureIntoTheLight(
            lamp, [&] { return timesFired("CH13GHOSTSPAWNENEMY") > drops && enemies() == 0; }, most);
        std::printf("lamp %.0f: %d enemies; %s; lowest health %d\n", lamp, enemies(), state().c_str(), lowestHealth());
        return out;
    }

    // The boss fought as a person fights it: under the arena's lamp at x, where the enemies it
    // drops die as they come; out to it only when it roams near the lamp and no enemy is about,
    // a hand reaching for it until the discharge throws the player off, and back to the lamp.
    // Whether the boss was beaten.
    bool fightBoss(float lamp, int most = 9000)
    {
        int reaching = 0;
        int rest = 0;
        int i = 0;
        for (; i < most && player() && timesFired("CH13END") == 0; ++i)
        {
            SceneObject* boss = find("GHOST");
            const bool clear = std::fabs(nearestEnemy() - playerAt().x()) > 220;
            const bool thrown = speed(player()).length() > 320;
            if (reaching > 0 && (thrown || !boss || ++reaching > 90))
            {
                releaseButton(GLFW_MOUSE_BUTTON_LEFT);
                reaching = 0;
                rest = 60;
            }
            if (reaching == 0 && rest == 0 && boss && clear && std::fabs(where(boss).x() - lamp) < 150)
            {
                reaching = 1;
                pressButton(GLFW_MOUSE_BUTTON_LEFT);
            }
            if (reaching > 0)
            {
                walkToward(where(boss).x() + 20 - playerAt().x(), 4);
                pointAtWorld(where(boss).x(), where(boss).y());
            }
            else
            {
                rest = std::max(0, rest - 1);
                walkToward(lamp - playerAt().x(), 6);
            }
            if (i % 100 == 0)
                std::printf("  battle %d %s boss %.0f %.0f enemies %d\n", i, state().c_str(),
                            boss ? where(boss).x() : 0.f, boss ? where(boss).y() : 0.f, enemies());
            frame();
        }
        stopWalking();
        releaseButton(GLFW_MOUSE_BUTTON_LEFT);
        std::printf("beaten after %d frames: %s; lowest health %d\n", i, state().c_str(), lowestHealth());
        return timesFired("CH13END") == 1;
    }
};

void ChapterThirteenPlay::playByTheControls()
{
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

    // The secret: up the plateau's side until the ledge high in the shaft is near, then walking
    // west on the wheel. The ship runs to its west stop and throws the player on over the low
    // post, against the shaft's wall, and down onto the ledge.
    ASSERT_TRUE(climb(kKeyRight, 1150)) << state();
    press(kKeyLeft);
    const bool secret = waitUntil([this] { return timesFired("SECRET13") == 1; }, 300);
    release(kKeyLeft);
    ASSERT_TRUE(secret) << state();
    ASSERT_TRUE(waitUntil([this] { return onGround(); }, 120)) << state();
    screenshot("play13_secret");
    // The ghost's next visit, waited out under the ledge's lamp.
    ASSERT_TRUE(waitOutGhost(3000)) << state();
    // East off the ledge, down into the hangar beside the fallen ship, and aboard again.
    ASSERT_TRUE(waitUntil([&] { return speed(ship).length() < 5; }, 300)) << state();
    walkTo(3110, 300);
    ASSERT_TRUE(waitUntil([this] { return onGround() && playerAt().y() < 400; }, 200)) << state();

    // Walking east on the wheel spins it and lifts the ship up the plateau's side of the shaft,
    // over the rail; then a jump east off the wheel over the tall post and the rail onto the plateau.
    // From the west stop the ship is eased east to its dock before it climbs; a player who falls
    // off the wheel on the way boards again.
    bool up = false;
    for (int attempt = 0; attempt < 4 && !up; ++attempt)
    {
        ASSERT_TRUE(board()) << state();
        up = easeToDock() && climb(kKeyRight, 1395);
    }
    ASSERT_TRUE(up) << state();
    EXPECT_TRUE(hasPlayed("shipengine.wav"));
    // Letting go of the key once over the plateau, so that the air brake sets the player down
    // short of the fallen basket.
    press(kKeyRight);
    press(kKeyUp);
    waitUntil([this] { return playerAt().x() > 3770; }, 200);
    release(kKeyRight);
    const bool plateau =
        waitUntil([this] { return onGround() && playerAt().x() > 3740 && playerAt().y() > 1300; }, 400);
    release(kKeyUp);
    ASSERT_TRUE(plateau) << state();
    screenshot("play13_plateau");
    std::printf("plateau %s ship %.0f %.0f\n", state().c_str(), where(ship).x(), where(ship).y());
    // The ghost's next visit, waited out under the plateau's lamp.
    ASSERT_TRUE(waitOutGhost(3900)) << state();

    // The three pieces, fallen with the basket, each carried to the burning floor's edge and
    // thrown onto it, where it wears the floor down.
    for (const char* name : {"SOL1", "SOL2", "SOL3"})
    {
        // A piece knocked onto the burning floor on the way has worn it already.
        SceneObject* piece = find(name);
        if (!piece)
            continue;
        std::printf("%s at %.0f %.0f\n", name, where(piece).x(), where(piece).y());
        // From its west side, or from the east where the basket stands in the way.
        bool grabbed = false;
        for (float side : {-30.0f, 30.0f})
            if (!grabbed)
            {
                walkTo(where(piece).x() + side, 600);
                grabbed = grab(piece);
            }
        ASSERT_TRUE(grabbed) << name << " " << state();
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
    // The boss holds the player still while it speaks, and then the fight is on.
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH13BATTLEI") == 1 && movementLocked == 0; }, 1500)) << state();
    ASSERT_TRUE(fightBoss(5620)) << state();
    std::printf("lowest health before the end %d\n", lowestHealth());
    EXPECT_GT(lowestHealth(), 50) << "the boss fought from under the lamp";
    ASSERT_TRUE(waitUntil([this] { return timesFired("CHAPTER14INTRO") == 1; }, 1500)) << state();

    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(13);
}

TEST_F(ChapterThirteenPlay, ChapterThirteenByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(13, playInTheRow<ChapterThirteenPlay>);
} // namespace
