#include "chapters/Chapter14Route.h"

// Chapter 14 played through on its real map, started by its real set-up word, to its end.

class Chapter14WalkThroughTest : public WalkThroughTest
{
};

TEST_F(Chapter14WalkThroughTest, FromTheGatehouseThroughTheSiegeToTheDark)
{
    startWalk(14, registerChapter14Callbacks, {"SECRET14", "SAVEGAME", "CH14END", "CHAPTER15INTRO"});
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 2.0f);
    EXPECT_EQ(titleShown(), getText(chapterTitleText(14)));
    playChapter14(*this);
    EXPECT_EQ(timesFired("SECRET14"), 1);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    EXPECT_EQ(timesFired("CH14END"), 1);
    // The end leads on to the next chapter's intro.
    EXPECT_TRUE(stepUntil([&] { return timesFired("CHAPTER15INTRO") == 1; }, 120));
}
