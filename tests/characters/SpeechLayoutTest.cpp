#include "CharacterTestSupport.h"

#include "graphicsModule/Text.h"
#include "sceneManager/SpeechLayout.h"

#include <gtest/gtest.h>

namespace {
using Line = SpeechLayout::Line;

Line lineAt(float left, float right, float bottom = 0)
{
    Line line;
    line.left = left;
    line.right = right;
    line.bottom = bottom;
    return line;
}

Line tall(float left, float right, float bottom, float height)
{
    Line line = lineAt(left, right, bottom);
    line.height = height;
    return line;
}
} // namespace

TEST(SpeechLayoutTest, CrowdedLinesClimbRowsAndTheLastWaitsHidden)
{
    struct Case
    {
        const char* what;
        std::vector<Line> lines;
        std::vector<float> lifts; // -1: hidden
    };
    const float row = SpeechLayout::kRow;
    const Case cases[] = {
        {"apart", {lineAt(0, 200), lineAt(300, 500)}, {0, 0}},
        {"side by side with too little air", {lineAt(0, 200), lineAt(210, 400)}, {0, row}},
        {"one over the other already", {lineAt(0, 200), lineAt(0, 200, 40)}, {0, 0}},
        {"a crowd on one spot",
         {lineAt(0, 200), lineAt(0, 200), lineAt(0, 200), lineAt(0, 200), lineAt(0, 200)},
         {0, row, 2 * row, 3 * row, -1}},
        // The one in the middle climbs over the first; the third fits beside the first, clear of the second.
        {"a chain", {lineAt(0, 100), lineAt(110, 300), lineAt(-200, -30)}, {0, row, 0}},
        // A title 30 high over the head: the line climbs clear of all of it, not just one row.
        {"under a title", {tall(-500, 500, -5, 30), lineAt(100, 200)}, {0, 2 * row}},
    };
    for (const Case& c : cases)
    {
        std::vector<Line> lines = c.lines;
        SpeechLayout::arrange(lines);
        ASSERT_EQ(lines.size(), c.lifts.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (c.lifts[i] < 0)
                EXPECT_FALSE(lines[i].shown) << c.what << ", line " << i;
            else
            {
                EXPECT_TRUE(lines[i].shown) << c.what << ", line " << i;
                EXPECT_FLOAT_EQ(lines[i].lift, c.lifts[i]) << c.what << ", line " << i;
            }
        }
    }
}

TEST_F(CharacterTest, SpeakersSideBySideAreEachReadThePlayersOwnLineStaying)
{
    addFloor();
    Player* player = addPlayer(0);
    Player* near = addPlayer(40);
    Player* far = addPlayer(80);
    SceneManager::getInstance()->currentPlayer = player;
    far->talk("We only want the dark.", 100);
    near->talk("Hush. The lamps are listening.", 100);
    player->talk("Who is there?", 100);
    steps(2);
    ASSERT_NE(player->speechText, nullptr);
    ASSERT_NE(near->speechText, nullptr);
    ASSERT_NE(far->speechText, nullptr);
    EXPECT_FLOAT_EQ(player->speechLift, 0);
    EXPECT_FLOAT_EQ(near->speechLift, SpeechLayout::kRow);
    EXPECT_FLOAT_EQ(far->speechLift, 2 * SpeechLayout::kRow);
    for (Player* who : {player, near, far})
        EXPECT_FALSE(who->speechText->hidden);
    // The letters themselves went up with the line, over the same body.
    const float before = player->speechText->children.front()->getMatrix().getOrigin().y();
    const float lifted = near->speechText->children.front()->getMatrix().getOrigin().y();
    EXPECT_NEAR(lifted - before, SpeechLayout::kRow, 1.0f);

    // Once the player falls silent the nearest speaker's line comes down to its own row.
    player->stopTalk();
    steps(1);
    EXPECT_FLOAT_EQ(near->speechLift, 0);
    EXPECT_FLOAT_EQ(far->speechLift, SpeechLayout::kRow);
}
