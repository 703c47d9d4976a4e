#include "chapters/Chapter9Route.h"

// What the walk-through puts the player past, done with the person's own controls on the real
// map: spinning the steering wheel by walking on it, swimming up out of the risen shaft into the
// doorway, and out of the flooded shaft onto the left balcony.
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

TEST_F(Chapter9PlayTest, ThePersonSwimsOutOfTheRisenShaftAndOutOfTheFloodedOne)
{
    startWalk(9, +[] {}, {});
    SceneObject* shaft = named("WATER2");
    ASSERT_NE(shaft, nullptr);
    struct Case
    {
        const char* level;
        float fromX, fromY;
        uint32_t way;
        float pastX, floorTop;
    } cases[] = {
        {"HEIGHT2", 1550, 150, Player::kRight, 1800, 210},
        {"HEIGHT5", 1400, 540, Player::kLeft, 1200, 620},
    };
    for (const Case& c : cases)
    {
        putAt(shaft, 1500, positionOf(named(c.level)).y());
        steps(2);
        putPlayerAt(c.fromX, c.fromY);
        const bool out = stepUntil(
            [&] {
                character()->flags = c.way | (physics->stepCount / 10 % 2 ? Player::kUp : 0);
                const btVector3 at = positionOf(player());
                return (c.way == Player::kRight ? at.x() > c.pastX : at.x() < c.pastX) && at.y() > c.floorTop;
            },
            300);
        character()->flags = 0;
        EXPECT_TRUE(out) << "stuck in the water at " << c.level;
    }
}
