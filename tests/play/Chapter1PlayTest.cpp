// Chapter 1 played with the controls alone, from the new game to chapter 2's intro: the secret in
// the niche west of the start, the crates and the fallen block, the sleepers' hall and their cut
// scene, the run to the refuge's lamp, the climb, the pit and the last room.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"


namespace {
class ChapterOnePlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();
};

void ChapterOnePlay::playByTheControls()
{
    ASSERT_TRUE(newGame());
    screenshot("play1_start");
    EXPECT_EQ(armour(), 0);
    const int fullHealth = health();
    EXPECT_EQ(fullHealth, 100);

    // The secret: west through the false wall into the niche.
    ASSERT_TRUE(walkTo(400, 900) || timesFired("SECRET1") > 0) << state();
    EXPECT_EQ(timesFired("SECRET1"), 1) << state();

    // Back east, over the two crates rather than pushing them against the fallen block, and onto it.
    ASSERT_TRUE(walkTo(1150)) << state();
    ASSERT_TRUE(jumpAtEdge(1190, 1400)) << state();
    // Just over the crates, the first boxes, the tip says how the hands take hold.
    EXPECT_EQ(tipShown(), getText(18)) << state();
    screenshot("play1_grab_tip");
    ASSERT_TRUE(walkTo(1700)) << state();
    ASSERT_TRUE(jumpAtEdge(1720, 1900)) << state();

    // The save point, the veil, and the hall where the sleepers wake as the player walks in.
    walkTo(2790);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    ASSERT_NE(movementLocked, 0) << "the cut scene takes the controls: " << state();
    screenshot("play1_hall");
    ASSERT_TRUE(waitUntil([] { return movementLocked == 0 && cutSceneFlag == 0; }, 3000)) << state();

    // Run for the refuge's lamp over the low wall, and on through its light without stopping: the
    // hunters that follow into it die there, those that keep to the dark stay behind.
    ASSERT_TRUE(jumpAtEdge(3040, 3200)) << state();
    ASSERT_TRUE(walkTo(3840)) << state();
    EXPECT_EQ(timesFired("CH1ER"), 1);

    // The climb: two blocks up, the pit jumped at a run, the last room's floor.
    ASSERT_TRUE(jumpAtEdge(3870, 3960)) << state();
    ASSERT_TRUE(jumpAtEdge(4070, 4160)) << state();
    ASSERT_TRUE(jumpAtEdge(4285, 4560)) << state();
    EXPECT_GT(playerAt().y(), 270) << "on the last room's floor: " << state();
    EXPECT_EQ(lowestHealth(), fullHealth) << "no bite on the way";
    walkTo(5300);
    EXPECT_EQ(timesFired("CH1OBSCURO"), 1);
    EXPECT_EQ(timesFired("CH1END"), 1) << state();
    screenshot("play1_end");
    EXPECT_TRUE(waitUntil([this] { return timesFired("CHAPTER2INTRO") == 1; }, 3000)) << state();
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
