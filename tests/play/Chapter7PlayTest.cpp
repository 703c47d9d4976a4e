// Chapter 7 played with the controls alone, from the chapter list: the four pieces carried to the
// sockets of their colours, through the door, up the ledges to the bridge's switch, the lift ridden
// up (and called back after a fall from it) to the corridor, past its enemy and boxes, up to the
// secret above it, the enemies' hall, down the shaft into the trap, out through a sinking plug's
// hole to the tunnel's lamp, and along the tunnel and up its steps to the end and chapter 8's intro.
#include "PlayTest.h"

#include "levels/LevelActions.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>
#include <string>

namespace {
class ChapterSevenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word : {"CH7TELE", "CH7TELE1", "CH7WYTEL", "CH7TOGLE", "SECRET7", "CH7ENE", "CH7ZAPAD",
                                 "CH7TRAPED", "CH7UNTRAP", "CH7CRGHOST", "CH7END", "CHAPTER8INTRO"})
            watchedWords.push_back(word);
    }

    // Picks the piece up, carries it until it hangs over its socket, and sets it down there; a
    // piece that rolls off, slips or lands beside the socket is taken up again, as a person would.
    bool seat(int n)
    {
        SceneObject* piece = find("SWEET" + std::to_string(n));
        for (int attempt = 0; attempt < 3 && piece; ++attempt)
        {
            // A piece rolls when touched: the player waits for it to lie still before reaching.
            waitUntil([&] { return speed(piece).length() < 2; }, 600);
            if (seat(n, n))
                return true;
        }
        return false;
    }

    // The same with the socket of another piece; whether the piece came to rest on that mark.
    bool seat(int n, int socket)
    {
        SceneObject* piece = find("SWEET" + std::to_string(n));
        const float mark = where(find("SW" + std::to_string(socket))).x();
        if (!piece)
            return false;
        const float side = playerAt().x() < where(piece).x() ? -26.0f : 26.0f;
        if (!walkOverSeated(where(piece).x() + side) || !grab(piece))
            return false;
        if (!carryBodyTo(mark, 40.0f))
            return false;
        drop();
        frames(60);
        return where(piece).distance(where(find("SW" + std::to_string(socket)))) < 10.0f;
    }

    // Walks to x and jumps over each piece that sits in a socket on the way (other than one beside
    // x), as a person steps over it: walked into, a seated piece is pushed out of its cup and rolls
    // off.
    bool walkOverSeated(float x, int most = 900)
    {
        for (int i = 0; i < most && player(); ++i)
        {
            const float dx = x - playerAt().x();
            if (!walkToward(dx, 3) && std::fabs(speed(player()).x()) < 20)
                return true;
            for (int n = 1; n <= 4 && onGround(); ++n)
            {
                const SceneObject* piece = find("SWEET" + std::to_string(n));
                const float ahead = (where(piece).x() - playerAt().x()) * (dx > 0 ? 1.0f : -1.0f);
                bool seated = false;
                for (int socket = 1; socket <= 4; ++socket)
                    seated = seated || where(piece).distance(where(find("SW" + std::to_string(socket)))) < 10.0f;
                if (seated && ahead > 0 && ahead < 50 && std::fabs(x - where(piece).x()) > 30)
                {
                    jump();
                    break;
                }
            }
            frame();
        }
        stopWalking();
        frame();
        return player() && std::fabs(x - playerAt().x()) <= 6;
    }

    // From the chapter list through the lock, up to the bridge's switch and over the bridge to the
    // block beside the lift.
    void fromTheListToTheLift()
    {
        ASSERT_TRUE(chapterFromList(7));
        EXPECT_EQ(armour(), 0);
        EXPECT_EQ(health(), 100);
        screenshot("play7_start");

        // Over the first three pieces to the fourth; each piece goes to its socket from the nearer side,
        // so no carried piece has to pass over a seated one.
        ASSERT_TRUE(walkTo(-380, 300, 3)) << state();
        ASSERT_TRUE(jumpAtEdge(-375, -90)) << state();
        frames(30);
        screenshot("play7_over");
        for (int n = 4; n >= 1; --n)
        {
            ASSERT_TRUE(seat(n)) << n << " " << state() << " piece " << where(find("SWEET" + std::to_string(n))).x()
                                 << "," << where(find("SWEET" + std::to_string(n))).y();
            screenshot("play7_seated" + std::to_string(n));
        }
        ASSERT_TRUE(waitUntil([&] { return where(find("ZSOWA")).y() > 199; }, 300)) << "the door opens";
        screenshot("play7_door");

        // Over the seated pieces and the second slot, through the door, over the disarmed floor.
        ASSERT_TRUE(jumpAtEdge(where(find("SW2")).x() - 40, 830)) << state();
        ASSERT_TRUE(walkTo(1490, 900, 3)) << state();
        EXPECT_EQ(health(), 100) << "the sharp floor is harmless now";

        // Up the ledges, each from its outer end so that the one above is not in the way.
        ASSERT_TRUE(jumpUpThenAcross(1535)) << state();
        const float ledgeTops[] = {160, 240, 320, 400, 480, 560, 640, 720};
        for (float top : ledgeTops)
        {
            const bool right = static_cast<int>(top) / 80 % 2 == 0;
            ASSERT_TRUE(walkTo(right ? 1520 : 1640, 200, 3)) << top << " " << state();
            ASSERT_TRUE(jumpUpThenAcross(right ? 1610 : 1550)) << top << " " << state();
            ASSERT_GT(playerAt().y(), top) << state();
        }
        ASSERT_TRUE(walkTo(1560, 200, 3)) << state();
        ASSERT_TRUE(jumpUpThenAcross(1480)) << state();
        ASSERT_TRUE(waitUntil([&] { return timesFired("CH7WYTEL") == 1; }, 120)) << state();
        ASSERT_TRUE(waitUntil([&] { return where(find("ZAMK")).y() < 838; }, 300)) << "the bridge comes down";
        ASSERT_TRUE(waitUntil([&] { return timesFired("SAVEGAME") == 1; }, 300));
        screenshot("play7_bridge");

        // Across the bridge and the disarmed strip to the block beside the lift.
        ASSERT_TRUE(jumpAtEdge(1520, 1620)) << state();
        ASSERT_TRUE(walkTo(2320, 900, 3)) << state();
        ASSERT_TRUE(jumpAtEdge(2335, 2395)) << state();
        ASSERT_TRUE(walkTo(2400, 100, 3)) << state();
        EXPECT_EQ(timesFired("CH7TOGLE"), 0) << "the block alone sends the lift nowhere";
    }
};

void ChapterSevenPlay::playByTheControls()
{
    fromTheListToTheLift();
    ASSERT_FALSE(HasFatalFailure());

    // Onto the lift at its low stop: boarding touches its switch, which sends it up. Walked off
    // its top, the player falls through the switch, which calls it back; boarding again sends it up.
    SceneObject* lift = holding("CH7JAZDA");
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(jumpUpThenAcross(2450)) << state();
    EXPECT_EQ(timesFired("CH7TOGLE"), 1) << state();
    ASSERT_TRUE(waitUntil([&] { return where(lift).y() > 999.9f; }, 200)) << state();
    ASSERT_TRUE(walkTo(2385, 300, 3)) << state();
    frames(30);
    EXPECT_LT(playerAt().y(), 930) << "down on the block: " << state();
    EXPECT_EQ(timesFired("CH7TOGLE"), 2);
    ASSERT_TRUE(waitUntil([&] { return where(lift).y() < 950.1f; }, 200)) << "the lift comes back";
    ASSERT_TRUE(walkTo(2400, 100, 3)) << state();
    ASSERT_TRUE(jumpUpThenAcross(2450)) << state();
    EXPECT_EQ(timesFired("CH7TOGLE"), 3);
    ASSERT_TRUE(waitUntil([&] { return where(lift).y() > 999.9f; }, 200)) << state();
    screenshot("play7_lift");
    ASSERT_TRUE(walkTo(2505, 200, 3)) << state();
    ASSERT_TRUE(jumpUpThenAcross(2575)) << state();
    EXPECT_GT(playerAt().y(), 1100) << "in the corridor: " << state();
    screenshot("play7_corridor");

    // The strong enemy only walks its beat and bites nothing; the player jumps it and the boxes.
    ASSERT_EQ(enemies(), 1);
    SceneObject* strong = holding("CH7STRONG");
    ASSERT_NE(strong, nullptr);
    ASSERT_TRUE(jumpAtEdge(3140, 3260)) << state();
    press(kKeyRight);
    for (int i = 0; i < 1500 && playerAt().x() < 4150; ++i)
    {
        const float ahead = where(strong).x() - playerAt().x();
        if (onGround() && ahead > 0 && ahead < 90)
            jump();
        else
            frame();
    }
    release(kKeyRight);
    ASSERT_GT(playerAt().x(), 4150) << state();
    ASSERT_TRUE(jumpAtEdge(4240, 4380)) << state();
    EXPECT_EQ(lowestHealth(), 100) << "no bite";

    // Along the corridor to the ledges above it, and up to the niche.
    ASSERT_TRUE(walkTo(4940, 1500, 3)) << state();
    ASSERT_TRUE(jumpUpThenAcross(4975)) << state();
    ASSERT_TRUE(walkTo(5030, 200, 3)) << state();
    ASSERT_TRUE(jumpUpThenAcross(5110)) << state();
    ASSERT_TRUE(waitUntil([&] { return timesFired("SECRET7") == 1; }, 60)) << state();
    screenshot("play7_secret");

    // Down, on along the corridor and up the steps to the enemies' hall; they come from the right
    // and die in the light of the lamp the player waits under.
    const int corridorEnemies = enemies();
    ASSERT_TRUE(walkTo(5300, 600, 3)) << state();
    ASSERT_TRUE(walkTo(6380, 1500, 3)) << state();
    const float stepLeft[] = {6400, 6500, 6600, 6700, 6800, 6900};
    for (float left : stepLeft)
    {
        ASSERT_TRUE(jumpAtEdge(left - 30, left + 30)) << left << " " << state();
        walkTo(left + 30, 100, 3);
    }
    ASSERT_TRUE(walkTo(7190, 600, 3)) << state();
    EXPECT_EQ(timesFired("CH7ENE"), 1) << state();
    EXPECT_EQ(enemies(), corridorEnemies + 6);
    screenshot("play7_hall");
    ASSERT_TRUE(waitUntil([&] { return enemies() == corridorEnemies; }, 1500)) << state() << " enemies " << enemies();
    EXPECT_EQ(lowestHealth(), 100) << "no bite";

    // Into the shaft: the trapdoor at its foot gives way, and the player falls onto the pillar in
    // the dark cell, where light shows through the floor's two plugs. Down onto the one on the
    // tunnel lamp's side, to wait there for the floor to open.
    ASSERT_TRUE(walkTo(8216, 900, 3)) << state();
    ASSERT_TRUE(waitUntil([&] { return playerAt().y() < -850 && onGround(); }, 900)) << "on the pillar: " << state();
    frames(12);
    EXPECT_EQ(timesFired("CH7ZAPAD"), 1);
    EXPECT_EQ(timesFired("CH7TRAPED"), 1);
    screenshot("play7_cell");
    SceneObject* plug = find("SLID2");
    ASSERT_TRUE(walkTo(where(plug).x(), 300, 3)) << state();
    // Released, the plug sinks with the player on it; once under the floor, out to the lamp.
    ASSERT_TRUE(waitUntil([&] { return playerAt().y() < -1022; }, 1200)) << state();
    frames(12);
    EXPECT_EQ(timesFired("CH7UNTRAP"), 1);
    screenshot("play7_plug");
    ASSERT_TRUE(walkTo(9300, 900, 4)) << state();
    screenshot("play7_tunnel");
    // Those that drop in after the player die in the lamp's light, while the ghost comes.
    ASSERT_TRUE(waitUntil([&] { return timesFired("CH7CRGHOST") == 1; }, 600)) << state();
    EXPECT_LT(enemies(), corridorEnemies + 4) << "some of the four died under the lamp";

    // Along the tunnel, up the steps at its end to the way out.
    ASSERT_TRUE(walkTo(10770, 1200, 3)) << state();
    const float stepsLeft[] = {10800, 10950, 11100, 11250};
    for (float left : stepsLeft)
    {
        ASSERT_TRUE(jumpAtEdge(left - 30, left + 30)) << left << " " << state();
        walkTo(left + 40, 100, 3);
    }
    ASSERT_TRUE(walkTo(12050, 900, 4)) << state();
    ASSERT_TRUE(waitUntil([&] { return timesFired("CH7END") == 1; }, 60)) << state();
    screenshot("play7_end");
    EXPECT_TRUE(waitUntil([&] { return timesFired("CHAPTER8INTRO") == 1; }, 600));
    EXPECT_EQ(lowestHealth(), 100) << "never bitten";
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(7);
}

TEST_F(ChapterSevenPlay, ChapterSevenByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(7, playInTheRow<ChapterSevenPlay>);
} // namespace

// A piece set in the wrong socket is lifted out again from beside it and set in its own.
TEST_F(ChapterSevenPlay, AWronglySeatedPieceComesOutAgain)
{
    ASSERT_TRUE(chapterFromList(7));
    ASSERT_TRUE(walkTo(-380, 300, 3)) << state();
    ASSERT_TRUE(jumpAtEdge(-375, -90)) << state();
    frames(30);
    ASSERT_TRUE(seat(4, 3)) << state();
    SceneObject* piece = find("SWEET4");
    EXPECT_LT(where(piece).distance(where(find("SW3"))), 10.0f);
    screenshot("play7_wrong_socket");
    ASSERT_TRUE(seat(4)) << state() << " piece " << where(piece).x() << "," << where(piece).y();
    EXPECT_GT(where(piece).distance(where(find("SW3"))), 50.0f);
    EXPECT_LT(where(find("ZSOWA")).y(), 121.0f) << "one piece opens nothing";
    EXPECT_EQ(deaths(), 0);
}
