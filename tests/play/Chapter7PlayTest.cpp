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

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
    bool seat(int n) { return seatIn(n, n); }

    // The same with the socket of another piece.
    bool seatIn(int n, int socket)
    {
        SceneObject* piece = find("SWEET" + std::to_string(n));
        for (int attempt = 0; attempt < 3 && piece; ++attempt)
        {
            // A piece rolls when touched: the player goes to where it was last seen, and waits for it
            // to lie still in sight before reaching.
            walkUntilSeen(piece, where(piece).x());
            waitUntil([&] { return seen(piece) && speed(piece).length() < 2; }, 600);
            if (placeIn(n, socket))
                return true;
        }
        return false;
    }

    // A save whispered on the way is watched through before the player goes on.
    int whispersSeen = 0;
    void waitOutASaveHeard()
    {
        if (timesPlayed("whisp.wav") > whispersSeen)
            waitOutTheSave(whispersSeen, 10);
        whispersSeen = timesPlayed("whisp.wav");
    }

    // A socket as a person finds it: its cup lies under the plaque of its piece's colour, where it
    // was seen (a plaque stays where it is).
    std::map<int, btVector3> plaquesSeen;
    std::optional<btVector3> plaqueSeen(int socket)
    {
        const std::vector<btVector3> plaques = seenMarksColouredAs(find("SWEET" + std::to_string(socket)));
        if (!plaques.empty())
            plaquesSeen[socket] = plaques.front();
        const auto known = plaquesSeen.find(socket);
        if (known == plaquesSeen.end())
            return std::nullopt;
        return known->second;
    }

    // Whether a piece seen at `at` sits in the cup under the plaque.
    static bool seatedUnder(const std::optional<btVector3>& at, const btVector3& plaque)
    {
        // A seated piece's middle lies this far under its plaque's.
        constexpr float kCupUnderPlaque = 39.0f;
        return at && at->distance(plaque - btVector3(0, kCupUnderPlaque, 0)) < 10.0f;
    }

    // One try of it: whether the piece came to rest in that socket's cup.
    bool placeIn(int n, int socket)
    {
        SceneObject* piece = find("SWEET" + std::to_string(n));
        if (!piece)
            return false;
        // Short of touching it, so that a walk that stops late does not push it away; the grab leans in.
        const float side = playerAt().x() < where(piece).x() ? -34.0f : 34.0f;
        if (!walkOverSeated(where(piece).x() + side))
            return false;
        waitOutASaveHeard();
        if (!grab(piece))
            return false;
        // The shelf lies east of the pieces: carried that way until the plaque comes into sight.
        if (!plaqueSeen(socket))
            carryBodyTo(playerAt().x() + 1500, 40.0f, 900, [&] { return plaqueSeen(socket).has_value(); });
        const std::optional<btVector3> plaque = plaqueSeen(socket);
        if (!plaque)
            return false;
        const float mark = plaque->x();
        // Let go a reaction early, as the piece in the hands comes over its cup: it moves on with
        // the walk until the hand opens, and drops in. A walk on to the mark would end in the cup.
        const auto overTheCup = [&] {
            const std::optional<btVector3> at = seen(piece);
            const float lead =
                paced() ? PlayWindow::PersonsPace::kReaction * static_cast<float>(PlayWindow::kFrameTime) : 0.0f;
            return at && std::fabs(at->x() + speed(piece).x() * lead - mark) < 6.0f;
        };
        // Taken up from the far side, the piece is swung overhead to the front before the walk, so
        // that it comes over its cup before the player does.
        const float way = mark > playerAt().x() ? 1.0f : -1.0f;
        if ((where(piece).x() - playerAt().x()) * way < 0)
            aimFrames(playerAt().x() + 60.0f * way, playerAt().y() + 40.0f, 40);
        if (!carryBodyTo(mark, 40.0f, 900, overTheCup))
            return false;
        drop();
        // Let go, it drops and rolls a little: the player sees where it comes to rest.
        frames(30);
        waitUntil([&] { return seen(piece) && speed(piece).length() < 2; }, 240);
        return seatedUnder(seen(piece), *plaque);
    }

    // Walks to x and jumps over each piece seen sitting in a socket on the way (other than one
    // beside x), as a person steps over it: walked into, a seated piece is pushed out of its cup.
    bool walkOverSeated(float x, int most = 900)
    {
        const float way = x > playerAt().x() ? 1.0f : -1.0f;
        std::vector<float> over;
        for (int n = 1; n <= 4; ++n)
        {
            const std::optional<btVector3> at = seen(find("SWEET" + std::to_string(n)));
            if (!at)
                continue;
            bool seated = false;
            for (int socket = 1; socket <= 4; ++socket)
                if (const std::optional<btVector3> plaque = plaqueSeen(socket))
                    seated = seated || seatedUnder(at, *plaque);
            const float ahead = (at->x() - playerAt().x()) * way;
            if (seated && ahead > 30 && (x - at->x()) * way > 30)
                over.push_back(at->x());
        }
        std::sort(over.begin(), over.end(), [&](float a, float b) { return a * way < b * way; });
        for (float piece : over)
            if (!jumpAtEdge(piece - 45 * way, piece + 40 * way))
                return false;
        return walkTo(x, most, 3);
    }

    // Under the lamp until the enemies that came have been gone from sight a while: the first one
    // seen, then none for two seconds. Whether that came within `most` frames.
    bool outlastTheSeenEnemies(int most)
    {
        constexpr int kQuiet = 120;
        bool any = false;
        int quiet = 0;
        return waitUntil(
            [&] {
                const bool one = nearestSeenEnemy() < 1e8f;
                any = any || one;
                quiet = one ? 0 : quiet + 1;
                return any && quiet >= kQuiet;
            },
            most);
    }

    // The ghost that leads out of the trap, whichever leg of its walk it is on (its name tells).
    SceneObject* ghost() const
    {
        for (int leg = 2; leg <= 13; ++leg)
            if (SceneObject* found = find("GHOST" + std::to_string(leg)))
                return found;
        return find("GHOST11a");
    }

    // The climb to the second switch: ledge n (from 1) has its top at 80 + 64 (n - 1), the odd ones
    // in the west column and the even ones in the east.
    static constexpr int kTopLedge = 11;
    int ledgeUnder() const
    {
        const float x = playerAt().x();
        const float feet = playerAt().y() - 15.5f;
        if (x < 1490 || x > 1670 || feet < 40)
            return 0;
        return std::clamp(static_cast<int>(std::lround((feet - 80.0f) / 64.0f)) + 1, 0, kTopLedge);
    }

    // The step at the climb's foot (top 40, x 1445 to 1495), and where the floor before it is clear.
    static constexpr float kStep = 1470.0f;
    static constexpr float kBeforeTheStep = 1400.0f;
    bool onTheStep() const
    {
        const float feet = playerAt().y() - 15.5f;
        return std::fabs(playerAt().x() - kStep) < 30 && feet > 30 && feet < 60;
    }

    // Onto the middle of a ledge (or the floor before the first) a step at a time, each judged
    // once the player is seen to stand: a walk there turns back and forth over its mark, as the
    // hand's change reaches the game a reaction late and a walk covers more than a ledge's half by
    // then. Anywhere within kMiddle of x the jump up and across clears the ledges overhead, and the
    // shortest tap moves less than that window is wide, so a tap cannot step over it.
    static constexpr float kMiddle = 10.0f;
    bool stepToTheMiddle(float x)
    {
        for (int step = 0; step < 10 && player(); ++step)
        {
            waitUntil([&] { return onGround() && std::fabs(speed(player()).x()) < 2; }, 120);
            const float off = x - playerAt().x();
            if (std::fabs(off) <= kMiddle)
                return true;
            // Far off, a walk brings the player near; near, a short tap at a time.
            if (std::fabs(off) > 3 * kMiddle)
                walkTo(x, 300, kMiddle);
            else
                tap(off > 0 ? kKeyRight : kKeyLeft, PlayWindow::PersonsPace::kShortestHold);
        }
        return false;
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
        // The fourth click opens the door, out of sight beyond the slot: a moment for it to slide up.
        frames(150);
        EXPECT_GT(where(find("ZSOWA")).y(), 199) << "the door opens";
        screenshot("play7_door");

        // Over the seated pieces and the second slot, through the door, over the disarmed floor.
        const std::optional<btVector3> second = plaqueSeen(2);
        ASSERT_TRUE(second) << state();
        ASSERT_TRUE(jumpAtEdge(second->x() - 40, 830)) << state();
        // Short of the step at the foot of the climb.
        ASSERT_TRUE(walkTo(kBeforeTheStep, 900, kMiddle)) << state();
        EXPECT_EQ(health(), 100) << "the sharp floor is harmless now";

        // Up the ledges, each from the middle of the one below (the next lies in the other column, so
        // nothing is overhead); one who falls climbs again from the ledge or the floor the fall ends on.
        for (int tries = 0; tries < 30 && !(onGround() && ledgeUnder() >= kTopLedge); ++tries)
        {
            waitUntil([&] { return onGround(); }, 300);
            waitOutASaveHeard();
            const int next = ledgeUnder() + 1;
            const bool right = next % 2 == 0;
            // The first ledge is reached from the step, and the step from the floor before it.
            const bool fromTheFloor = next == 1 && !onTheStep();
            ASSERT_TRUE(stepToTheMiddle(fromTheFloor ? kBeforeTheStep : next == 1 ? kStep : right ? 1540 : 1620))
                << next << " " << state();
            // Still before the jump, as a person steadies for it.
            frames(15);
            jumpUpThenAcross(fromTheFloor ? kStep : next == 1 ? 1535 : right ? 1610 : 1550);
            waitUntil([&] { return onGround(); }, 300);
        }
        ASSERT_EQ(ledgeUnder(), kTopLedge) << state();
        ASSERT_TRUE(stepToTheMiddle(1560)) << state();
        // The switch clicks off, the bridge comes down and the save flashes.
        const int clicks = timesPlayed("switchoff.wav");
        const int saves = timesPlayed("whisp.wav");
        ASSERT_TRUE(jumpUpThenAcross(1480)) << state();
        ASSERT_TRUE(waitUntil([&] { return timesPlayed("switchoff.wav") > clicks; }, 120)) << state();
        EXPECT_EQ(timesFired("CH7WYTEL"), 1);
        ASSERT_TRUE(waitUntil([&] { return where(find("ZAMK")).y() < 838; }, 300)) << "the bridge comes down";
        ASSERT_TRUE(waitUntil([&] { return timesPlayed("whisp.wav") > saves; }, 300));
        EXPECT_EQ(timesFired("SAVEGAME"), 4) << "the lock room's two, the climb's and the bridge's";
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
    pressWhenAble(kKeyRight);
    for (int i = 0; i < 1500 && playerAt().x() < 4150; ++i)
    {
        // Its eyes show it in the dark between the lamps.
        const std::optional<btVector3> at = seen(strong);
        const float ahead = at ? at->x() - playerAt().x() : 1e9f;
        if (onGround() && ahead > 0 && ahead < 90)
            jump();
        else
            frame();
    }
    releaseWhenAble(kKeyRight);
    ASSERT_GT(playerAt().x(), 4150) << state();
    ASSERT_TRUE(jumpAtEdge(4240, 4380)) << state();
    EXPECT_EQ(lowestHealth(), 100) << "no bite";

    // Along the corridor to the ledges above it, and up to the niche.
    ASSERT_TRUE(walkTo(4940, 1500, 3)) << state();
    ASSERT_TRUE(jumpUpThenAcross(4975)) << state();
    ASSERT_TRUE(walkTo(5030, 200, 3)) << state();
    ASSERT_TRUE(jumpUpThenAcross(5110)) << state();
    frames(60);
    ASSERT_EQ(timesFired("SECRET7"), 1) << state();
    screenshot("play7_secret");

    // Down, on along the corridor and up the steps to the enemies' hall; they come from the right
    // and die in the light of the lamp the player waits under.
    const int corridorEnemies = enemies();
    ASSERT_TRUE(walkTo(5300, 600, 3)) << state();
    ASSERT_TRUE(walkTo(6380, 1500, 3)) << state();
    screenshot("play7_steps");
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
    ASSERT_TRUE(outlastTheSeenEnemies(1500)) << state() << " enemies " << enemies();
    EXPECT_EQ(enemies(), corridorEnemies) << "all six died in the light";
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
    ASSERT_TRUE(walkTo(9000, 900, 4)) << state();
    screenshot("play7_tunnel");
    // Those that drop in after the player die in the lamp's light, while the ghost comes along the
    // tunnel to the player.
    ASSERT_TRUE(waitUntil([&] { return ghost() && seen(ghost()); }, 1800)) << state();
    EXPECT_EQ(timesFired("CH7CRGHOST"), 1);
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
    screenshot("play7_end");
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CH7END"), 1);
    EXPECT_EQ(timesFired("CHAPTER8INTRO"), 1);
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
    ASSERT_TRUE(seatIn(4, 3)) << state();
    SceneObject* piece = find("SWEET4");
    EXPECT_LT(where(piece).distance(where(find("SW3"))), 10.0f);
    screenshot("play7_wrong_socket");
    ASSERT_TRUE(seat(4)) << state() << " piece " << where(piece).x() << "," << where(piece).y();
    EXPECT_GT(where(piece).distance(where(find("SW3"))), 50.0f);
    EXPECT_LT(where(find("ZSOWA")).y(), 121.0f) << "one piece opens nothing";
    EXPECT_EQ(deaths(), 0);
}
