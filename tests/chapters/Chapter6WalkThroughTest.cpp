#include "chapters/ChapterObjects.h"

#include "core/Config.h"

// Chapter 6 played through on its real map, started by its real set-up word: the talk, the
// descent, both walks, the devices, the secret and the end. The player is put where each stage
// begins; without drawing, the light reader never reads total darkness, so the lurker does not bite.

namespace {
std::string magicNumber()
{
    try
    {
        return getModifier("MAGIC_NUMBER");
    }
    catch (...)
    {
        return std::string();
    }
}
} // namespace

class Chapter6WalkThroughTest : public ChapterObjectsTest
{
protected:
    SceneObject* ghost() const { return SceneManager::getInstance()->getObject("GHOST"); }

    // The ghost under whichever state name it bears now.
    SceneObject* ghostNamed(const std::string& state) const { return SceneManager::getInstance()->getObject(state); }

    bool stepUntilGhostIs(const std::string& state, int most)
    {
        return stepUntil([&] { return ghostNamed(state) != nullptr; }, most);
    }

    void touch(SceneObject* trigger)
    {
        ASSERT_NE(trigger, nullptr);
        putPlayerOn(trigger);
        steps(2);
    }
};

TEST_F(Chapter6WalkThroughTest, FromTheTalkToTheEnd)
{
    for (const char* word : {"CH6DOWN", "SAVEGAME", "SECRET6", "CH6END", "CHAPTER7INTRO", "CH6CONTI"})
        watch(word);
    ASSERT_TRUE(startChapter(6));
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 1.0f);
    EXPECT_EQ(start->physics->kind, 0) << "a marker collides with nothing";
    for (const char* name :
         {"GHOST", "TRI1", "TRI2", "TRI3", "DAM", "DEAD", "DARKL", "ENDLIG", "STR", "KULW", "TOCZ", "SECRETSPAWN"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int i = 1; i <= 16; ++i)
        EXPECT_NE(named("W" + std::to_string(i)), nullptr);
    ASSERT_NE(ghost(), nullptr);
    ASSERT_NE(ghost()->asPlayer(), nullptr);
    EXPECT_TRUE(ghost()->physics->isStatic());

    // The talk: the player stands in its trigger from the start.
    steps(2);
    EXPECT_TRUE(movementLocked);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH6DOWN") == 1; }, 2400));
    EXPECT_FALSE(movementLocked);
    ASSERT_TRUE(stepUntil([&] { return distance(ghost(), -123, 50) < 0.01f; }, 200));
    EXPECT_NEAR(distance(named("TRI1"), -153, 90), 0, 0.01f);
    EXPECT_NEAR(distance(named("TRI3"), -3000, -1290), 0, 0.01f);

    // The hint, then the first walk; the hint is latched from then on.
    touch(named("DAM"));
    EXPECT_EQ(tipShown(), getText(184));
    touch(holdingWord("CH6PUTMOVE"));
    ASSERT_TRUE(stepUntilGhostIs("GHOST1", 5));
    SceneObject* walker = ghostNamed("GHOST1");
    EXPECT_NE(named("ENE"), nullptr);
    EXPECT_TRUE(lockOf(named("DAM"))->latch);
    EXPECT_TRUE(lockOf(named("DEAD"))->latch);
    EXPECT_FLOAT_EQ(static_cast<LightAdd*>(walker->getAddition(LightAdd::kType))->properties.size, 150);

    // The whole first walk, then the glide to the second road.
    ASSERT_TRUE(stepUntilGhostIs("GHOST23", 12000));
    EXPECT_NEAR(distance(walker, 5797, -800), 0, 0.71f) << "the glide starts in the arrival's own step";
    EXPECT_FALSE(lockOf(named("DEAD"))->latch);
    // Arriving at the second walk's start before the ghost does strands nobody: the trigger
    // passes again on the next touch.
    touch(holdingWord("CH6PUTMOVE2"));
    EXPECT_EQ(scriptsHolding(walker, "CH6WALK2"), 0);
    putPlayerOn(start);
    steps(2);
    ASSERT_TRUE(stepUntilGhostIs("GHOST", 2000));
    EXPECT_NEAR(distance(walker, 6888, -500), 0, 0.01f);

    // The save past the first walk, then the second walk up to the wall.
    touch(named("DEAD"));
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    steps(200);
    touch(holdingWord("CH6PUTMOVE2"));
    ASSERT_TRUE(stepUntilGhostIs("GHOST1", 5));
    EXPECT_NE(named("ENE2"), nullptr);
    // Likewise on top of the wall before the ghost waits there.
    touch(holdingWord("CH6CONTI"));
    putPlayerOn(start);
    steps(2);
    ASSERT_TRUE(stepUntilGhostIs("GHOST100", 3000));

    // The block that lifts the player onto the wall: pushed up, then steered by the wheel.
    SceneObject* block = named("STR");
    touch(holdingWord("CH6UP"));
    EXPECT_GT(block->physics->body->getLinearVelocity().y(), 50.0f);
    SceneObject* wheel = holdingWord("CH6LR");
    ASSERT_NE(wheel, nullptr);
    steps(120);
    block->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    wheel->physics->body->setAngularVelocity(btVector3(0, 0, 9));
    steps(1);
    EXPECT_GT(block->physics->body->getLinearVelocity().x(), 0.5f);

    // On top of the wall the ghost goes on.
    touch(holdingWord("CH6CONTI"));
    EXPECT_NE(ghostNamed("GHOST10"), nullptr);

    // The ball strikes the roller's trigger; the roller runs into the pit and turns harmless.
    SceneObject* roller = named("TOCZ");
    SceneObject* ball = named("KULW");
    SceneObject* ballTrigger = holdingWord("CH6KULTR");
    ASSERT_NE(ballTrigger, nullptr);
    putAt(ball, positionOf(ballTrigger).x(), positionOf(ballTrigger).y());
    ASSERT_TRUE(stepUntil([&] { return ballTrigger->additions.empty(); }, 10));
    EXPECT_EQ(roller->physics->body->getNumConstraintRefs(), 0);
    ASSERT_TRUE(stepUntil([&] { return roller->getAddition(DamageAdd::kType) == nullptr; }, 1500))
        << "the roller never reached its disarming trigger";
    EXPECT_GT(positionOf(roller).x(), 9900.0f);
    EXPECT_LT(positionOf(roller).x(), 10250.0f);

    // The rest of the second walk ends in talk.
    ASSERT_TRUE(stepUntilGhostIs("GHOST15", 4000));
    const std::vector<std::string> says = speechOf(character());
    EXPECT_NE(std::find(says.begin(), says.end(), getText(166)), says.end());

    // The secret, off the path.
    touch(holdingWord("SECRET6"));
    EXPECT_EQ(timesFired("SECRET6"), 1);

    // The fading light and the way out.
    touch(holdingWord("CH6DELIG2"));
    const float before = static_cast<LightAdd*>(named("ENDLIG")->getAddition(LightAdd::kType))->properties.red;
    steps(10);
    EXPECT_LT(static_cast<LightAdd*>(named("ENDLIG")->getAddition(LightAdd::kType))->properties.red, before);
    putPlayerOn(holdingWord("CH6END"));
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH6END") == 1; }, 3));
    EXPECT_EQ(magicNumber(), "000000000100000");
    int stepsToIntro = 0;
    while (timesFired("CHAPTER7INTRO") == 0 && stepsToIntro < 200)
    {
        steps(1);
        ++stepsToIntro;
    }
    EXPECT_EQ(stepsToIntro, 99);
}
