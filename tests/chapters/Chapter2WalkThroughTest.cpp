/*
 * Runs chapter 2 on its real map and drives the player and the cubes by placing them, then
 * stepping until the world reacts. The fixture starts the chapter before each test, so every test
 * begins with an untouched map. The full route is shared through playChapter2; the other tests
 * cover the map's names, an unfinished answer and a wrong one.
 */
#include "chapters/Chapter2Route.h"

#include "graphicsModule/LightAdd.h"
#include "sceneManager/EvilPlayer.h"

namespace {
class Chapter2WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        // A skip in the base set-up only returns from that function, so it is checked here before
        // the chapter starts. Checks on timesFired depend on the words listed here.
        if (!IsSkipped())
            startWalk(2, registerChapter2Callbacks, {"SECRET2", "CH2END", "CH2MOVE1", "CH2MOVE2", "CH2SPAWNMONSTERS2"});
    }
};

TEST_F(Chapter2WalkThrough, EveryNameTheLogicLooksUpIsThere)
{
    for (const char* name : {"MOVE", "REDC", "YELLOWC", "RED", "YELLOW", "LIG", "MAINL", "TH1", "TH2", "TH3", "LIA1",
                             "LIA2", "LIA1T", "LIA2T"})
        EXPECT_NE(named(name), nullptr) << name;
    SceneObject* move = named("MOVE");
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->physics->isStatic());
    auto* light = static_cast<LightAdd*>(named("MAINL")->getAddition(LightAdd::kType));
    ASSERT_NE(light, nullptr);
    EXPECT_GE(light->properties.flicker, 2) << "so that the punishment's red shows";
}

// Neither cube starts against a plate: one carried to its own plate, the other left where the map
// puts it, is no answer yet, and the platform stays where it is.
TEST_F(Chapter2WalkThrough, OneCubeOnItsPlateIsNoAnswerYet)
{
    SceneObject* move = named("MOVE");
    const btVector3 moveStart = positionOf(move);
    for (const auto& [cube, plate] : {std::pair{"REDC", "RED"}, std::pair{"YELLOWC", "YELLOW"}})
    {
        SCOPED_TRACE(cube);
        const btVector3 start = positionOf(named(cube));
        const btVector3 onPlate = positionOf(named(plate));
        putAt(named(cube), onPlate.x(), onPlate.y() + 14);
        steps(60);
        EXPECT_TRUE(named(cube)->isTouching(plate));
        EXPECT_FALSE(hasPlayed("mystery.wav"));
        EXPECT_TRUE(near(move, moveStart.x(), moveStart.y()));
        // Without putting the cube back, the second pass would have both cubes on their own
        // plates, which is the right answer, and mystery.wav would play.
        putAt(named(cube), start.x(), start.y());
        steps(30);
    }
}

TEST_F(Chapter2WalkThrough, FromTheHallThroughThePitToTheFarHall)
{
    playChapter2(*this);
}

TEST_F(Chapter2WalkThrough, AWrongAnswerInThePitLetsTheEnemiesLooseAndTheLeverStillLeadsOut)
{
    SceneObject* move = named("MOVE");
    standOn(move);
    ASSERT_TRUE(stepUntil([&] { return near(move, 2779, -1177); }, 700));
    btVector3 red = positionOf(named("RED"));
    // One cube on the other's plate is enough to be wrong; REDC stays where the map put it. The
    // plate's position is read first because the punishment removes the plates.
    putAt(named("YELLOWC"), red.x(), red.y() + 14);
    ASSERT_TRUE(stepUntil([this] { return enemyCount() == 5; }, 120));
    auto* light = static_cast<LightAdd*>(named("MAINL")->getAddition(LightAdd::kType));
    EXPECT_EQ(light->properties.green, 0);
    for (const char* stripped : {"REDC", "YELLOWC", "RED", "YELLOW", "LIG"})
        EXPECT_EQ(SceneManager::getInstance()->getObject(stripped), nullptr) << stripped;
    steps(60);
    EXPECT_EQ(enemyCount(), 5u) << "the red light lets them live";
    for (EvilPlayer* enemy : enemies())
    {
        EXPECT_GT(positionOf(enemy).y(), -1420) << "every spawn point has ground";
    }
    // A survivor pulls the lever and rides out.
    character()->statistics.armour = 100;
    standOn(holdingWord("CH2MOVE2"));
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH2MOVE2") == 1; }, 30));
    standOn(move);
    // The same stop at (2672, -809) that the right answer reaches in playChapter2.
    ASSERT_TRUE(stepUntil([&] { return near(move, 2672, -809); }, 800));
}
} // namespace
