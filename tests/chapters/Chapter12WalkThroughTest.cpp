/*
 * Plays chapter 12 from start to finish: startWalk gets the callbacks and the watched words,
 * playChapter12 drives the route by their counts, and the end must have fired once.
 */
#include "chapters/Chapter12Route.h"

#include "flow/ProgressBits.h"

// Chapter 12 played through on its real map, started by its real set-up word.

TEST_F(WalkThroughTest, ChapterTwelveFromTheHallThroughTheSiegeToTheAltar)
{
    startWalk(12, registerChapter12Callbacks,
              {"CH12GHOST", "CH12GHOST2", "CH12PRE", "SAVEGAME", "CH12SPAWN1", "CH12SPAWN2", "CH12SPAWN3",
               "CH12GRAVITY", "SECRET12", "CH12PORI", "CH12END"});
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 30.0f);
    playChapter12(*this);
    steps(5);
    EXPECT_EQ(timesFired("CH12END"), 1) << "once, though the player still stands on the altar";
    // Chapter n owns bit n - 1.
    EXPECT_TRUE(ProgressBits::fromConfig("MAGIC_NUMBER").test(11));
}
