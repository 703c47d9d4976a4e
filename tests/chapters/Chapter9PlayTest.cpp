#include "chapters/Chapter9Route.h"

// What the walk-through puts the player past, done with the person's own controls on the real
// map: spinning the steering wheel by walking on it, swimming up out of the risen shaft into the
// doorway, out of the flooded shaft onto the left balcony, and back out of it after a step off the
// corridor's open west end; a block let fall off the doorway fetched back out of the water.
class Chapter9PlayTest : public WalkThroughTest
{
protected:
    // Holds the keys for the steps, jumping or stroking up every other ten steps when asked.
    void hold(uint32_t keys, bool strokes, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            character()->flags = keys | (strokes && (i / 10) % 2 ? Player::kUp : 0);
            steps(1);
        }
        character()->flags = 0;
    }
};

TEST_F(Chapter9PlayTest, WalkingOnTheWheelAgainstAPostTurnsKolo)
{
    startWalk(9, +[] {}, {});
    SceneObject* kolo = named("KOLO");
    ASSERT_NE(kolo, nullptr);
    putPlayerAt(330, 26);
    hold(Player::kRight, false, 60);
    const float turned = chapter9Route::yawOf(kolo);
    EXPECT_GT(turned, 0.2f) << "walking right spins the wheel forward";
    hold(Player::kLeft, false, 120);
    EXPECT_LT(chapter9Route::yawOf(kolo), turned - 0.2f) << "walking left turns KOLO back";
}

// The wheel's axle brakes it: let go, or jumped off, it stops within a few degrees of the plank's
// turn, so that a person lays the plank flat in a few pushes.
TEST_F(Chapter9PlayTest, TheWheelStopsSoonAfterThePlayerLetsGoOrJumpsOff)
{
    startWalk(9, +[] {}, {});
    SceneObject* kolo = named("KOLO");
    ASSERT_NE(kolo, nullptr);
    struct Case
    {
        const char* what;
        uint32_t keys;
        uint32_t leaving;
    } cases[] = {{"walking right, let go", Player::kRight, 0},
                 {"walking left, let go", Player::kLeft, 0},
                 {"walking right, jumped off", Player::kRight, Player::kUp | Player::kRight},
                 {"walking left, jumped off", Player::kLeft, Player::kUp | Player::kLeft}};
    for (const Case& c : cases)
    {
        putPlayerAt(330, 26);
        steps(240);
        hold(c.keys, false, 60);
        const float atRelease = chapter9Route::yawOf(kolo);
        hold(c.leaving, false, c.leaving ? 12 : 0);
        steps(240);
        const float coasted = std::fabs(chapter9Route::yawOf(kolo) - atRelease);
        EXPECT_LT(coasted, 0.12f) << c.what;
    }
}

TEST_F(Chapter9PlayTest, ThePersonSwimsOutOfTheRisenShaftAndOutOfTheFloodedOne)
{
    startWalk(9, +[] {}, {});
    SceneObject* shaft = named("WATER2");
    ASSERT_NE(shaft, nullptr);
    // Each case: the water's height, where the player stands, the way it first walks until it is
    // in the water (none: it starts there), the way it swims and where it must stand out of it.
    struct Case
    {
        const char* level;
        float fromX, fromY;
        uint32_t into, way;
        float pastX, floorTop;
    } cases[] = {
        {"HEIGHT2", 1550, 150, 0, Player::kRight, 1800, 210},
        {"HEIGHT5", 1400, 540, 0, Player::kLeft, 1200, 620},
        // Off the corridor's west end before the valve (jumped over it), out at the doorway.
        {"HEIGHT2", 1730, 636, Player::kLeft, Player::kRight, 1800, 210},
        // Off it into the flood, back up onto the corridor.
        {"HEIGHT5", 1730, 636, Player::kLeft, Player::kRight, 1760, 620},
    };
    for (const Case& c : cases)
    {
        putAt(shaft, 1500, positionOf(named(c.level)).y());
        steps(2);
        putPlayerAt(c.fromX, c.fromY);
        if (c.into)
        {
            EXPECT_TRUE(stepUntil(
                [&] {
                    character()->flags = c.into;
                    return player()->waterCounter != 0;
                },
                200))
                << "never in the water at " << c.level;
        }
        const bool out = stepUntil(
            [&] {
                character()->flags = c.way | (physics->stepCount / 10 % 2 ? Player::kUp : 0);
                const btVector3 at = positionOf(player());
                return (c.way == Player::kRight ? at.x() > c.pastX : at.x() < c.pastX) && at.y() > c.floorTop;
            },
            400);
        character()->flags = 0;
        EXPECT_TRUE(out) << "stuck in the water at " << c.level << " from " << c.fromX;
    }
}

// A block carried off the doorway's edge, or thrown, falls into the risen shaft. It floats, and
// the person swims out for it and throws it back onto the floor: one sunk to the shaft's bottom
// could not be swum up with, and without it the door never opens. Held, it keeps the swimmer too
// low to climb out with it.
TEST_F(Chapter9PlayTest, ABlockLetFallOffTheDoorwayIsFetchedOutOfTheWater)
{
    startWalk(9, +[] {}, {});
    chapter9Route::riseTheShaft(*this);
    const float surface = positionOf(named("WATER2")).y() + 330;
    SceneObject* block = named("B2");
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(chapter9Route::pickUp(*this, block, 210));
    ASSERT_TRUE(stepUntil(
        [&] {
            character()->flags = Player::kLeft;
            return positionOf(block).x() < 1690;
        },
        300));
    character()->flags = 0;
    character()->releaseHeld(true);
    steps(300);
    EXPECT_GT(positionOf(block).y(), surface - 12) << "sunk to " << positionOf(block).y();

    // Into the water after it, the button pressed as the hands touch it; to the doorway's wall with
    // it, and thrown up onto the floor there.
    Hands* hands = character()->hands();
    ASSERT_TRUE(stepUntil(
        [&] {
            const float dx = positionOf(block).x() - positionOf(player()).x();
            character()->flags =
                (dx < 0 ? Player::kLeft : Player::kRight) | (physics->stepCount / 10 % 2 ? Player::kUp : 0);
            return hands->tryPick(true) && hands->heldObject == block;
        },
        400))
        << "never reached the block at " << positionOf(block).x() << "," << positionOf(block).y();
    hold(Player::kRight, false, 120);
    ASSERT_EQ(hands->heldObject, block);
    character()->aimPoint = positionOf(player()) + btVector3(80, 60, 0);
    steps(20);
    character()->flags = Player::kSecondaryButton;
    steps(2);
    character()->flags = 0;
    EXPECT_EQ(hands->heldObject, nullptr) << "not thrown";
    steps(120);
    EXPECT_GT(positionOf(block).x(), 1712) << "the block back out of the water";
    EXPECT_NEAR(positionOf(block).y(), 222, 2) << "on the floor";
    const bool out = stepUntil(
        [&] {
            character()->flags = Player::kRight | (physics->stepCount / 10 % 2 ? Player::kUp : 0);
            return positionOf(player()).x() > 1800 && positionOf(player()).y() > 210;
        },
        400);
    character()->flags = 0;
    EXPECT_TRUE(out) << "stuck in the water";
}

// As a person lays the plank: walks the wheel round until the plank looks near level and lets go,
// the hand a reaction late, then taps the key toward level, each tap the shortest a hand holds, held
// longer after one that did not turn it and shorter after one that went past, until it looks level;
// then jumps straight up off the wheel and over the second post. Either way round it lies within a
// few degrees in some ten taps at most (the wheel's spin has carried the player against a post, and
// a tap from there turns it least), and the jump off does not turn it.
TEST_F(Chapter9PlayTest, APersonLaysThePlankFlatByTapsAndJumpsOffWithoutTurningIt)
{
    startWalk(9, +[] {}, {});
    SceneObject* kolo = named("KOLO");
    ASSERT_NE(kolo, nullptr);
    constexpr float kLevel = 1.5708f;
    constexpr float kLooksNear = 0.17f;  // where a person lets go of the long walk
    constexpr float kLooksLevel = 0.05f; // a few degrees: what a person takes for level
    constexpr int kReaction = 12;
    constexpr int kShortestHold = 5;
    constexpr int kMostTaps = 10;
    for (const uint32_t way : {Player::kRight, Player::kLeft})
    {
        SCOPED_TRACE(way == Player::kRight ? "walked right" : "walked left");
        // Upright, as the chapter begins.
        kolo->physics->body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(800, -5, 0)));
        putPlayerAt(330, 26);
        steps(240);
        // Seen turning: off level by this much, signed toward where walking right turns it.
        auto off = [&] {
            const float yaw = chapter9Route::yawOf(kolo);
            return yaw >= 0 ? yaw - kLevel : yaw + kLevel;
        };
        ASSERT_TRUE(stepUntil(
            [&] {
                character()->flags = way;
                return std::fabs(off()) < kLooksNear;
            },
            600))
            << "never turned near level";
        hold(way, false, kReaction);
        steps(240);
        int taps = 0;
        int tapHold = kShortestHold;
        for (; taps < kMostTaps && std::fabs(off()) >= kLooksLevel; ++taps)
        {
            const float before = off();
            hold(before < 0 ? Player::kRight : Player::kLeft, false, tapHold);
            steps(240);
            // A tap that did not turn it is held longer next time; one that went past, shorter.
            if (std::fabs(off() - before) < 0.005f)
                tapHold += 4;
            else if (off() * before < 0)
                tapHold = std::max(kShortestHold, tapHold - 2);
        }
        EXPECT_LT(std::fabs(off()), kLooksLevel) << "not level after " << taps << " taps";
        const float laid = chapter9Route::yawOf(kolo);
        hold(Player::kUp, false, 16);
        hold(Player::kUp | Player::kRight, false, 30);
        hold(Player::kRight, false, 30);
        steps(240);
        EXPECT_GT(positionOf(player()).x(), 380) << "over the second post";
        EXPECT_NEAR(chapter9Route::yawOf(kolo), laid, kLooksLevel / 2) << "the jump off turned it";
    }
}
