// Chapter 6 played with the controls alone, from the chapter list to chapter 7's intro, always in
// some light, since the lurker bites in total darkness: the talk, the secret room under the hall's
// wall and out past its lamp before the ambush, the first walk in the ghost's glow (the hollow, the
// steps, the loop's step and platform, the shaft and the road under its lamps), the glide to the
// second road, the save, the second walk to the wall, the block and the wall under their lamp, the
// ball that sets the roller going into the pit, over the ramp and from the roller across the pit,
// and out under the last lamp as the other light fades.
#include "PlayTest.h"

#include "flow/GameInput.h"
#include "graphicsModule/LightReaderAdd.h"
#include "levels/LevelActions.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
class ChapterSixPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word :
             {"SECRET6", "CH6DOWN", "CH6PUTMOVE", "CH6PUTMOVE2", "CH6CONTI", "CH6END", "CHAPTER7INTRO"})
            watchedWords.push_back(word);
    }

    // The ghost under whichever state name it bears: the one carrying a walk's script.
    SceneObject* ghost() const
    {
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (carriesWord(object, "CH6WALK") || carriesWord(object, "CH6WALK2") ||
                carriesWord(object, "CH6WALK2PREP"))
                return object;
        return find("GHOST");
    }

    // What the player's light reader reads, summed; 0 on the light map is where the lurker bites.
    int lightRead() const
    {
        SceneObject* who = player();
        auto* reader = who ? static_cast<LightReaderAdd*>(who->getAddition(LightReaderAdd::kType)) : nullptr;
        return reader ? reader->red + reader->green + reader->blue : -1;
    }

    // Where the player and the ghost are, for a failure message.
    std::string trace() const
    {
        char line[200];
        const btVector3 g = where(ghost());
        const btVector3 r = where(find("TOCZ"));
        std::snprintf(line, sizeof line, " ghost %s (%.0f, %.0f) dist %.0f light %d roller (%.0f, %.0f)",
                      ghostName().c_str(), g.x(), g.y(), g.distance(playerAt()), lightRead(), r.x(), r.y());
        return state() + line;
    }

    // Keeps the player under the ghost's glow: walks toward the ghost's x (or the x `hold` gives for
    // its state), stopping within `near`, and jumps where a step stops the walk, until `done`.
    bool follow(const std::function<bool()>& done, int most,
                const std::function<float(const std::string&, float)>& hold = nullptr, float near = 20)
    {
        float lastX = playerAt().x();
        int stuck = 0;
        int jumping = 0;
        for (int i = 0; i < most; ++i)
        {
            if (done())
            {
                stopWalking();
                release(kKeyUp);
                return true;
            }
            const float gx = where(ghost()).x();
            const float x = hold ? hold(ghostName(), gx) : gx;
            const bool walking = walkToward(x - playerAt().x(), near);
            stuck = walking && onGround() && std::fabs(playerAt().x() - lastX) < 1.0f ? stuck + 1 : 0;
            if (stuck > 4 && !jumping)
            {
                press(kKeyUp);
                jumping = 14;
            }
            if (jumping && --jumping == 0)
                release(kKeyUp);
            lastX = playerAt().x();
            if (health() < shownHealth)
                ADD_FAILURE() << "bitten: " << trace();
            shownHealth = health();
            frame();
        }
        stopWalking();
        release(kKeyUp);
        return done();
    }

    // The loop's rise: onto the step beside the ghost's way up, then, once the ghost is high, up
    // onto the platform's end below it.
    bool upTheLoop()
    {
        if (!walkTo(1598, 300, 3) || !jumpUpThenAcross(1552) || playerAt().y() < 150)
            return false;
        walkTo(1552, 60, 3);
        if (!waitUntil([&] { return where(ghost()).y() > 180; }, 300))
            return false;
        return jumpAtEdge(1572, 1632) && walkTo(1638, 60, 4) && playerAt().y() > 220;
    }

    bool ghostIs(const char* state) const { return ghostName() == state; }

    int shownHealth = 100;

    std::string ghostName() const
    {
        SceneObject* g = ghost();
        return g && g->name() ? *g->name() : std::string("?");
    }
};

void ChapterSixPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(6));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play6_start");

    // The talk holds the player until the ghost has come down.
    ASSERT_TRUE(waitUntil([&] { return timesFired("CH6DOWN") == 1; }, 3000)) << trace();
    ASSERT_TRUE(waitUntil([&] { return movementLocked == 0; }, 100));

    // The secret: west under the hall's wall into the dark room, and back out past the refuge lamp
    // before the ambush comes; it dies in the lamp's light if it follows.
    ASSERT_TRUE(walkTo(-905, 900)) << trace();
    EXPECT_EQ(timesFired("SECRET6"), 1) << trace();
    screenshot("play6_secret");
    ASSERT_TRUE(waitUntil([&] { return movementLocked == 0; }, 400)) << trace();
    const int beforeAmbush = enemies();
    ASSERT_TRUE(walkTo(-250, 600)) << trace();
    ASSERT_TRUE(waitUntil([&] { return enemies() > beforeAmbush; }, 400)) << "the ambush";

    // The hint, then the first walk, begun beside the ghost.
    ASSERT_TRUE(walkTo(-60, 600)) << trace();
    EXPECT_FALSE(tipShown().empty());
    ASSERT_TRUE(walkTo(-10, 600)) << trace();
    ASSERT_TRUE(waitUntil([&] { return ghostIs("GHOST1"); }, 10)) << trace();
    EXPECT_EQ(timesFired("CH6PUTMOVE"), 1);
    screenshot("play6_walk");

    // Through the hollow and up its steps to the loop's floor, and up beside the ghost each time it
    // rises there.
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST4") && where(ghost()).x() > 1560; }, 3000)) << trace();
    ASSERT_TRUE(upTheLoop()) << trace();
    // Along the platform, down off its end and back west on the floor under it.
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST8") && where(ghost()).x() < 1660; }, 3000)) << trace();
    ASSERT_TRUE(upTheLoop()) << trace();
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST12"); }, 3000)) << trace();
    screenshot("play6_loop");
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST13a"); }, 2000)) << trace();
    // Down the shaft behind it, into the lamps' light on the road, and along the road.
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST18"); }, 3000)) << trace();
    screenshot("play6_road");
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST23"); }, 4000)) << trace();
    EXPECT_EQ(lowestHealth(), 100) << "no bite on the first walk";

    // The ghost glides on to the second road, and nothing lurks meanwhile: along the road, up the
    // steps past the save to the place the ghost comes to, and on into the second walk's start once
    // it waits there.
    auto to = [](float x) { return [x](const std::string&, float) { return x; }; };
    ASSERT_TRUE(follow([&] { return std::fabs(playerAt().x() - 6915) < 4 && onGround(); }, 2000, to(6915), 3))
        << trace();
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    screenshot("play6_save");
    ASSERT_TRUE(
        waitUntil([&] { return ghostIs("GHOST") && where(ghost()).distance(btVector3(6888, -500, 0)) < 1; }, 2500))
        << trace();
    ASSERT_TRUE(walkTo(6975, 100, 4)) << trace();
    ASSERT_TRUE(waitUntil([&] { return ghostIs("GHOST1"); }, 5)) << trace();
    EXPECT_GT(timesFired("CH6PUTMOVE2"), 0);

    // Behind the ghost to the wall, up the block and onto the wall, which lets the ghost go on.
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST100"); }, 2500)) << trace();
    screenshot("play6_wall");
    ASSERT_TRUE(walkTo(8688, 300, 3)) << trace();
    ASSERT_TRUE(jumpAtEdge(8690, 8740)) << trace();
    ASSERT_TRUE(walkTo(8742, 100, 3)) << trace();
    ASSERT_TRUE(jumpAtEdge(8760, 8870)) << trace();
    ASSERT_TRUE(walkTo(8900, 200, 4)) << trace();
    EXPECT_EQ(timesFired("CH6CONTI"), 1) << trace();

    // The ball, pushed ahead behind the ghost, sets the roller going; over the ramp and the pit it
    // fills, and on to where the ghost rests.
    SceneObject* roller = find("TOCZ");
    ASSERT_NE(roller, nullptr);
    auto shortOfThePit = [](const std::string&, float gx) { return std::min(gx, 9880.0f); };
    ASSERT_TRUE(follow([&] { return where(ghost()).x() > 9990; }, 3000, shortOfThePit)) << trace();
    EXPECT_GT(where(roller).x(), 9920) << "the roller lies in the pit";
    EXPECT_LT(where(roller).x(), 10120) << "the roller lies in the pit";
    ASSERT_TRUE(jumpAtEdge(9895, where(roller).x())) << trace();
    walkTo(where(roller).x(), 60, 4);
    screenshot("play6_pit");
    ASSERT_TRUE(jumpAtEdge(where(roller).x() + 5, 10300)) << trace();
    ASSERT_TRUE(walkTo(10300, 200, 4)) << trace();
    EXPECT_GT(playerAt().y(), -400) << "over the pit: " << trace();
    ASSERT_TRUE(follow([&] { return ghostIs("GHOST15"); }, 2000)) << trace();

    // Out under the last lamp as the other light fades.
    ASSERT_TRUE(walkTo(11800, 600)) << trace();
    EXPECT_EQ(timesFired("CH6END"), 1) << trace();
    screenshot("play6_end");
    EXPECT_TRUE(waitUntil([this] { return timesFired("CHAPTER7INTRO") == 1; }, 600)) << trace();
    EXPECT_EQ(lowestHealth(), 100) << "no bite";
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(6);
}

TEST_F(ChapterSixPlay, ChapterSixByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(6, playInTheRow<ChapterSixPlay>);
} // namespace
