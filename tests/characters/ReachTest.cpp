// How far the human player reaches, measured on the real character in a real world: the figures
// that map makers build for (tools/mapbuilder/README.md). Each is held to a range, so a change to
// walking or jumping that would break existing maps shows here.
#include "characters/CharacterTestSupport.h"

#include "sceneManager/TestPlayer.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {
constexpr float kGroundTop = 0.0f;
} // namespace

class ReachTest : public CharacterTest
{
protected:
    // A player standing on ground from x = -2000 to `groundRight`.
    TestPlayer* standOn(float groundRight)
    {
        addBox((groundRight - 2000) / 2, kGroundTop - 20, (groundRight + 2000) / 2, 20, 0);
        auto* player = new TestPlayer();
        player->move(-TestPlayer::kStartX, kGroundTop + kRadius + 0.5f - TestPlayer::kStartY);
        SceneManager::getInstance()->addObject(player);
        steps(30);
        return player;
    }

    // The highest the body's bottom gets over the ground during a held jump, after `runUp` steps of
    // walking right.
    float jumpHeight(int runUp)
    {
        TestPlayer* player = standOn(5000);
        player->flags = runUp > 0 ? Player::kRight : 0;
        steps(runUp);
        player->flags |= Player::kUp;
        float highest = 0;
        for (int i = 0; i < 120; ++i)
        {
            steps(1);
            highest = std::max(highest, yOf(player) - kRadius - kGroundTop);
        }
        return highest;
    }

    // Runs right from x = 0 toward a ledge at x = 300, jumps as it leaves it and tells whether it
    // lands on a platform `gap` units further on at the same height.
    bool clearsGap(float gap)
    {
        TestPlayer* player = standOn(300);
        addBox(300 + gap + 500, kGroundTop - 20, 500, 20, 0);
        player->flags = Player::kRight;
        for (int i = 0; i < 400 && player->groundObject; ++i)
            steps(1);
        player->flags |= Player::kUp;
        for (int i = 0; i < 200 && yOf(player) > kGroundTop - 50; ++i)
            steps(1);
        return yOf(player) > kGroundTop && xOf(player) > 300 + gap;
    }

    // Walks (or, with `jumping`, jumps while walking) right toward a step of that height at x = 100.
    bool climbsStep(float height, bool jumping)
    {
        standOn(5000);
        auto* player = static_cast<TestPlayer*>(SceneManager::getInstance()->sceneObjects.back());
        addBox(100 + 500, kGroundTop + height / 2, 500, height / 2, 0);
        player->flags = Player::kRight | (jumping ? Player::kUp : 0);
        steps(240);
        return xOf(player) > 150 && yOf(player) > kGroundTop + height;
    }

    // Picks a box of that mass from beside the player and tells whether it gets it above its head.
    bool liftsOverhead(float mass)
    {
        TestPlayer* player = standOn(5000);
        SceneObject* box = addBox(kRadius + 10 - 1, kGroundTop + 10, 10, 10, mass);
        player->hands()->onPrimaryPress();
        player->flags = Player::kPrimaryButton;
        steps(25);
        if (player->hands()->heldObject != box)
            return false;
        player->aimPoint = player->origin() + btVector3(0, 300, 0);
        steps(120);
        return yOf(box) > yOf(player) + kRadius && player->hands()->heldObject == box;
    }

    // The highest the body's bottom gets over the ground in a held jump from standing, carrying a box
    // of that mass overhead (mass 0: empty hands).
    float jumpCarrying(float mass)
    {
        TestPlayer* player = standOn(5000);
        if (mass > 0)
        {
            SceneObject* box = addBox(kRadius + 10 - 1, kGroundTop + 10, 10, 10, mass);
            player->hands()->onPrimaryPress();
            player->flags = Player::kPrimaryButton;
            steps(25);
            if (player->hands()->heldObject != box)
                return -1;
        }
        player->aimPoint = player->origin() + btVector3(0, 300, 0);
        steps(120);
        player->flags |= Player::kUp;
        float highest = 0;
        for (int i = 0; i < 120; ++i)
        {
            steps(1);
            highest = std::max(highest, yOf(player) - kRadius - kGroundTop);
        }
        return highest;
    }

    // How far a square box of that mass, friction and half side, just in front of the player on
    // ground of friction 0.8 (the maps' floors), moves in a second of walking into it.
    float pushedInASecond(float mass, float friction, float half)
    {
        TestPlayer* player = standOn(5000);
        SceneManager::getInstance()->sceneObjects.front()->physics->body->setFriction(0.8f);
        SceneObject* box = addBox(kRadius + half + 1, kGroundTop + half, half, half, mass);
        box->physics->body->setFriction(friction);
        steps(30);
        const float from = xOf(box);
        player->flags = Player::kRight;
        steps(60);
        return xOf(box) - from;
    }

    // The largest value in [low, high] (by `step`) for which the test holds, or low - step.
    float largest(float low, float high, float step, const std::function<bool(float)>& holds)
    {
        float best = low - step;
        for (float value = low; value <= high; value += step)
        {
            TearDown();
            SetUp();
            if (holds(value))
                best = value;
        }
        return best;
    }
};

TEST_F(ReachTest, TheFiguresOfTheMapBuildersGuide)
{
    const float standing = jumpHeight(0);
    TearDown();
    SetUp();
    const float running = jumpHeight(60);
    const float gap = largest(20, 400, 10, [this](float g) { return clearsGap(g); });
    const float walked = largest(1, 30, 1, [this](float h) { return climbsStep(h, false); });
    const float jumped = largest(10, 150, 5, [this](float h) { return climbsStep(h, true); });
    const float lifted = largest(0.5f, 3.0f, 0.5f, [this](float m) { return liftsOverhead(m); });
    std::printf("reach: jump standing %.0f, running %.0f; gap at a run %.0f; step walked %.0f, jumped %.0f; "
                "lifts overhead up to mass %.1f\n",
                standing, running, gap, walked, jumped, lifted);
    EXPECT_GT(standing, 60);
    EXPECT_LT(standing, 200);
    EXPECT_GE(running, standing - 5);
    EXPECT_GT(gap, 60);
    EXPECT_LT(gap, 400);
    EXPECT_GE(walked, 1);
    EXPECT_GT(jumped, walked);
    EXPECT_LE(jumped, standing + 2 * kRadius);
    EXPECT_GE(lifted, 1.0f);
}

// What a load overhead leaves of the jump: the carried paths of every map are laid within these
// (tools/mapbuilder/README.md). A change to the hands or the jump that moves them shows here.
TEST_F(ReachTest, TheJumpWhileCarryingByMass)
{
    const struct
    {
        float mass;
        float low;
        float high;
    } cases[] = {
        {0.0f, 90, 115}, {0.4f, 45, 65}, {0.5f, 38, 56}, {1.0f, 18, 32},
        {1.5f, 10, 20},  {2.0f, 5, 14},  {3.0f, 2, 9},
    };
    std::string line = "reach: jump carrying overhead, by mass:";
    float previous = 1e9f;
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        const float height = jumpCarrying(c.mass);
        char figure[48];
        std::snprintf(figure, sizeof figure, " %.1f -> %.0f", c.mass, height);
        line += figure;
        EXPECT_GE(height, c.low) << "mass " << c.mass;
        EXPECT_LE(height, c.high) << "mass " << c.mass;
        EXPECT_LT(height, previous) << "a heavier load never jumps higher (mass " << c.mass << ")";
        previous = height;
    }
    std::printf("%s\n", line.c_str());
}

// What a second's walk into a box moves it, by its mass, friction and size: a box a person is to
// push reads as movable only if it gives way at once, and one held heavy must not give at all
// (tools/mapbuilder/README.md).
TEST_F(ReachTest, APushMovesABoxByMassAndFriction)
{
    const struct
    {
        float mass;
        float friction;
        float half;
        float low;
        float high;
    } cases[] = {
        {2, 0.8f, 12, 60, 160}, // the maps' crates
        {4, 0.6f, 30, 35, 110}, // a big box of the most a push is to move
        {100, 0.6f, 30, -1, 3}, // one held heavy
    };
    std::string line = "reach: a second's push moves a box (mass, friction, half side -> units):";
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        const float moved = pushedInASecond(c.mass, c.friction, c.half);
        char figure[64];
        std::snprintf(figure, sizeof figure, " %.0f, %.1f, %.0f -> %.0f", c.mass, c.friction, c.half, moved);
        line += figure;
        EXPECT_GE(moved, c.low) << "mass " << c.mass;
        EXPECT_LE(moved, c.high) << "mass " << c.mass;
    }
    std::printf("%s\n", line.c_str());
}
