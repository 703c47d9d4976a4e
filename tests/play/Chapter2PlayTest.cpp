// Chapter 2 played with the controls alone, from the chapter list to chapter 3's intro: the secret
// on the ledge over the start, the tips, the weights, the ride into the colour pit, the cubes put
// on the plates of their colours, the ride up, the tunnel, the stair and the far hall.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"

#include <cmath>

namespace {
class ChapterTwoPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    // Keeps walking to the platform's middle, as it will be when a step reaches the game, until it
    // is near the height and comes to rest.
    bool rideTo(SceneObject* platform, float y)
    {
        const float lead =
            paced() ? PlayWindow::PersonsPace::kReaction * static_cast<float>(PlayWindow::kFrameTime) : 0;
        for (int i = 0; i < 1200; ++i)
        {
            const std::optional<btVector3> at = seen(platform);
            if (!at || playerAt().y() < at->y())
                break;
            if (std::fabs(at->y() - y) < 1.0f)
            {
                stopWalking();
                return true;
            }
            const float dx = at->x() - playerAt().x() + (speed(platform).x() - speed(player()).x()) * lead;
            walkToward(dx, 8);
            frame();
        }
        stopWalking();
        return false;
    }

    // Walking as a person goes: holding `key`, and a jump held `hold` frames whenever the way is
    // blocked, until `there`. Whether the player got there and stands.
    template <typename There> bool climbToward(int key, int hold, There there)
    {
        pressWhenAble(key);
        for (int tries = 0; tries < 6 && !there(); ++tries)
        {
            // Walking until something stops the player.
            float last = playerAt().x();
            int still = 0;
            for (int i = 0; i < 300 && still < 5 && !there(); ++i)
            {
                frame();
                const float moved = key == kKeyLeft ? last - playerAt().x() : playerAt().x() - last;
                still = onGround() && moved < 0.1f ? still + 1 : 0;
                last = playerAt().x();
            }
            if (there())
                break;
            pressWhenAble(kKeyUp);
            frames(hold);
            releaseWhenAble(kKeyUp);
            const int reaction = paced() ? PlayWindow::PersonsPace::kReaction : 0;
            waitUntil([&] { return there() || !onGround(); }, 10 + reaction);
            waitUntil([&] { return there() || onGround(); }, 120);
        }
        releaseWhenAble(key);
        waitUntil([this] { return onGround(); }, 120);
        frames(5);
        return there() && onGround();
    }

    // From the hall by the start: the first tip, the weights, the second tip, and the ride down
    // into the colour pit.
    void intoThePit()
    {
        // East: the first tip, the weights, the second tip.
        walkTo(330);
        ASSERT_NO_FATAL_FAILURE(readTip());
        // Stepping on the first plate drops its weight in the way; the player jumps over it.
        walkTo(890);
        frames(60);
        EXPECT_LT(where(find("LIA1")).y(), 300) << "the first weight fell";
        ASSERT_TRUE(jumpAtEdge(950, 1100)) << state();
        walkTo(1900);
        ASSERT_NO_FATAL_FAILURE(readTip());

        // Onto the platform, which sinks into the pit.
        SceneObject* move = find("MOVE");
        ASSERT_NE(move, nullptr);
        ASSERT_TRUE(walkTo(2779)) << state();
        waitUntil([&] { return seen(move) && seen(move)->y() < -1170; }, 900);
        EXPECT_LT(playerAt().y(), -1100) << "rode it down: " << state();
        screenshot("play2_pit");
    }

    // In the pit, on the red side: the red cube carried onto its plate.
    void redOnItsPlate()
    {
        SceneObject* red = find("REDC");
        ASSERT_NE(red, nullptr);
        // Down off the platform by the step beside it, and beside the cube once landed.
        ASSERT_TRUE(walkTo(2860, 600, 3)) << state();
        for (int i = 0; i < 3 && seen(red) && !(onGround() && std::fabs(playerAt().x() - (seen(red)->x() - 24)) < 3);
             ++i)
        {
            walkTo(seen(red)->x() - 24, 600, 2);
            waitUntil([this] { return onGround(); }, 60);
        }
        ASSERT_TRUE(grab(red)) << state();
        // Carried high over the plate's rim, which stops a cube pushed low along the floor, and let go
        // over the plate's middle.
        const bool carried = carryBodyTo(2960, 90);
        screenshot("play2_carry");
        ASSERT_TRUE(carried) << state() << " cube " << where(red).x() << "," << where(red).y();
        drop();
        // It falls from the hands' height and comes to rest.
        waitUntil([&] { return held() != red && seen(red) && speed(red).length() < 1; }, 120);
        // Held close over the head, as it is once the grab has pushed it well onto the plate, it may
        // come to rest on the player's shoulder instead, higher than a cube lying on the plate: a
        // step back west lets it fall onto the plate.
        constexpr float kHighestOnThePlate = -1245;
        if (seen(red) && seen(red)->y() > kHighestOnThePlate)
        {
            walkTo(playerAt().x() - 30, 120, 4);
            waitUntil([&] { return seen(red) && speed(red).length() < 1; }, 120);
        }
        frames(10);
        EXPECT_TRUE(red->isTouching("RED")) << "the red cube lies on the red plate";
        screenshot("play2_red");
    }

    // In the pit: each cube carried onto the plate of its colour, the right answer.
    void answerTheColours()
    {
        ASSERT_NO_FATAL_FAILURE(redOnItsPlate());
        // West over the platform, which lies low enough to jump on.
        ASSERT_TRUE(walkTo(2945, 600, 2)) << state();
        ASSERT_TRUE(jumpAtEdge(2950, 2790)) << state();
        ASSERT_NO_FATAL_FAILURE(yellowOnItsPlate());
    }

    // From the sunk platform or the stair, down by the step to the yellow cube west of it, and the
    // cube onto the yellow plate; with the red one on its plate the platform rises.
    void yellowOnItsPlate()
    {
        SceneObject* yellow = find("YELLOWC");
        ASSERT_NE(yellow, nullptr);
        ASSERT_TRUE(walkTo(2613, 600, 2)) << state();
        ASSERT_TRUE(walkTo(seenX(yellow) + 24, 600, 2)) << state();
        ASSERT_TRUE(grab(yellow)) << state() << " cube " << where(yellow).x() << "," << where(yellow).y()
                                  << " contacts " << player()->physics->contacts.size();
        // Set down by sight on the middle of the plate; the right answer may come sooner, as the cube
        // touches the plate's edge, and whoever hears it lets go and hurries to the rising platform.
        const auto rightAnswer = [this] { return hasPlayed("mystery.wav"); };
        ASSERT_TRUE(carryBodyTo(2528, 90, 900, rightAnswer)) << state();
        drop();
        ASSERT_TRUE(waitUntil(rightAnswer, 60 + PlayWindow::PersonsPace::kReaction)) << "the right answer";
    }
};

void ChapterTwoPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(2));
    EXPECT_EQ(armour(), 0);
    const int fullHealth = health();
    screenshot("play2_start");

    // The secret: a standing jump onto the dark ledge over the start, landing short of the wall.
    ASSERT_TRUE(walkTo(-360)) << state();
    ASSERT_TRUE(jumpAtEdge(-440, -600)) << state();
    frames(60);
    EXPECT_EQ(timesFired("SECRET2"), 1) << state();

    ASSERT_NO_FATAL_FAILURE(intoThePit());
    ASSERT_NO_FATAL_FAILURE(answerTheColours());
    SceneObject* move = find("MOVE");
    const int answered = frameCount();

    // Up the stair and onto the rising platform, keeping to its middle as it drifts west.
    ASSERT_TRUE(jumpAtEdge(2590, 2640)) << state();
    ASSERT_TRUE(jumpAtEdge(2640, 2675)) << state();
    // Anywhere on the stair's top will do, or on the platform already: the jump goes from where the
    // player lands. A walk to the top's middle first, 45 wide, has the hand turning back and forth
    // under the reaction's lag while the platform rises out of reach.
    waitUntil([this] { return onGround(); }, 30);
    // Landed under the platform's west edge, a jump straight up would knock the head on it: a step
    // back west first, no farther than the stair's top goes.
    constexpr float kPlatformHalfWidth = 70;
    constexpr float kHeadRoom = 20;
    const auto clearOfThePlatform = [&] {
        return !seen(move) || reactionAhead() + kHeadRoom < seen(move)->x() - kPlatformHalfWidth ||
               reactionAhead() < 2658;
    };
    const bool onTheStair = seen(move) && playerAt().y() < seen(move)->y();
    if (onTheStair && !clearOfThePlatform())
    {
        pressWhenAble(kKeyLeft);
        waitUntil(clearOfThePlatform, 60);
        releaseWhenAble(kKeyLeft);
    }
    // Straight up from the stair's top, then across onto the platform near the top of the jump.
    pressWhenAble(kKeyUp);
    frames(16);
    pressWhenAble(kKeyRight);
    waitUntil([&] { return seen(move) && reactionAhead() > seen(move)->x() - 20; }, 60);
    releaseWhenAble(kKeyRight);
    releaseWhenAble(kKeyUp);
    frames(20);
    EXPECT_LT(frameCount() - answered, 160) << "boarded while the platform is still within a jump";
    ASSERT_TRUE(rideTo(move, -809.5f)) << state() << " platform at " << where(move).x() << ", " << where(move).y();
    EXPECT_GT(playerAt().y(), -800) << "rode it all the way up";
    EXPECT_EQ(timesFired("CH2SPAWNMONSTERS"), 0) << "no punishment for the right answer";

    // A run along the platform and a jump over the gap into the tunnel, its tip, and the stair,
    // climbed with the jump held.
    ASSERT_TRUE(walkTo(seenX(move) - 50)) << state();
    ASSERT_TRUE(jumpAtEdge(seenX(move) + 55, 2920)) << state();
    EXPECT_GT(playerAt().y(), -800) << "in the tunnel: " << state();
    walkTo(3300);
    ASSERT_NO_FATAL_FAILURE(readTip());
    pressWhenAble(kKeyRight);
    pressWhenAble(kKeyUp);
    waitUntil([this] { return playerAt().x() > 4740; }, 1500);
    releaseWhenAble(kKeyUp);
    releaseWhenAble(kKeyRight);
    EXPECT_GT(playerAt().y(), 119) << "up the stair: " << state();

    // The second wave rises behind the player; the way out is ahead.
    walkTo(8960, 2500);
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CH2END"), 1) << state();
    EXPECT_EQ(timesFired("CHAPTER3INTRO"), 1) << state();
    // The second wave runs a little faster than the player and may land a bite before the door.
    EXPECT_GT(lowestHealth(), fullHealth / 2);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(2);
}

TEST_F(ChapterTwoPlay, ChapterTwoByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

// Whoever misses the platform as it rises, or slides off it, is not shut in the pit: ledges up its
// west wall end a hop short of the platform's top stop.
TEST_F(ChapterTwoPlay, APlayerLeftInThePitClimbsToThePlatformAtTheTop)
{
    ASSERT_TRUE(chapterFromList(2));
    ASSERT_NO_FATAL_FAILURE(intoThePit());
    ASSERT_NO_FATAL_FAILURE(answerTheColours());
    SceneObject* move = find("MOVE");

    ASSERT_TRUE(waitUntil([&] { return !seen(move) || seen(move)->y() > -810; }, 1200)) << "the platform went up alone";
    EXPECT_LT(playerAt().y(), -1200) << "still on the pit's floor: " << state();

    // West ledges and east ledges by turns, each a jump above the last: straight up from the near
    // end, then across.
    // The first from the floor under the second, clear of the slot: up, and across near the top.
    ASSERT_TRUE(walkTo(2520, 300, 3)) << state();
    frames(20);
    ASSERT_TRUE(jumpUpThenAcross(2430)) << state();
    ASSERT_TRUE(waitUntil([this] { return onGround(); }, 120)) << state();
    ASSERT_GT(playerAt().y(), -1190) << "onto ledge 1: " << state();
    for (int ledge = 2; ledge <= 6; ++ledge)
    {
        ASSERT_TRUE(waitUntil([this] { return onGround(); }, 120)) << state();
        const float from = playerAt().y();
        const bool east = ledge % 2 == 0;
        ASSERT_TRUE(walkTo(east ? 2440 : 2495, 120, 3)) << state();
        frames(20);
        ASSERT_TRUE(jumpUpThenAcross(east ? 2515 : 2425)) << state();
        waitUntil([this] { return onGround(); }, 120);
        ASSERT_GT(playerAt().y(), from + 60) << "onto ledge " << ledge << ": " << state();
    }
    screenshot("play2_ledges");
    ASSERT_TRUE(jumpAtEdge(2550, seenX(move) - 40)) << state();
    frames(10);
    EXPECT_GT(playerAt().y(), -800) << "on the platform: " << state();

    // On into the tunnel as from the ride.
    ASSERT_TRUE(walkTo(seenX(move) - 50)) << state();
    ASSERT_TRUE(jumpAtEdge(seenX(move) + 55, 2920)) << state();
    EXPECT_GT(playerAt().y(), -800) << "in the tunnel: " << state();
    EXPECT_EQ(deaths(), 0);
}

// The way back west from the red side asks no full jump: a person who holds left and jumps
// whenever the way is blocked, letting go early or not, gets onto the sunk platform, and once it has
// gone up without them, onto the stair's column by the step at its foot.
TEST_F(ChapterTwoPlay, FromTheRedSideAnyJumpLeadsBackOntoThePlatform)
{
    ASSERT_TRUE(chapterFromList(2));
    ASSERT_NO_FATAL_FAILURE(intoThePit());
    ASSERT_NO_FATAL_FAILURE(redOnItsPlate());

    const struct
    {
        const char* how;
        int hold;
    } ways[] = {{"a jump let go early", 6}, {"most of a jump", 8}, {"a full jump", 12}};
    // Where a person lets go: where the player will be once the hand's change reaches the game.
    const auto onThePlatform = [this] { return reactionAhead() < 2845 && playerAt().y() > -1160; };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(walkTo(2915, 600, 3)) << state();
        ASSERT_TRUE(waitUntil([this] { return onGround(); }, 60)) << state();
        EXPECT_TRUE(climbToward(kKeyLeft, way.hold, onThePlatform)) << state();
    }
    screenshot("play2_back_west");

    // The right answer sends the platform up while the player is off it.
    ASSERT_NO_FATAL_FAILURE(yellowOnItsPlate());
    SceneObject* move = find("MOVE");
    ASSERT_TRUE(waitUntil([&] { return !seen(move) || seen(move)->y() > -810; }, 1200)) << "the platform went up alone";
    const auto onTheColumn = [this] { return reactionAhead() < 2695 && playerAt().y() > -1175; };
    const auto pastTheColumn = [this] { return reactionAhead() > 2740; };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        // Back east over the stair's column, then over the step, 65 high, with a run at it: a jump
        // from a stand at its foot, the way pressed into its face, may fall short of its top.
        ASSERT_TRUE(climbToward(kKeyRight, 12, pastTheColumn)) << state();
        ASSERT_TRUE(walkTo(2730, 600, 6)) << state();
        ASSERT_TRUE(jumpAtEdge(2770, 2900)) << state();
        ASSERT_TRUE(waitUntil([this] { return onGround(); }, 120)) << state();
        ASSERT_GT(playerAt().x(), 2868) << "on the red side: " << state();
        ASSERT_TRUE(walkTo(2915, 600, 3)) << state();
        ASSERT_TRUE(waitUntil([this] { return onGround(); }, 60)) << state();
        EXPECT_TRUE(climbToward(kKeyLeft, way.hold, onTheColumn)) << state();
    }
    screenshot("play2_back_west_risen");
    EXPECT_EQ(deaths(), 0);
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(2, playInTheRow<ChapterTwoPlay>);
} // namespace
