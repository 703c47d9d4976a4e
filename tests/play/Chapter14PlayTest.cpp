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
        pressWhenAble(key);
        pressWhenAble(kKeyUp);
        const bool got = waitUntil(
            [&] {
                const float px = reactionAhead();
                return key == kKeyRight ? px >= x : px <= x;
            },
            most);
        releaseWhenAble(key);
        releaseWhenAble(kKeyUp);
        frame();
        return got;
    }

    // At the lamp's foot, each pack drawn into its light: with none in sight the player goes to
    // look toward where the pack was heard coming, at `scout`, and runs back once eyes light up.
    // Until the dark has been quiet a while there: no eyes, no enemy in the light, no cry.
    bool holdTheLamp(float lamp, float scout, int most = 3600)
    {
        constexpr int kQuiet = 300;
        int lastSign = frameCount();
        int lastCries = cries();
        const auto quiet = [&] {
            if (nearestSeenEnemy() < 1e8f || cries() != lastCries || std::fabs(playerAt().x() - scout) > 20)
            {
                lastSign = frameCount();
                lastCries = cries();
            }
            return frameCount() - lastSign > kQuiet;
        };
        const bool cleared = lureIntoTheLight(lamp, quiet, most, scout);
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
    ASSERT_TRUE(holdTheLamp(800, 1500)) << state();

    // The switch on its pillar, then past the dead bar to the save.
    EXPECT_EQ(enemies(), 0) << "the pack died in the light";
    ASSERT_TRUE(runTo(2230)) << state();
    ASSERT_TRUE(waitUntil([this] { return hasPlayed("switch.wav"); }, 120)) << state();
    EXPECT_EQ(timesFired("CH14DZK"), 1) << state();
    ASSERT_TRUE(walkTo(2620)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    frames(60);

    // The yard: the pack ahead drawn back to the lamp at 3000, then the one that waits behind.
    ASSERT_TRUE(walkTo(3210)) << state();
    ASSERT_EQ(timesFired("CH14SPAWN"), 1) << state();
    ASSERT_TRUE(holdTheLamp(3000, 3350)) << state();
    EXPECT_EQ(enemies(), 0) << "the pack died in the light";
    ASSERT_TRUE(runTo(4160)) << state();
    ASSERT_EQ(timesFired("CH14SS"), 1) << state();
    ASSERT_TRUE(holdTheLamp(4000, 3880)) << state();
    EXPECT_EQ(enemies(), 0) << "the one behind died in the light";

    // The machine hall: a step on each device, which goes quiet with a kick; the last pack,
    // drawn back to the lamp between them.
    const int kicks = timesPlayed("kick1.wav");
    ASSERT_TRUE(runTo(4700)) << state();
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("kick1.wav") > kicks; }, 120)) << state();
    EXPECT_EQ(timesFired("CH14DZIW1"), 1) << state();
    ASSERT_TRUE(walkTo(5030)) << state();
    EXPECT_EQ(timesFired("CH14DZIW"), 1);
    ASSERT_TRUE(runTo(5300)) << state();
    ASSERT_TRUE(waitUntil([this] { return hasPlayed("anxiety5.wav"); }, 120)) << state();
    EXPECT_EQ(timesFired("CH14DZIW2"), 1) << state();
    ASSERT_TRUE(holdTheLamp(5000, 5120)) << state();
    EXPECT_EQ(enemies(), 0) << "the last pack died in the light";

    // Through the doorway into the last room, under its lamp, where the light fades out.
    ASSERT_TRUE(runTo(6310)) << state();
    ASSERT_TRUE(waitUntil([this] { return hasPlayed("anxiety10.wav"); }, 120)) << state();
    EXPECT_EQ(timesFired("CH14DZIW3"), 1) << state();
    screenshot("play14_last_room");
    EXPECT_TRUE(nextIntroShows(3600)) << state();
    EXPECT_EQ(timesFired("CH14END"), 1) << state();
    EXPECT_EQ(timesFired("CHAPTER15INTRO"), 1) << state();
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
