#include "chapters/WalkThroughSupport.h"

#include "graphicsModule/LightAdd.h"
#include "sceneManager/EvilPlayer.h"

namespace {
class Chapter2WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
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

TEST_F(Chapter2WalkThrough, FromTheHallThroughThePitToTheFarHall)
{
    // A tip stops the world until it runs out.
    standOn(named("TH1"));
    ASSERT_TRUE(stepUntil([] { return !simulationEnabled; }, 5));
    ASSERT_TRUE(stepUntil([this] { return !tipShown().empty(); }, 120));
    EXPECT_EQ(tipShown(), getText(77));
    ASSERT_TRUE(stepUntil([] { return simulationEnabled; }, 10400));
    EXPECT_EQ(SceneManager::getInstance()->getObject("TH1"), nullptr);

    // One weight falls, the other stays.
    standOn(named("LIA2T"));
    EXPECT_TRUE(stepUntil([this] { return named("LIA2")->physics->body->getNumConstraintRefs() == 0; }, 30));
    standOn(named("LIA1T"));
    steps(30);
    EXPECT_EQ(named("LIA1")->physics->body->getNumConstraintRefs(), 1);

    // The secret on the ledge over the start.
    standOn(holdingWord("SECRET2"));
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET2") == 1; }, 30));

    // The platform carries the player down into the pit.
    SceneObject* move = named("MOVE");
    standOn(move);
    ASSERT_TRUE(stepUntil([&] { return near(move, 2779, -1177); }, 700));
    EXPECT_EQ(timesFired("CH2MOVE1"), 1);
    EXPECT_TRUE(hasPlayed("quake.wav"));
    EXPECT_LT(positionOf(player()).y(), -1100) << "the player rode down on it";

    // The right answer raises it to the tunnel.
    btVector3 red = positionOf(named("RED"));
    btVector3 yellow = positionOf(named("YELLOW"));
    putAt(named("REDC"), red.x(), red.y() + 14);
    putAt(named("YELLOWC"), yellow.x(), yellow.y() + 14);
    ASSERT_TRUE(stepUntil([this] { return hasPlayed("mystery.wav"); }, 60));
    standOn(move);
    ASSERT_TRUE(stepUntil([&] { return near(move, 2672, -809); }, 800));
    EXPECT_EQ(enemyCount(), 0u);

    // The tunnel, the third tip's place and the stair up to the far hall.
    EXPECT_NE(named("TH3"), nullptr);
    standOn(holdingWord("CH2SPAWNMONSTERS2"));
    EXPECT_TRUE(stepUntil([this] { return enemyCount() == 5; }, 30));
    steps(60);
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            EXPECT_GT(positionOf(object).y(), 115) << "the second wave stands on the far hall's floor";
    standOn(holdingWord("CH2END"));
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH2END") > 0; }, 30));
    EXPECT_TRUE(getMagicNumber().test(1));
}

TEST_F(Chapter2WalkThrough, AWrongAnswerInThePitLetsTheEnemiesLooseAndTheLeverStillLeadsOut)
{
    SceneObject* move = named("MOVE");
    standOn(move);
    ASSERT_TRUE(stepUntil([&] { return near(move, 2779, -1177); }, 700));
    btVector3 red = positionOf(named("RED"));
    putAt(named("YELLOWC"), red.x(), red.y() + 14);
    ASSERT_TRUE(stepUntil([this] { return enemyCount() == 5; }, 120));
    auto* light = static_cast<LightAdd*>(named("MAINL")->getAddition(LightAdd::kType));
    EXPECT_EQ(light->properties.green, 0);
    for (const char* stripped : {"REDC", "YELLOWC", "RED", "YELLOW", "LIG"})
        EXPECT_EQ(SceneManager::getInstance()->getObject(stripped), nullptr) << stripped;
    steps(60);
    EXPECT_EQ(enemyCount(), 5u) << "the red light lets them live";
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            EXPECT_GT(positionOf(object).y(), -1420) << "every spawn point has ground";
    // A survivor pulls the lever and rides out.
    character()->statistics.armour = 100;
    standOn(holdingWord("CH2MOVE2"));
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH2MOVE2") == 1; }, 30));
    standOn(move);
    ASSERT_TRUE(stepUntil([&] { return near(move, 2672, -809); }, 800));
}
} // namespace
