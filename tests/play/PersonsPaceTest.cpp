// The harness holds a route to a person's hand, reaction and eyes: a hand that is too quick fails
// the route, naming the key and the frame; what a route asks reaches the game a reaction later; a
// look gives nothing of what a person cannot see, and a wait on hidden state fails.
#include "PlayTest.h"

#include "core/Engine.h"
#include "flow/MapStart.h"
#include "graphicsModule/GraphicsModule.h"
#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "support/SceneEnemies.h"
#include "support/TestEnvironment.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

namespace {
using Pace = PlayWindow::PersonsPace;

// One ask of a hand: at a frame counted from the first, a key (or the left button) down or up.
struct Ask
{
    int frame;
    bool press;
};

struct Hand
{
    const char* what;
    bool button;
    std::vector<Ask> asks;
    // What the failure says, with the frame of the ask at `failingAsk`; none when the hand is a
    // person's.
    const char* failure;
    int failingAsk;
};

// Presses every `period` frames, each held `hold`, `count` times.
std::vector<Ask> tapping(int count, int hold, int period)
{
    std::vector<Ask> asks;
    for (int i = 0; i < count; ++i)
    {
        asks.push_back({i * period, true});
        asks.push_back({i * period + hold, false});
    }
    return asks;
}

const Hand kHands[] = {
    {"a hold of the shortest length", false, {{0, true}, {Pace::kShortestHold, false}}, nullptr, 0},
    {"a hold one frame short", false, {{0, true}, {Pace::kShortestHold - 1, false}}, "key D let go at frame", 1},
    {"a gap one frame short",
     false,
     {{0, true}, {5, false}, {5 + Pace::kShortestGap - 1, true}},
     "key D pressed again at frame",
     2},
    {"a button held one frame", true, {{0, true}, {1, false}}, "the left button let go at frame", 1},
    {"six presses a second, a little slower than the shortest hold and gap", false, tapping(8, 5, 11), nullptr, 0},
    {"seven presses within a second at the shortest hold and gap", false, tapping(7, 5, 10), "key D pressed at frame",
     12},
    {"seven clicks within a second", true, tapping(7, 5, 10), "the left button pressed at frame", 12},
};

class PersonsPaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.releaseAll();
        window.holdToAPersonsPace(true);
    }
    void TearDown() override
    {
        window.releaseAll();
        window.setKeyCallback(nullptr);
        window.setMousePosCallback(nullptr);
    }

    // Asks for the hand's moves at their frames; the frame of each ask.
    std::vector<int> play(const Hand& hand)
    {
        std::vector<int> at;
        const int start = window.frames();
        for (const Ask& ask : hand.asks)
        {
            while (window.frames() < start + ask.frame)
                window.advanceClock();
            at.push_back(window.frames());
            if (hand.button)
                window.buttonEvent(GLFW_MOUSE_BUTTON_LEFT, ask.press);
            else
                window.keyEvent('D', ask.press);
        }
        return at;
    }

    PlayWindow& window = PlayWindow::instance();
};

TEST_F(PersonsPaceTest, AHandQuickerThanAPersonsFailsNamingTheKeyAndTheFrame)
{
    for (const Hand& hand : kHands)
    {
        SCOPED_TRACE(hand.what);
        window.releaseAll();
        testing::TestPartResultArray failures;
        std::vector<int> at;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            at = play(hand);
        }
        if (!hand.failure)
        {
            EXPECT_EQ(failures.size(), 0) << (failures.size() ? failures.GetTestPartResult(0).message() : "");
            continue;
        }
        ASSERT_EQ(failures.size(), 1);
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(message.find(hand.failure + std::string(" ") + std::to_string(at[hand.failingAsk])),
                  std::string::npos)
            << message;
    }
}

TEST_F(PersonsPaceTest, WhatTheRouteAsksReachesTheGameAReactionLater)
{
    static std::vector<int> keysAt;
    static std::vector<int> movesAt;
    keysAt.clear();
    movesAt.clear();
    window.setKeyCallback([](int, int) { keysAt.push_back(PlayWindow::instance().frames()); });
    window.setMousePosCallback([](int, int) { movesAt.push_back(PlayWindow::instance().frames()); });
    const struct
    {
        bool paced;
        int after;
    } cases[] = {{true, Pace::kReaction}, {false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.paced ? "paced" : "not paced");
        window.releaseAll();
        window.holdToAPersonsPace(c.paced);
        keysAt.clear();
        movesAt.clear();
        const int asked = window.frames();
        window.keyEvent('D', true);
        window.pointerEvent(10, 20);
        for (int i = 0; i < Pace::kReaction + 5; ++i)
        {
            window.advanceClock();
            window.pollEvents();
        }
        EXPECT_EQ(keysAt, std::vector<int>{asked + c.after});
        EXPECT_EQ(movesAt, std::vector<int>{asked + c.after});
        EXPECT_TRUE(window.keyHeld(RealGlfwLayer::translateKey('D')));
        EXPECT_EQ(window.pointerX(), 10);
    }
}

// The looks on a small map: a crate beside the player, one far off, one under a veil, an enemy in
// the dark.
class PlayLooksTest : public PlayTest
{
protected:
    bool startInTheLooksMap()
    {
        PlayWindow::instance().holdToAPersonsPace(true);
        if (!startGame() || !startInMap(TestEnvironment::gameFolder() + "maps/fixtures/looks.kdm"))
            return false;
        frames(60);
        return player() != nullptr;
    }
};

TEST_F(PlayLooksTest, ALookGivesOnlyWhatAPersonSees)
{
    ASSERT_TRUE(startInTheLooksMap());
    SceneObject* near = find("NEARCRATE");
    SceneObject* far = find("FARCRATE");
    SceneObject* veiled = find("VEILEDCRATE");
    ASSERT_TRUE(near && far && veiled);
    ASSERT_EQ(sceneEnemies().size(), 1u);
    EvilPlayer* sleeper = sceneEnemies().front();

    ASSERT_TRUE(seen(near).has_value()) << "the crate beside the player";
    EXPECT_EQ(*seen(near), where(near));
    EXPECT_FALSE(seen(far).has_value()) << "out of the view";
    EXPECT_FALSE(seen(veiled).has_value()) << "under the veil";
    EXPECT_FALSE(seen(sleeper).has_value()) << "an enemy in the dark, its eyes out";
    EXPECT_EQ(enemyInView(), nullptr);
    EXPECT_GT(nearestSeenEnemy(), 1e8f);
    EXPECT_LT(nearestEnemy(), 300.0f) << "the check after the fact reads it anyway";
    sleeper->eyesOn();
    frames(2);
    EXPECT_TRUE(seen(sleeper).has_value()) << "its eyes lit, their glow no veil";
    EXPECT_TRUE(seen(near).has_value());
    EXPECT_FLOAT_EQ(nearestSeenEnemy(), where(sleeper).x());
    EXPECT_EQ(enemyInView(), sleeper);
}

// A ghost's body is drawn clear: it shows by the glow it gives off, and only once it glows.
TEST_F(PlayLooksTest, AGhostIsSeenByItsGlow)
{
    ASSERT_TRUE(startInTheLooksMap());
    SceneObject* ghost = createGhost();
    placeBody(ghost, btVector3(60, 80, 0));
    SceneManager::getInstance()->addObject(ghost);
    EXPECT_FALSE(seen(ghost).has_value()) << "no glow yet";
    frames(10);
    ASSERT_TRUE(seen(ghost).has_value()) << "glowing beside the player";
    EXPECT_NEAR(seen(ghost)->x(), 60.0f, 1.0f);
}

// A long plank's slope shows from any piece of it drawn in the view, its middle out of view too;
// end over end it looks the same; nothing while none of it is drawn, or only under the veil.
TEST_F(PlayLooksTest, APlanksSlopeShowsFromAnyPieceOfItInView)
{
    ASSERT_TRUE(startInTheLooksMap());
    SceneObject* plank = find("LONGPLANK");
    ASSERT_NE(plank, nullptr);
    EXPECT_FALSE(seenSlope(plank).has_value()) << "far below the view";
    const float right = graphics->visibleRight, top = graphics->visibleTop;
    const float middle = (graphics->visibleTop + graphics->visibleBottom) / 2;
    ASSERT_TRUE(inView(btVector3(-220, 100, 0))) << "the veil is in view";
    const float h = SIMD_HALF_PI;
    const struct
    {
        const char* what;
        float x, y, turn;
        std::optional<float> slope;
    } cases[] = {
        {"upright past the view's east edge", right + 40, middle, 0, std::nullopt},
        // Its end comes into the view under the menu's logo, which the start leaves over the
        // world's upper east: drawn as letters on clear, it shows the plank between them.
        {"tipped west, its end in view", right + 60, middle, 1.2f, 1.2f - h},
        {"tipped east, its end in view", right + 60, middle, -1.2f, h - 1.2f},
        {"tipped west, end over end", right + 60, middle, 1.2f + SIMD_PI, 1.2f - h},
        {"lying flat over the view", 0, top + 50, h, std::nullopt},
        {"upright behind the veil", -220, 100, 0, std::nullopt},
        {"leaning beside the veil", -100, 100, 0.3f, 0.3f - h},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        btTransform placed(btQuaternion(btVector3(0, 0, 1), c.turn), btVector3(c.x, c.y, 0));
        plank->physics->body->setWorldTransform(placed);
        frame();
        const std::optional<float> slope = seenSlope(plank);
        ASSERT_EQ(slope.has_value(), c.slope.has_value());
        if (c.slope)
            EXPECT_NEAR(*slope, *c.slope, 1e-3f);
    }
}

TEST_F(PlayLooksTest, AHeldRouteThatWaitsOnHiddenStateFails)
{
    ASSERT_TRUE(startInTheLooksMap());
    SceneObject* near = find("NEARCRATE");
    SceneObject* far = find("FARCRATE");
    ASSERT_TRUE(near && far);
    const struct
    {
        const char* what;
        std::function<bool()> wait;
        const char* failure;
    } waits[] = {
        {"the place of a crate in view", [&] { return where(near).x() > 0; }, nullptr},
        {"the place of a crate out of view", [&] { return where(far).x() > 0; }, "the place of FARCRATE"},
        {"a fired word", [&] { return timesFired("SAVEGAME") > 0; }, "the fired word SAVEGAME"},
        {"the count of enemies", [&] { return enemies() == 0; }, "the count of enemies"},
    };
    for (const auto& w : waits)
    {
        SCOPED_TRACE(w.what);
        testing::TestPartResultArray failures;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            waitUntil(w.wait, 3);
            // Read after the fact, outside a wait, anything goes.
            where(far);
            timesFired("SAVEGAME");
        }
        if (!w.failure)
        {
            EXPECT_EQ(failures.size(), 0);
            continue;
        }
        ASSERT_EQ(failures.size(), 1) << "one failure for the wait, however many frames it read";
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(w.failure), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}
} // namespace
