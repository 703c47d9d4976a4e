#include "chapters/Chapter7Route.h"

// Chapter 7 played through on its real map, started by its real set-up word: the lock, the
// teleporter, the bridge and its save, the lift, the corridor, the enemies' hall, the trap, the
// ghost's way out and the end. The player is put where each stage begins.

class Chapter7WalkThroughTest : public WalkThroughTest
{
};

TEST_F(Chapter7WalkThroughTest, FromTheLockToTheEnd)
{
    prepareWalk(7, registerChapter7Callbacks,
                {"CH7WYTEL", "ISAVEGAME", "SECRET7", "CH7UNTRAP", "CH7CRGHOST", "CH7END", "CHAPTER8INTRO"});
    ASSERT_TRUE(startChapter(7));
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 1.0f);
    for (const char* name : {"TELEND", "TELEND1", "ZSOWA", "ZAMK", "OOOO", "OOO", "SPADAJ", "SLID1", "SLID2"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int i = 1; i <= 13; ++i)
        EXPECT_NE(named("W" + std::to_string(i)), nullptr);
    for (int i = 1; i <= 9; ++i)
        EXPECT_NE(named("H" + std::to_string(i))->getAddition(DamageAdd::kType), nullptr);
    EXPECT_LE(distance(named("ZAMK"), 1700, 837), 200.0f) << "the bridge must be down before the save";
    settleWalk();
    playChapter7(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(configValue("MAGIC_NUMBER"), "000000001000000");
    int stepsToIntro = 0;
    while (timesFired("CHAPTER8INTRO") == 0 && stepsToIntro < 200)
    {
        steps(1);
        ++stepsToIntro;
    }
    EXPECT_EQ(stepsToIntro, 99);
}
