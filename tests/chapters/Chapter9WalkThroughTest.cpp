#include "chapters/Chapter9Route.h"

// Chapter 9 played through on its real map, started by its real set-up word CHAPTER9: the route
// from the start to CH9END, with the secret on the way.
class Chapter9WalkThroughTest : public WalkThroughTest
{
};

TEST_F(Chapter9WalkThroughTest, FromTheWheelToTheWayOut)
{
    startWalk(9, +[] {}, {"SAVEGAME", "SECRET9", "CH9SPAWN", "CH9END"});
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 1.0f);
    playChapter9(*this);
    EXPECT_EQ(timesFired("SECRET9"), 1);
    EXPECT_EQ(timesFired("SAVEGAME"), 3);
    EXPECT_EQ(timesFired("CH9END"), 1);
}
