// Chapter 14 played with the controls alone, from the chapter list to chapter 15's intro: the
// remark, the secret at the end of the low tunnel behind the gatehouse, then east through the
// siege, each pack drawn back into a lamp's light where it dies, the switch on its pillar that
// kills the bar, the save, the two devices shut down by a step on each, and the last room whose
// door closes behind the player in the fading light.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>
#include <cstdio>

namespace {
class ChapterFourteenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterFourteenPlay()
    {
        for (const char* word : {"CH14MUZ", "SECRET14", "CH14SPAWN2", "CH14DZK", "CH14SPAWN", "CH14SS", "CH14DZIW1",
                                 "CH14DZIW", "CH14DZIW2", "CH14DZIW3", "CH14END", "CHAPTER15INTRO"})
            watchedWords.push_back(word);
    }

    // Walks east holding jump, so that the low blocks on the way are taken in the stride.
    bool runTo(float x, int most = 1200)
    {
        const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
        press(key);
        press(kKeyUp);
        const bool got = waitUntil([&] { return key == kKeyRight ? playerAt().x() >= x : playerAt().x() <= x; }, most);
        release(key);
        release(kKeyUp);
        frame();
        return got;
    }

    // At the lamp's foot until no enemy is left, each pack drawn into its light.
    bool holdTheLamp(float lamp, int most = 3000)
    {
        const bool cleared = lureIntoTheLight(lamp, [this] { return enemies() == 0; }, most);
        std::printf("lamp %.0f: %d enemies left, nearest %.0f; %s; lowest health %d\n", lamp, enemies(), nearestEnemy(),
                    state().c_str(), lowestHealth());
        return cleared;
    }
};

void ChapterFourteenPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(14));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play14_start");

    // The secret: west under the gatehouse wall to the tunnel's dark end.
    ASSERT_TRUE(walkTo(-1070, 900)) << state();
    EXPECT_EQ(timesFired("SECRET14"), 1) << state();

    // East past the remark into the long hall; the first pack comes out of the dark ahead.
    ASSERT_TRUE(walkTo(1010, 1500)) << state();
    EXPECT_EQ(timesFired("CH14MUZ"), 1);
    ASSERT_EQ(timesFired("CH14SPAWN2"), 1) << state();
    ASSERT_TRUE(holdTheLamp(800)) << state();

    // The switch on its pillar, then past the dead bar to the save.
    ASSERT_TRUE(runTo(2230)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH14DZK") == 1; }, 120)) << state();
    ASSERT_TRUE(walkTo(2620)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    ASSERT_TRUE(waitUntil([] { return simulationEnabled; }, 300));

    // The yard: the pack ahead drawn back to the lamp at 3000, then the one that waits behind.
    ASSERT_TRUE(walkTo(3210)) << state();
    ASSERT_EQ(timesFired("CH14SPAWN"), 1) << state();
    ASSERT_TRUE(holdTheLamp(3000)) << state();
    ASSERT_TRUE(runTo(4160)) << state();
    ASSERT_EQ(timesFired("CH14SS"), 1) << state();
    ASSERT_TRUE(holdTheLamp(4000)) << state();

    // The machine hall: a step on each device; the last pack, drawn back to the lamp between them.
    ASSERT_TRUE(runTo(4700)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH14DZIW1") == 1; }, 120)) << state();
    ASSERT_TRUE(walkTo(5030)) << state();
    EXPECT_EQ(timesFired("CH14DZIW"), 1);
    ASSERT_TRUE(runTo(5300)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH14DZIW2") == 1; }, 120)) << state();
    ASSERT_TRUE(holdTheLamp(5000)) << state();

    // Through the doorway into the last room, under its lamp.
    ASSERT_TRUE(runTo(6310)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH14DZIW3") == 1; }, 120)) << state();
    screenshot("play14_last_room");
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH14END") == 1; }, 3000)) << state();
    EXPECT_TRUE(waitUntil([this] { return timesFired("CHAPTER15INTRO") == 1; }, 600)) << state();
    EXPECT_EQ(lowestHealth(), 100);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(14);
}

TEST_F(ChapterFourteenPlay, ChapterFourteenByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(14, playInTheRow<ChapterFourteenPlay>);
} // namespace
