// Chapter 11 played with the controls alone, from the chapter list to chapter 12's intro: the
// remark, the wheel carried up the step by the pit onto the hanging cart and into its socket, the
// ride down into the pit on the falling cart and the jump from it under the wall onto the far side,
// ten seconds on the plate, the drop through the trapdoor, the secret chamber through the low gap
// and the way out.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "sceneManager/SceneObject.h"

#include <GLFW/glfw3.h>
#include <cstdio>

namespace {
class ChapterElevenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterElevenPlay()
    {
        for (const char* word : {"CH11TALKI", "CH11WAGA", "SECRET11", "CH11END", "CHAPTER12INTRO"})
            watchedWords.push_back(word);
    }

    // Walking right with the held body overhead, jumping as the player passes `edge`, until x.
    bool carryJump(float edge, float x, int most = 300)
    {
        SceneObject* load = held();
        pressWhenAble(kKeyRight);
        bool jumped = false;
        int i = 0;
        // Led by the reaction: the jump is pressed as early as it must be to come at the edge.
        for (; i < most && held() == load && reactionAhead() < x; ++i)
        {
            if (!jumped && reactionAhead() >= edge)
            {
                pressWhenAble(kKeyUp);
                jumped = true;
            }
            pointAtWorld(playerAt().x() + 20, playerAt().y() + 90);
            frame();
        }
        releaseWhenAble(kKeyRight);
        releaseWhenAble(kKeyUp);
        frame();
        return jumped && held() == load && i < most;
    }
};

void ChapterElevenPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(11));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play11_start");
    SceneObject* wheel = find("KOLO");
    SceneObject* cart = find("WOZ");
    ASSERT_TRUE(wheel && cart);

    // The remark, then the wheel, once it comes into sight to the east.
    ASSERT_TRUE(walkUntilSeen(wheel, 800)) << state();
    ASSERT_TRUE(walkTo(seen(wheel)->x() - 30)) << state();
    EXPECT_EQ(timesFired("CH11TALKI"), 1);
    ASSERT_TRUE(grab(wheel)) << state();

    // Up the step by the pit's edge and over the gap onto the hanging cart, the wheel held high.
    ASSERT_TRUE(carryTo(780)) << state();
    ASSERT_TRUE(carryJump(795, 870)) << state();
    std::printf("on the step %s\n", state().c_str());
    ASSERT_TRUE(carryJump(880, 990)) << state();
    std::printf("on the cart %s\n", state().c_str());
    screenshot("play11_cart");
    // Into the socket on the cart's rear.
    if (held() == wheel)
        carryTo(1010, 200);
    ASSERT_TRUE(waitUntil([this] { return hasPlayed("switch.wav"); }, 120))
        << state() << " wheel " << where(wheel).x() << "," << where(wheel).y();
    EXPECT_EQ(held(), nullptr) << "the socket takes the wheel from the hands";
    drop();
    // The cart falls into the pit with the player on it and lies across the spikes.
    frames(240);
    EXPECT_EQ(timesFired("CH11WAGA"), 1) << state();
    std::printf("down %s cart %f %f\n", state().c_str(), where(cart).x(), where(cart).y());
    screenshot("play11_pit");
    // Over the fallen holder and off the cart's end, jumping all the way, under the wall.
    pressWhenAble(kKeyRight);
    pressWhenAble(kKeyUp);
    const bool over = waitUntil([this] { return playerAt().x() > 1360 && onGround(); }, 600);
    releaseWhenAble(kKeyRight);
    releaseWhenAble(kKeyUp);
    frame();
    ASSERT_TRUE(over) << state();
    std::printf("across %s\n", state().c_str());
    ASSERT_GT(playerAt().y(), 10) << state();

    // The save past the pit (its flashes and whisper), then ten seconds on the plate; the trapdoor
    // beyond drops open.
    const int whispers = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(1440)) << state();
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("whisp.wav") > whispers; }, 120)) << state();
    frames(180);
    SceneObject* trapdoor = find("ZAPAD");
    ASSERT_TRUE(walkTo(1560)) << state();
    frames(720);
    screenshot("play11_plate");
    ASSERT_TRUE(waitUntil([&] { return seen(trapdoor) && seen(trapdoor)->y() < -40; }, 300)) << state();

    // Down through it to the lower track.
    ASSERT_TRUE(walkTo(1830)) << state();
    ASSERT_TRUE(waitUntil([this] { return playerAt().y() < -270; }, 300)) << state();
    frames(30);

    // The secret chamber, through the low gap west of the track, over its mutterer to the far end.
    ASSERT_TRUE(walkTo(1450, 900)) << state();
    ASSERT_TRUE(jumpAtEdge(1445, 1350)) << state();
    frames(60);
    EXPECT_EQ(timesFired("SECRET11"), 1) << state();

    // Back over the mutterer and east along the track, over the power ball's stand, to the way out.
    ASSERT_TRUE(jumpAtEdge(1360, 1470)) << state();
    ASSERT_TRUE(walkTo(2200, 900)) << state();
    ASSERT_TRUE(jumpAtEdge(2230, 2400)) << state();
    walkTo(2720, 900);
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CH11END"), 1) << state();
    EXPECT_EQ(timesFired("CHAPTER12INTRO"), 1) << state();
    EXPECT_EQ(lowestHealth(), 100);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(11);
}

TEST_F(ChapterElevenPlay, ChapterElevenByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(11, playInTheRow<ChapterElevenPlay>);
} // namespace
