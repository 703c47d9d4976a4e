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

// The way east taken with the controls alone, jumping as it walks: over the switch's pillar (which
// kills the bar), past the save, over both devices, through the doorway and into the last room.
// The packs are held back so that nothing but the map stands in the way.
TEST_F(Chapter14WalkThroughTest, TheWayEastIsWalkedAndJumpedToTheLastRoom)
{
    const char* packs[] = {"CH14SPAWN2", "CH14SPAWN", "CH14SS", "CH14DZIW2"};
    for (const char* word : packs)
        watch(word);
    for (const char* word : packs)
        callbackRegistry[word] = [this, word](SceneObject*, So_Addition*) { fired.push_back(word); };
    startWalk(14, registerChapter14Callbacks, {"CH14DZK", "CH14DZIW1", "CH14DZIW", "CH14DZIW3"});
    character()->flags = Player::kRight | Player::kUp;
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH14DZIW3") == 1; }, 6000))
        << "stuck at x " << positionOf(player()).x();
    for (const char* word : {"CH14DZK", "CH14SPAWN2", "CH14SPAWN", "CH14SS", "CH14DZIW1", "CH14DZIW", "CH14DZIW2"})
        EXPECT_EQ(timesFired(word), 1) << word;
    EXPECT_GT(positionOf(player()).x(), positionOf(named("KOK1")).x());
}
