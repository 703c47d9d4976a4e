// The walking character: jumps, the remembered ground, damage and death, speech and scripted walks.
#include "characters/CharacterTestSupport.h"

#include "graphicsModule/Text.h"

#include <cmath>

namespace {
// The vertical velocity as the character's update begins, before its own moves act.
float* watchVerticalVelocity(Player* player)
{
    // Static, so the lambda needs no capture and the returned pointer stays valid after this
    // function ends. All watchers write to this one value, so only one should be active at a time.
    static float before = 0;
    player->addAddition(new ProbeAddition(
        3, [](ProbeAddition&, SceneObject* owner) { before = owner->physics->body->getLinearVelocity().y(); }));
    return &before;
}
} // namespace

TEST_F(CharacterTest, HoldingJumpLiftsForNineStepsThenWaitsForTheWindowToEnd)
{
    addFloor();
    Player* player = addPlayer(0);
    steps(30);
    ASSERT_NE(player->groundObject, nullptr);
    float* before = watchVerticalVelocity(player);
    player->flags |= Player::kUp;
    steps(1);
    EXPECT_FLOAT_EQ(velocityOf(player).y(), 170.0f);
    // Steps 2 to 10 of the hold add 32 each; steps 11 to 21 add nothing.
    for (int step = 2; step <= 21; ++step)
    {
        steps(1);
        // Both readings belong to the same step, so the difference is what the character's own
        // update added. That is why it can read 0 from step 11 on, although the character is in
        // the air. The hold adds 9 * 32 = 288 in all.
        float gained = velocityOf(player).y() - *before;
        EXPECT_NEAR(gained, step <= 10 ? 32.0f : 0.0f, 1e-3f) << "step " << step;
    }
}

TEST_F(CharacterTest, AJumpSoonAfterLeavingALedgeStillWorks)
{
    struct Case
    {
        int stepsAfterLeaving;
        bool jumps;
    };
    // The jump's step is stepsAfterLeaving + 2 after the last touch: the 17th still has the
    // ground, the 18th has not.
    for (Case c : {Case{3, true}, Case{12, true}, Case{15, true}, Case{16, false}, Case{30, false}})
    {
        SetUp();
        SceneObject* ledge = addFloor(-200, 200);
        Player* player = addPlayer(-10);
        steps(30);
        ASSERT_EQ(player->groundObject, ledge);
        player->flags |= Player::kRight;
        int guard = 0;
        // The guard ends the loop if the character never leaves the ledge, so the test fails at
        // the next check instead of hanging.
        while (player->groundObject && ++guard < 600)
            steps(1);
        ASSERT_EQ(player->groundObject, nullptr);
        player->flags = 0;
        // The loop ends one step after the last touch and the jump takes a step of its own, which
        // makes the 2 added to this number: 15 gives the 17th step, 16 the 18th.
        steps(c.stepsAfterLeaving);
        player->flags |= Player::kUp;
        steps(1);
        // A jump sets the velocity to exactly 170, whatever the fall was before, so equality tells
        // it from falling.
        EXPECT_EQ(velocityOf(player).y() == 170.0f, c.jumps) << c.stepsAfterLeaving << " steps after the ledge";
        TearDown();
    }
}

TEST_F(CharacterTest, DamageIsReducedByArmourAndTruncated)
{
    struct Case
    {
        float armour;
        int amount;
        int health;
    };
    // The health left is truncated, not the damage: armour 50 turns 25 into 12.5, and 87.5 becomes
    // 87; armour 25 turns 3 into 2.25, and 97.75 becomes 97. Health may go below zero, and armour
    // 100 lets nothing through.
    for (Case c : {Case{50, 25, 87}, Case{0, 25, 75}, Case{0, 101, -1}, Case{100, 1000, 100}, Case{25, 3, 97}})
    {
        Player player(nullptr, nullptr, SceneObject::kKindPlayer);
        player.statistics.armour = c.armour;
        player.takeDamage(c.amount);
        EXPECT_EQ(player.statistics.health, c.health) << "armour " << c.armour << " damage " << c.amount;
    }
}

TEST_F(CharacterTest, HealthBelowZeroDiesAtTheNextUpdateButZeroLives)
{
    addFloor();
    Player* living = addPlayer(-100);
    Player* dying = addPlayer(100);
    steps(5);
    living->statistics.health = 0;
    dying->statistics.health = -1;
    SceneManager* scene = SceneManager::getInstance();
    steps(1);
    EXPECT_TRUE(scene->hasObject(living));
    // Compares the pointer only and never follows it, since the dead character may no longer
    // exist.
    EXPECT_FALSE(std::count(scene->sceneObjects.begin(), scene->sceneObjects.end(), dying));
    // Broken into debris pieces, which fade out of the scene later.
    EXPECT_FALSE(scene->debris.empty());
    // More updates at exactly zero health show that the living one is not just dying later.
    steps(30);
    EXPECT_TRUE(scene->hasObject(living));
}

TEST_F(CharacterTest, QueuedLinesShowInTurnForTheirDurationsThenClear)
{
    addFloor();
    Player* player = addPlayer(0);
    player->talk("ab", 3);
    player->talk("c", 2);
    // The durations are counted in steps: three for "ab", two for "c", and from the sixth step on
    // there is no text.
    const char* expected[] = {"ab", "ab", "ab", "c", "c", nullptr, nullptr};
    for (int step = 0; step < 7; ++step)
    {
        steps(1);
        if (expected[step])
        {
            ASSERT_NE(player->speechText, nullptr) << "step " << step;
            EXPECT_EQ(player->speechText->text, expected[step]) << "step " << step;
            // One piece per letter, each following the body.
            EXPECT_EQ(player->speechText->children.size(), std::string(expected[step]).size());
        }
        else
            EXPECT_EQ(player->speechText, nullptr) << "step " << step;
    }
    EXPECT_LT(player->textTimer, 0);
    player->talk("d", 5);
    // A line queued while idle sets the timer to 0 at once; the text itself appears with the next
    // step.
    EXPECT_EQ(player->textTimer, 0);
    steps(1);
    // Stops after one of the line's five steps, so the text and the timer must be cleared by this
    // call and not by running out.
    player->stopTalk();
    EXPECT_EQ(player->speechText, nullptr);
    EXPECT_EQ(player->textTimer, -1);
    EXPECT_TRUE(player->lines.empty());
}

TEST_F(CharacterTest, AScriptedWalkSetsTheFlagsUntilWithinNineUnits)
{
    struct Case
    {
        float dx, dy;
        uint32_t flags;
        bool keepsTarget;
    };
    // The offsets are from the body at (10, 20). An axis without distance sets no flag, as in (0,
    // 20), and (5, 5) is only about 7.1 away, so the walk ends and its target is zeroed.
    const Case cases[] = {
        {100, 50, Player::kRight | Player::kUp, true},
        {-100, -50, Player::kLeft | Player::kDown, true},
        {0, 20, Player::kUp, true},
        {5, 5, 0, false},
    };
    for (const Case& c : cases)
    {
        Player player(PhysicsObject::makeCircleBody(10, 20, kRadius, 0, 1, 1), nullptr, SceneObject::kKindPlayer);
        player.flags = Player::kShift;
        player.walkTo(10 + c.dx, 20 + c.dy);
        // kShift is masked out, so only the direction flags are compared.
        EXPECT_EQ(player.flags & ~Player::kShift, c.flags) << c.dx << " " << c.dy;
        EXPECT_EQ(!player.walkTarget.isZero(), c.keepsTarget);
        delete player.physics;
        // The test has freed the body itself, so the pointer is cleared before the player's
        // destructor runs.
        player.physics = nullptr;
    }
}

TEST_F(CharacterTest, AWallAtTheLeftStopsTheWalkButNotTheNudge)
{
    addFloor();
    // A static wall whose right face touches the character's left side.
    addBox(-kRadius - 10, kFloorTop + 40, 10, 40, 0);
    Player* player = addPlayer(0);
    steps(30);
    player->flags = Player::kLeft;
    steps(1);
    EXPECT_FALSE(player->leftFree);
    EXPECT_TRUE(player->rightFree);
    EXPECT_NEAR(velocityOf(player).x(), 0.0f, 1.0f) << "no walking speed into the wall";
    player->flags = Player::kRight;
    steps(30);
    EXPECT_GT(velocityOf(player).x(), 100.0f);
    // The side counts as free again once the character has walked away from the wall.
    EXPECT_TRUE(player->leftFree);
}

TEST_F(CharacterTest, InWaterStrokesComeEveryTwentySteps)
{
    Player* player = addPlayer(0, 500);
    // Set by hand in place of real water; there is no floor either, so no ground jump can pass for
    // a stroke.
    player->waterCounter = 1;
    steps(25);
    struct Case
    {
        uint32_t flag;
        float impulse;
        bool down;
    };
    for (Case c : {Case{Player::kUp, 170, false}, Case{Player::kDown, -160, true}})
    {
        player->flags = c.flag;
        float* before = watchVerticalVelocity(player);
        int strokes = 0;
        // A stroke on step 1 is followed by one on step 22; a third would come on step 43, just
        // past the end.
        for (int i = 0; i < 42; ++i)
        {
            steps(1);
            // A stroke is recognised by its exact change of velocity within one step: 170 up or
            // 160 down.
            if (std::fabs(velocityOf(player).y() - *before - c.impulse) < 1e-2f)
                ++strokes;
        }
        // One stroke, then the next 21 steps later.
        EXPECT_EQ(strokes, 2) << c.flag;
        EXPECT_EQ(player->swimmingDown, c.down);
        // Removes the watcher, so the next round's is the only one writing the shared value.
        player->clearAdditions();
    }
}
