// Chapter 1 played with the controls alone, from the new game to chapter 2's intro: the secret in
// the niche west of the start, the crates and the fallen block, the sleepers' hall and their cut
// scene, the run to the refuge's lamp, the climb, the pit and the last room.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
class ChapterOnePlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    // Runs east without letting go, jumping at each edge (pressed a reaction early, as the run
    // brings it), until x. Whether the player got there.
    bool runJumping(const std::vector<float>& edges, float x)
    {
        constexpr int kFullJump = 14;
        pressWhenAble(kKeyRight);
        size_t next = 0;
        int jumpHeld = -1;
        bool there = false;
        for (int i = 0; i < 1500 && player() && !there; ++i)
        {
            if (next < edges.size() && reactionAhead() >= edges[next])
            {
                pressWhenAble(kKeyUp);
                jumpHeld = 0;
                ++next;
            }
            if (jumpHeld >= 0 && ++jumpHeld > kFullJump)
            {
                releaseWhenAble(kKeyUp);
                jumpHeld = -1;
            }
            there = next == edges.size() && reactionAhead() >= x;
            frame();
        }
        releaseWhenAble(kKeyRight);
        releaseWhenAble(kKeyUp);
        frames(30);
        return there;
    }
};

void ChapterOnePlay::playByTheControls()
{
    ASSERT_TRUE(newGame());
    screenshot("play1_start");
    EXPECT_EQ(armour(), 0);
    const int fullHealth = health();
    EXPECT_EQ(fullHealth, 100);

    // The secret: west through the false wall into the niche.
    walkTo(400, 900);
    EXPECT_EQ(timesFired("SECRET1"), 1) << state();

    // Back east, over the two crates rather than pushing them against the fallen block, and onto it.
    ASSERT_TRUE(walkTo(1150)) << state();
    // Before the crates, the first boxes, the tip says how the hands take hold.
    EXPECT_TRUE(waitUntil([&] { return tipShown() == getText(18); }, 60)) << state();
    screenshot("play1_grab_tip");
    ASSERT_TRUE(jumpAtEdge(1190, 1400)) << state();
    ASSERT_TRUE(walkTo(1700)) << state();
    ASSERT_TRUE(jumpAtEdge(1720, 1900)) << state();

    // The save point, the veil, and the hall where the sleepers wake as the player walks in: the
    // player stops by itself, the sleepers' eyes light one by one, and the player says to run.
    pressWhenAble(kKeyRight);
    waitUntil([this] { return !speech().empty() || playerAt().x() >= 2790; }, 1200);
    releaseWhenAble(kKeyRight);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    EXPECT_NE(movementLocked, 0) << "the cut scene takes the controls: " << state();
    screenshot("play1_hall");
    const auto saysToRun = [this] {
        const std::vector<std::string> said = speech();
        return std::find(said.begin(), said.end(), getText(41)) != said.end();
    };
    ASSERT_TRUE(waitUntil(saysToRun, 3000)) << state();

    // Run for the refuge's lamp over the low wall, and on through its light without stopping: the
    // hunters that follow into it die there, those that keep to the dark stay behind. Then the
    // climb at a run: two blocks up and the pit, the jump pressed for each edge as it comes.
    ASSERT_TRUE(runJumping({3040, 3870, 4070, 4285}, 4560)) << state();
    EXPECT_EQ(cutSceneFlag, 0) << "the cut scene is over";
    EXPECT_EQ(timesFired("CH1ER"), 1);
    EXPECT_GT(playerAt().y(), 270) << "on the last room's floor: " << state();
    EXPECT_EQ(lowestHealth(), fullHealth) << "no bite on the way";
    walkTo(5300);
    EXPECT_EQ(timesFired("CH1OBSCURO"), 1);
    EXPECT_EQ(timesFired("CH1END"), 1) << state();
    screenshot("play1_end");
    // The weight falls, the picture goes white, and the next chapter's intro shows its first line.
    EXPECT_TRUE(waitUntil([this] { return !fadeClear(); }, 900)) << state();
    EXPECT_TRUE(waitUntil([this] { return !tipShown().empty(); }, 4000)) << state();
    EXPECT_EQ(timesFired("CHAPTER2INTRO"), 1) << state();
    EXPECT_EQ(timesFired("CH1KO"), 1) << "the weight knocks the player out, which ends the chapter";
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(1);
}

TEST_F(ChapterOnePlay, ChapterOneByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(1, playInTheRow<ChapterOnePlay>);
} // namespace
