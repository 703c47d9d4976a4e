#pragma once
#include "chapters/WalkThroughSupport.h"

#include "graphicsModule/LightAdd.h"
#include "sceneManager/So_Addons/DamageAdd.h"

// Chapter 6 from its set-up to its end word: the talk, the descent, both walks behind the ghost, the
// lifting block and its wheel, the ball and the roller, the secret, the fading light and the way out.
// Without drawing, the light reader never reads total darkness, so the lurker does not bite.
namespace chapter6route {
inline SceneObject* ghost()
{
    return SceneManager::getInstance()->getObject("GHOST");
}

// The ghost under whichever state name it bears now.
inline SceneObject* ghostNamed(const std::string& state)
{
    return SceneManager::getInstance()->getObject(state);
}

inline bool stepUntilGhostIs(WalkThroughTest& walk, const std::string& state, int most)
{
    return walk.stepUntil([&] { return ghostNamed(state) != nullptr; }, most);
}
} // namespace chapter6route

inline void playChapter6(WalkThroughTest& walk)
{
    SceneObject* start = walk.named("STARTPOS");
    ASSERT_NE(start, nullptr);
    // The talk: the player stands in its trigger from the start.
    walk.steps(2);
    EXPECT_TRUE(movementLocked);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH6DOWN") == 1; }, 2400));
    EXPECT_FALSE(movementLocked);
    ASSERT_TRUE(
        walk.stepUntil([&] { return WalkThroughTest::distance(chapter6route::ghost(), -123, 50) < 0.01f; }, 200));
    EXPECT_NEAR(WalkThroughTest::distance(walk.named("TRI1"), -153, 90), 0, 0.01f);
    EXPECT_NEAR(WalkThroughTest::distance(walk.named("TRI3"), -3000, -1290), 0, 0.01f);

    // The hint, then the first walk; the hint is latched from then on.
    walk.touch(walk.named("DAM"));
    EXPECT_EQ(walk.tipShown(), getText(413));
    walk.touch(walk.holdingWord("CH6PUTMOVE"));
    ASSERT_TRUE(chapter6route::stepUntilGhostIs(walk, "GHOST1", 5));
    SceneObject* walker = chapter6route::ghostNamed("GHOST1");
    EXPECT_NE(walk.named("ENE"), nullptr);
    EXPECT_TRUE(WalkThroughTest::lockOf(walk.named("DAM"))->latch);
    EXPECT_TRUE(WalkThroughTest::lockOf(walk.named("DEAD"))->latch);
    EXPECT_FLOAT_EQ(static_cast<LightAdd*>(walker->getAddition(LightAdd::kType))->properties.size, 150);

    // The whole first walk, then the glide to the second road.
    ASSERT_TRUE(chapter6route::stepUntilGhostIs(walk, "GHOST23", 12000));
    EXPECT_NEAR(WalkThroughTest::distance(walker, 5797, -800), 0, 0.71f)
        << "the glide starts in the arrival's own step";
    EXPECT_FALSE(WalkThroughTest::lockOf(walk.named("DEAD"))->latch);
    // Arriving at the second walk's start before the ghost does strands nobody: the trigger
    // passes again on the next touch.
    walk.touch(walk.holdingWord("CH6PUTMOVE2"));
    EXPECT_EQ(WalkThroughTest::scriptsHolding(walker, "CH6WALK2"), 0);
    walk.putPlayerOn(start);
    walk.steps(2);
    ASSERT_TRUE(chapter6route::stepUntilGhostIs(walk, "GHOST", 2000));
    EXPECT_NEAR(WalkThroughTest::distance(walker, 6888, -500), 0, 0.01f);

    // The save past the first walk, then the second walk up to the wall.
    walk.touch(walk.named("DEAD"));
    EXPECT_EQ(walk.timesFired("SAVEGAME"), 1);
    walk.steps(200);
    walk.touch(walk.holdingWord("CH6PUTMOVE2"));
    ASSERT_TRUE(chapter6route::stepUntilGhostIs(walk, "GHOST1", 5));
    EXPECT_NE(walk.named("ENE2"), nullptr);
    // Likewise on top of the wall before the ghost waits there.
    walk.touch(walk.holdingWord("CH6CONTI"));
    walk.putPlayerOn(start);
    walk.steps(2);
    ASSERT_TRUE(chapter6route::stepUntilGhostIs(walk, "GHOST100", 3000));

    // The block that lifts the player onto the wall: pushed up, then steered by the wheel.
    SceneObject* block = walk.named("STR");
    walk.touch(walk.holdingWord("CH6UP"));
    EXPECT_GT(block->physics->body->getLinearVelocity().y(), 50.0f);
    SceneObject* wheel = walk.holdingWord("CH6LR");
    ASSERT_NE(wheel, nullptr);
    walk.steps(120);
    block->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    wheel->physics->body->setAngularVelocity(btVector3(0, 0, 9));
    walk.steps(1);
    EXPECT_GT(block->physics->body->getLinearVelocity().x(), 0.5f);

    // On top of the wall the ghost goes on.
    walk.touch(walk.holdingWord("CH6CONTI"));
    EXPECT_NE(chapter6route::ghostNamed("GHOST10"), nullptr);

    // The ball strikes the roller's trigger; the roller runs into the pit and turns harmless.
    SceneObject* roller = walk.named("TOCZ");
    SceneObject* ball = walk.named("KULW");
    SceneObject* ballTrigger = walk.holdingWord("CH6KULTR");
    ASSERT_NE(ballTrigger, nullptr);
    walk.putAt(ball, ChapterTest::positionOf(ballTrigger).x(), ChapterTest::positionOf(ballTrigger).y());
    ASSERT_TRUE(walk.stepUntil([&] { return ballTrigger->additions.empty(); }, 10));
    EXPECT_EQ(roller->physics->body->getNumConstraintRefs(), 0);
    ASSERT_TRUE(walk.stepUntil([&] { return roller->getAddition(DamageAdd::kType) == nullptr; }, 1500))
        << "the roller never reached its disarming trigger";
    EXPECT_GT(ChapterTest::positionOf(roller).x(), 9900.0f);
    EXPECT_LT(ChapterTest::positionOf(roller).x(), 10250.0f);

    // The rest of the second walk ends in talk.
    ASSERT_TRUE(chapter6route::stepUntilGhostIs(walk, "GHOST15", 4000));
    const std::vector<std::string> says = ChapterTest::speechOf(walk.character());
    EXPECT_NE(std::find(says.begin(), says.end(), getText(166)), says.end());

    // The secret, off the path.
    walk.touch(walk.holdingWord("SECRET6"));
    EXPECT_EQ(walk.timesFired("SECRET6"), 1);

    // The fading light and the way out.
    walk.touch(walk.holdingWord("CH6DELIG2"));
    const float before = static_cast<LightAdd*>(walk.named("ENDLIG")->getAddition(LightAdd::kType))->properties.red;
    walk.steps(10);
    EXPECT_LT(static_cast<LightAdd*>(walk.named("ENDLIG")->getAddition(LightAdd::kType))->properties.red, before);
    walk.putPlayerOn(walk.holdingWord("CH6END"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH6END") == 1; }, 3));
}
