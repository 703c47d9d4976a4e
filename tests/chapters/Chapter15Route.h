#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"
#include "graphicsModule/LightAdd.h"

#include <algorithm>

// Chapter 15 from its set-up to its end, with enough secrets recorded (14 or more) for the check
// to pass: the tips along the corridor, its gate, the drop into the check hall, the fourteen
// markers and the verdict that records the last secret, the open gate, the old man's words and
// the way out. The player is put at each trigger.
namespace chapter15 {
// Steps until the player has stood still on the ground a while.
inline void settle(WalkThroughTest& walk)
{
    walk.steps(30);
    EXPECT_TRUE(walk.stepUntil(
        [&] { return walk.player()->physics->body->getLinearVelocity().length() < 1.0f; }, 200));
}

inline void touch(WalkThroughTest& walk, const char* word)
{
    SceneObject* trigger = walk.holdingWord(word);
    ASSERT_NE(trigger, nullptr);
    walk.putPlayerOn(trigger);
    walk.steps(2);
}

inline bool markerIsGreen(const WalkThroughTest& walk, int n)
{
    SceneObject* marker = walk.named("S" + std::to_string(n));
    auto* light = marker ? dynamic_cast<LightAdd*>(marker->getAddition(LightAdd::kType)) : nullptr;
    return light && light->properties.green == 1.0f && light->properties.red == 0.0f;
}

inline int markersLit(const WalkThroughTest& walk)
{
    int lit = 0;
    for (int n = 1; n <= 14; ++n)
    {
        SceneObject* marker = walk.named("S" + std::to_string(n));
        auto* light = marker ? dynamic_cast<LightAdd*>(marker->getAddition(LightAdd::kType)) : nullptr;
        lit += light && light->properties.red + light->properties.green == 1.0f;
    }
    return lit;
}

// The tips of the corridor, its gate, and the drop into the hall onto the trapdoor.
inline void walkToTheHall(WalkThroughTest& walk)
{
    ASSERT_NE(walk.named("LVL15"), nullptr) << "a death here is the bad ending";
    const std::pair<const char*, std::string> tips[] = {
        {"CH15TE1", getText(378)},
        {"CH15TE5", getText(169) + " " + getText(172)},
        {"CH15TE3", getText(169) + " " + getText(173)},
        {"CH15TE4", getText(169) + " " + getText(181)},
    };
    for (const auto& [word, text] : tips)
    {
        touch(walk, word);
        EXPECT_EQ(walk.tipShown(), text) << word;
    }
    SceneObject* gate = walk.named("BRAMA1");
    ASSERT_NE(gate, nullptr);
    const btVector3 last = walk.positionOf(walk.named("BRAMADEST2"));
    touch(walk, "CH15BRAMA1I");
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(gate, last.x(), last.y()); }, 200)) << "the corridor opens";

    // Off the corridor's end and down into the hall: too high to jump back.
    const btVector3 gateAt = walk.positionOf(gate);
    walk.putPlayerAt(gateAt.x() + 60, 15.5f);
    walk.steps(5);
    walk.character()->flags |= Player::kRight;
    ASSERT_TRUE(walk.stepUntil([&] { return walk.positionOf(walk.player()).y() < -150; }, 300))
        << "walked off the corridor into the hall";
    walk.character()->clearMoveFlags();
    settle(walk);
    SceneObject* trapdoor = walk.named("ZAPAD");
    ASSERT_NE(trapdoor, nullptr);
    EXPECT_EQ(jointCount(trapdoor), 1);
    EXPECT_NEAR(walk.positionOf(walk.player()).y(), -184.5f, 2.0f) << "standing on the trapdoor";
}

// The check: every marker lit one after another, then the verdict; the step of the verdict.
inline void sitOutTheCheck(WalkThroughTest& walk)
{
    touch(walk, "CH15CHECKSECRET");
    ASSERT_TRUE(walk.stepUntil([&] { return markersLit(walk) == 1; }, 60));
    EXPECT_TRUE(movementLocked) << "frozen under the markers";
    ASSERT_TRUE(walk.stepUntil([&] { return markersLit(walk) == 14; }, 14 * 59 + 5));
    ASSERT_TRUE(walk.stepUntil([] { return levelState[0] == 15; }, 70)) << "the verdict";
}
} // namespace chapter15

inline void playChapter15(WalkThroughTest& walk)
{
    using namespace chapter15;
    walkToTheHall(walk);
    if (testing::Test::HasFatalFailure())
        return;
    sitOutTheCheck(walk);
    if (testing::Test::HasFatalFailure())
        return;

    // Passed: the old man on his ledge, the title high above, the gate rising, the player free and
    // the last secret recorded.
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(markerIsGreen(walk, n), ProgressBits::fromConfig("SECRETS").test(n - 1)) << "S" << n;
    SceneObject* old = walk.named("OLDCHAR");
    ASSERT_NE(old, nullptr);
    const btVector3 ledge = walk.positionOf(walk.named("CHARDEST"));
    EXPECT_LT(walk.positionOf(old).distance(ledge), 3.0f);
    EXPECT_FALSE(movementLocked);
    EXPECT_TRUE(ProgressBits::fromConfig("SECRETS").test(14)) << "the last secret";
    SceneObject* gate = walk.named("BRAMA");
    const btVector3 open = walk.positionOf(walk.named("BRAMADEST"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.near(gate, open.x(), open.y()); }, 400)) << "the gate opens";
    EXPECT_EQ(jointCount(walk.named("ZAPAD")), 1) << "the trapdoor holds";

    // Through the open gate, walking: the last tip, and the old man's words.
    walk.character()->flags |= Player::kRight;
    ASSERT_TRUE(walk.stepUntil([&] { return walk.tipShown() == getText(169) + " " + getText(171); }, 600))
        << "walked through the gate to the last tip";
    walk.character()->clearMoveFlags();
    walk.steps(149);
    const std::vector<std::string> oldSays = WalkThroughTest::speechOf(old->asPlayer());
    EXPECT_NE(std::find(oldSays.begin(), oldSays.end(), getText(379)), oldSays.end());
    walk.steps(160);
    const std::vector<std::string> answer = WalkThroughTest::speechOf(walk.character());
    EXPECT_NE(std::find(answer.begin(), answer.end(), getText(380)), answer.end());

    // On under the old man's ledge to the way out.
    walk.character()->flags |= Player::kRight;
    ASSERT_TRUE(walk.stepUntil([] { return !inGame; }, 600)) << "the way out ends the chapter";
    walk.character()->clearMoveFlags();
    EXPECT_TRUE(getMagicNumber().test(14));
}
