#pragma once
#include "chapters/WalkThroughSupport.h"
#include "sceneManager/So_Addons/TipMessageAdd.h"

#include <string>

// Chapter 2 from its set-up to its end word: the tips, the weights, the secret on the ledge, the
// ride into the pit, the colour answer, the tunnel and the far hall.
inline void playChapter2(WalkThroughTest& walk)
{
    // A tip stops the world until it runs out.
    walk.standOn(walk.named("TH1"));
    ASSERT_TRUE(walk.stepUntil([] { return !simulationEnabled; }, 5));
    ASSERT_TRUE(walk.stepUntil([&] { return !walk.tipShown().empty(); }, 120));
    // The tip, then the page's line on how to go on.
    const std::string tip = walk.tipShown();
    EXPECT_EQ(tip.find(getText(77)), 0u) << tip;
    EXPECT_NE(tip.find(getText(kTipGoOnText), getText(77).size()), std::string::npos) << tip;
    ASSERT_TRUE(walk.stepUntil([] { return simulationEnabled; }, 10400));
    EXPECT_EQ(SceneManager::getInstance()->getObject("TH1"), nullptr);

    // One weight falls, the other stays.
    walk.standOn(walk.named("LIA2T"));
    EXPECT_TRUE(walk.stepUntil([&] { return walk.named("LIA2")->physics->body->getNumConstraintRefs() == 0; }, 30));
    walk.standOn(walk.named("LIA1T"));
    walk.steps(30);
    EXPECT_EQ(walk.named("LIA1")->physics->body->getNumConstraintRefs(), 1);

    // The secret on the ledge over the start.
    walk.standOn(walk.holdingWord("SECRET2"));
    EXPECT_TRUE(walk.stepUntil([&] { return walk.timesFired("SECRET2") == 1; }, 30));

    // The platform carries the player down into the pit.
    SceneObject* move = walk.named("MOVE");
    walk.standOn(move);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(move, 2779, -1177); }, 700));
    EXPECT_EQ(walk.timesFired("CH2MOVE1"), 1);
    EXPECT_TRUE(walk.hasPlayed("quake.wav"));
    EXPECT_LT(ChapterTest::positionOf(walk.player()).y(), -1100) << "the player rode down on it";

    // The right answer raises it to the tunnel.
    btVector3 red = ChapterTest::positionOf(walk.named("RED"));
    btVector3 yellow = ChapterTest::positionOf(walk.named("YELLOW"));
    walk.putAt(walk.named("REDC"), red.x(), red.y() + 14);
    walk.putAt(walk.named("YELLOWC"), yellow.x(), yellow.y() + 14);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.hasPlayed("mystery.wav"); }, 60));
    walk.standOn(move);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(move, 2672, -809); }, 800));
    EXPECT_EQ(WalkThroughTest::enemyCount(), 0u);

    // The tunnel, the third tip's place and the stair up to the far hall.
    EXPECT_NE(walk.named("TH3"), nullptr);
    walk.standOn(walk.holdingWord("CH2SPAWNMONSTERS2"));
    EXPECT_TRUE(walk.stepUntil([] { return WalkThroughTest::enemyCount() == 5; }, 30));
    walk.steps(60);
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        if (object->kind == SceneObject::kKindEvilPlayer)
        {
            EXPECT_GT(ChapterTest::positionOf(object).y(), 115) << "the second wave stands on the far hall's floor";
        }
    }
    walk.standOn(walk.holdingWord("CH2END"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH2END") > 0; }, 30));
    EXPECT_TRUE(getMagicNumber().test(1));
}
