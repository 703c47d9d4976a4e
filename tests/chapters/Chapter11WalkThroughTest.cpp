#include "chapters/Chapter11Route.h"

#include "flow/ProgressBits.h"

// Chapter 11 played through on its real map, started by its real set-up word.

TEST_F(WalkThroughTest, ChapterElevenFromTheCartToTheEnd)
{
    startWalk(11, registerChapter11Callbacks, {"CH11TALKI", "CH11WAGA", "SECRET11", "CH11END"});
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 30.0f);
    playChapter11(*this);
    EXPECT_TRUE(ProgressBits::fromConfig("MAGIC_NUMBER").test(10));
}
