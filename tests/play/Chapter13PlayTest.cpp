// Chapter 13 played with the controls alone, from the chapter list to chapter 14's intro: the
// ghost's talk, each enemy it drops waited out under a lamp, the switch and the save it brings
// near, the ride up on the last lift, the machine stopped, the ship flown up by walking on its
// wheel, the secret ledge reached by a throw off the ship at its west stop, the three pieces
// thrown onto the burning floor and the boss beaten by hand.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/Text.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "support/SceneEnemies.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {
class ChapterThirteenPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();
    // From the chapter list past the ghost, the machine and its lifts down into the hangar and
    // aboard the ship at its dock, on its wheel.
    void toTheShip();

    void SetUp() override
    {
        PlayTest::SetUp();
        for (const char* word : {"CH13GHOST", "CH13GHOSTSPAWNENEMY", "CH13MACH", "CH13STOPMACH", "SECRET13", "CH13BOSS",
                                 "CH13BATTLEI", "CH13END", "CHAPTER14INTRO"})
            watchedWords.push_back(word);
    }

    // Whether the player stands on the ship's wheel: on what turns at the ship's hub, seen.
    bool onWheel() const
    {
        const std::optional<btVector3> ship = seen(find("STATEK"));
        const SceneObject* under = character() ? character()->groundObject : nullptr;
        return ship && under && where(under).distance(*ship + btVector3(30, 49, 0)) < 4;
    }

    // Where the ship is seen; where the player is, with a failure, when it is not.
    btVector3 shipSeen() const
    {
        const std::optional<btVector3> at = seen(find("STATEK"));
        if (!at)
            ADD_FAILURE() << "the ship is out of sight: " << state();
        return at.value_or(playerAt());
    }

    // East until the ship shows, to the west end of its deck, up onto it, then a jump east over
    // the low post onto the wheel, once the ship stands still.
    bool board()
    {
        SceneObject* ship = find("STATEK");
        for (int attempt = 0; attempt < 5 && !onWheel(); ++attempt)
        {
            if (!walkUntilSeen(ship, kHangarWest))
                return false;
            if (playerAt().y() < shipSeen().y() + 20)
            {
                walkTo(shipSeen().x() - 150, 900, 4);
                jumpUpThenAcross(shipSeen().x() - 90);
            }
            walkTo(shipSeen().x() - 28, 300, 4);
            waitUntil([&] { return seen(ship) && onGround() && std::fabs(speed(ship).x()) < 5; }, 120);
            pressWhenAble(kKeyUp);
            frames(14);
            pressWhenAble(kKeyRight);
            waitUntil([&] { return seen(ship) && reactionAhead() >= seen(ship)->x() + 26; }, 60 + kReaction);
            releaseWhenAble(kKeyRight);
            releaseWhenAble(kKeyUp);
            frames(40);
            std::printf("board %d: %s ship %.0f %.0f wheel %d\n", attempt, state().c_str(), where(ship).x(),
                        where(ship).y(), onWheel());
        }
        return onWheel();
    }

    // On the hangar's floor short of the ship's deck.
    static constexpr float kHangarWest = 3300.0f;

    // A person acts on what shows this long after it shows.
    static constexpr int kReaction = 12;
    // The last lift's height at which a jump from the gap before it begins, as it comes down.
    static constexpr float kLiftNearTheFloor = 55.0f;
    // The thoughts over the player that the route acts on.
    static constexpr int kJumpCue = 399;
    static constexpr int kItIsOver = 319;
    static constexpr int kHowTheBossIsBeaten = 409;
    static constexpr int kWhatThePiecesAreFor = 408;
    // The tips on the pieces and the boss.
    static constexpr int kThrowThePieces = 472;
    static constexpr int kThrowTheOthers = 473;
    static constexpr int kTheFloorIsCold = 474;
    static constexpr int kHowToBeatTheBoss = 475;

    // Lets go of the key steered, once it has been held as long as a hand holds one.
    void haltWhenAble()
    {
        if (steering)
            frames(PlayWindow::instance().framesBeforeKey(steering, false));
        halt();
    }

    // From afar, walks east on the wheel in short taps, a few a second, so that the ship comes to
    // its dock slowly: running into its stop fast throws the player off the wheel past the tall post.
    bool easeToDock(int most = 60)
    {
        SceneObject* ship = find("STATEK");
        // A tap tosses the player a little; only landing beside the wheel ends the taps.
        for (int tap = 0; tap < most && !(onGround() && !onWheel()) && where(ship).x() < 3480; ++tap)
        {
            press(kKeyRight);
            frames(8);
            release(kKeyRight);
            frames(22);
        }
        waitUntil([&] { return onGround() && std::fabs(speed(ship).x()) < 5; }, 120);
        std::printf("eased to the dock: %s ship %.0f %.0f wheel %d\n", state().c_str(), where(ship).x(),
                    where(ship).y(), onWheel());
        return onWheel() && where(ship).x() > 3480;
    }

    // The ship flown up as a person flies it: walking east on the wheel with the key held down, up
    // the plateau's side of the shaft until the thought over the player says to jump; then the key
    // let go and the jump, east again over the tall post and the rail, and let go
    // once over the plateau, so that the air brake sets the player down short of the basket.
    // Whether the player stands on the plateau.
    bool flyUp()
    {
        SceneObject* ship = find("STATEK");
        pressWhenAble(kKeyRight);
        const bool cued =
            waitUntil([&] { return thinking(kJumpCue) || (onGround() && !onWheel()); }, 900) && thinking(kJumpCue);
        cuedAt = playerAt();
        std::printf("cue %d at ship %.0f %.0f: %s\n", cued, where(ship).x(), where(ship).y(), state().c_str());
        screenshot("play13_cue");
        releaseWhenAble(kKeyRight);
        if (!cued)
            return false;
        pressWhenAble(kKeyUp);
        frames(6);
        pressWhenAble(kKeyRight);
        frames(14);
        release(kKeyUp);
        waitUntil([this] { return playerAt().x() > 3770; }, 300);
        release(kKeyRight);
        return waitUntil([this] { return onGround() && playerAt().x() > 3740 && playerAt().y() > 1300; }, 400);
    }

    // Where the player was when the cue to jump showed.
    btVector3 cuedAt{0, 0, 0};
    // The top of the rail at the plateau's west edge, and how far the player's centre stands over
    // what it stands on.
    static constexpr float kRailTop = 1430.0f;
    static constexpr float kStandingHeight = 15.5f;

    // Under the lamp at x, where the enemy that the hounding ghost drops dies as it comes: until the
    // ghost has come into sight and gone again and no enemy has been in sight for a while.
    bool waitOutGhost(float lamp, int most = 4000)
    {
        bool came = false;
        int clear = 0;
        int i = 0;
        for (; i < most && player(); ++i)
        {
            const bool ghostSeen = seen(find("GHOST")).has_value();
            came = came || ghostSeen;
            clear = enemyInView() || ghostSeen ? 0 : clear + 1;
            if (came && clear > 90)
                break;
            steerToward(lamp, 6);
            frame();
        }
        haltWhenAble();
        std::printf("lamp %.0f: %d enemies; %s; lowest health %d\n", lamp, enemies(), state().c_str(), lowestHealth());
        return i < most && player();
    }

    // The boss fought as a person fights it: under the arena's lamp at x, where the enemies it
    // drops die as they come; out to it only when it roams near the lamp and no enemy is about,
    // a hand reaching for it until the discharge throws the player off, and back to the lamp.
    // Whether the boss was beaten.
    bool fightBoss(float lamp, int most = 9000)
    {
        int reaching = 0;
        int rest = 0;
        int seen = 0;
        btVector3 lastSeen(lamp, 0, 0);
        bool shown = false;
        bool tipped = false;
        int i = 0;
        for (; i < most && player() && !thinking(kItIsOver); ++i)
        {
            if (!shown && thinking(kHowTheBossIsBeaten))
                shown = !screenshot("play13_boss").empty();
            tipped = tipped || tipShown() == getText(kHowToBeatTheBoss);
            const std::optional<btVector3> boss = PlayTest::seen(find("GHOST"));
            const EvilPlayer* enemy = enemyInView();
            const bool clear = !enemy || std::fabs(where(enemy).x() - playerAt().x()) > 220;
            const bool thrown = speed(player()).length() > 320;
            if (boss)
                lastSeen = *boss;
            if (reaching > 0 && (!find("GHOST") || (++reaching > 6 && (thrown || reaching > 90))))
            {
                releaseButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
                reaching = 0;
                rest = 60;
            }
            // The boss near the lamp with no enemy about, seen for a reaction's time.
            seen = boss && clear && std::fabs(boss->x() - lamp) < 150 ? seen + 1 : 0;
            if (reaching == 0 && rest == 0 && seen > kReaction)
            {
                reaching = 1;
                pressButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
            }
            if (reaching > 0)
            {
                // Out of sight a moment, the hand keeps to where it was last seen.
                steerToward(lastSeen.x() + 20, 10);
                pointAtWorld(lastSeen.x(), lastSeen.y());
            }
            else
            {
                rest = std::max(0, rest - 1);
                steerToward(lamp, 6);
            }
            if (i % 100 == 0)
                std::printf("  battle %d %s boss %.0f %.0f enemies %d\n", i, state().c_str(), lastSeen.x(),
                            lastSeen.y(), enemies());
            frame();
        }
        haltWhenAble();
        releaseButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
        EXPECT_TRUE(shown) << "the player thinks how the boss is beaten once the fight is on";
        EXPECT_TRUE(tipped) << "a tip says how the boss is beaten once the fight is on";
        std::printf("beaten after %d frames: %s; lowest health %d\n", i, state().c_str(), lowestHealth());
        return thinking(kItIsOver);
    }
};

void ChapterThirteenPlay::toTheShip()
{
    ASSERT_TRUE(chapterFromList(13));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play13_start");

    // East until the ghost comes out to talk; the talk holds the player still, and now and then a
    // person tries the key again until the player moves.
    pressWhenAble(kKeyRight);
    const bool met = waitUntil([this] { return seen(find("GHOST")).has_value(); }, 600);
    releaseWhenAble(kKeyRight);
    frames(PlayWindow::PersonsPace::kShortestGap);
    ASSERT_TRUE(met) << state();
    EXPECT_EQ(timesFired("CH13GHOST"), 1);
    ASSERT_TRUE(walkOnceFree(kKeyRight, 3400)) << state();
    screenshot("play13_talk");

    // The ghost drops its first enemy where it talked; the player waits under the lamp, where it
    // dies as it comes.
    ASSERT_TRUE(waitOutGhost(150)) << state();
    screenshot("play13_first_enemy");

    // The switch starts the machine and brings the save near.
    const int whispers = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(1300, 900)) << state();
    EXPECT_EQ(timesFired("CH13MACH"), 1) << state();
    ASSERT_TRUE(waitOutTheSave(whispers, 60)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), 2);
    screenshot("play13_lifts");

    // The ghost's next visit is waited out under the lifts' lamp.
    ASSERT_TRUE(waitOutGhost(1875)) << state();

    // Into the gap before the last lift; onto it when it is down, and up to the upper floor.
    SceneObject* lastLift = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->physics && std::fabs(where(object).x() - 2250) < 1 && object->physics->isStatic() &&
            object != find("D6A") && object != find("D6B"))
            lastLift = object;
    ASSERT_NE(lastLift, nullptr);
    ASSERT_TRUE(walkTo(2175, 900, 3)) << state();
    // Seen coming down, near the floor.
    std::optional<btVector3> before;
    const bool coming = waitUntil(
        [&] {
            const std::optional<btVector3> at = seen(lastLift);
            const bool down = at && before && at->y() < before->y();
            before = at;
            return down && at->y() < kLiftNearTheFloor;
        },
        1000);
    ASSERT_TRUE(coming) << state();
    pressWhenAble(kKeyUp);
    pressWhenAble(kKeyRight);
    const bool onLift = waitUntil([&] { return playerAt().x() > 2235; }, 60 + kReaction);
    releaseWhenAble(kKeyRight);
    releaseWhenAble(kKeyUp);
    ASSERT_TRUE(onLift) << state();
    ASSERT_TRUE(waitUntil([&] { return playerAt().y() > 480; }, 400)) << state();
    const int whispersBelow = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(2560, 300)) << state();
    EXPECT_EQ(timesFired("CH13STOPMACH"), 1) << state();
    // Saved past the machine's stop.
    ASSERT_TRUE(waitOutTheSave(whispersBelow, 120)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), 3);
    screenshot("play13_upper");
    // The ghost's next visit, waited out under the upper floor's lamp.
    ASSERT_TRUE(waitOutGhost(2700)) << state();

    // Down into the hangar, onto the ship's deck and up over the west post onto its wheel.
    SceneObject* ship = find("STATEK");
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(board()) << state();
    screenshot("play13_wheel");
}

void ChapterThirteenPlay::playByTheControls()
{
    ASSERT_NO_FATAL_FAILURE(toTheShip());
    SceneObject* ship = find("STATEK");

    // The secret: up the plateau's side until the ledge high in the shaft is near, then walking
    // west on the wheel. The ship runs to its west stop and throws the player on over the low
    // post, against the shaft's wall, and down onto the ledge.
    // Walking east on the wheel lifts the ship; once it is well up the shaft, with the ledge in
    // sight above, the key let go and a few frames later walking west.
    press(kKeyRight);
    ASSERT_TRUE(waitUntil([&] { return where(ship).y() > 800; }, 600)) << state();
    release(kKeyRight);
    frames(6);
    press(kKeyLeft);
    const bool ledge =
        waitUntil([&] { return onGround() && !onWheel() && playerAt().x() < 3100 && playerAt().y() > 1190; }, 400);
    release(kKeyLeft);
    ASSERT_TRUE(ledge) << state();
    EXPECT_EQ(timesFired("SECRET13"), 1) << state();
    screenshot("play13_secret");
    // The ghost's next visit, waited out under the ledge's lamp.
    ASSERT_TRUE(waitOutGhost(3000)) << state();
    // East off the ledge, down into the hangar beside the fallen ship, and aboard again.
    walkTo(3110, 300);
    ASSERT_TRUE(waitUntil([this] { return onGround() && playerAt().y() < 400; }, 200)) << state();

    // Walking east on the wheel spins it and lifts the ship up the plateau's side of the shaft,
    // over the rail; then a jump east off the wheel over the tall post and the rail onto the plateau.
    // From the west stop the ship is eased east to its dock before it climbs; a player who falls
    // off the wheel on the way boards again.
    bool up = false;
    for (int attempt = 0; attempt < 4 && !up; ++attempt)
    {
        ASSERT_TRUE(board()) << state();
        up = easeToDock() && flyUp();
    }
    ASSERT_TRUE(up) << state();
    EXPECT_TRUE(hasPlayed("shipengine.wav"));
    screenshot("play13_plateau");
    std::printf("plateau %s ship %.0f %.0f\n", state().c_str(), where(ship).x(), where(ship).y());
    // The ghost's next visit, waited out under the plateau's lamp.
    ASSERT_TRUE(waitOutGhost(3900)) << state();

    // The three pieces, fallen with the basket, each carried to the burning floor's edge and
    // thrown onto it, where it wears the floor down.
    bool toldItWorks = false;
    for (const char* name : {"SOL1", "SOL2", "SOL3"})
    {
        // A piece knocked onto the burning floor on the way has worn it already.
        SceneObject* piece = find(name);
        if (!piece)
            continue;
        std::printf("%s at %.0f %.0f\n", name, where(piece).x(), where(piece).y());
        // From its west side, or from the east where the basket stands in the way.
        bool grabbed = false;
        for (float side : {-30.0f, 30.0f})
            if (!grabbed)
            {
                walkTo(seenX(piece) + side, 600);
                grabbed = grab(piece);
            }
        ASSERT_TRUE(grabbed) << name << " " << state();
        if (std::string(name) == "SOL1")
        {
            // By the pieces, in sight of the burning floor, the player thinks what they are for.
            const std::vector<std::string> lines = speech();
            EXPECT_NE(std::find(lines.begin(), lines.end(), getText(kWhatThePiecesAreFor)), lines.end());
            screenshot("play13_pieces");
        }
        ASSERT_TRUE(carryTo(4350)) << name << " " << state();
        // At the burning floor's edge with the first piece, a tip says to throw them onto it.
        if (std::string(name) == "SOL1")
            EXPECT_EQ(tipShown(), getText(kThrowThePieces)) << state();
        throwAt(4600, 1400);
        const bool spent = waitUntil([&] { return find(name) == nullptr; }, 240);
        std::printf("%s thrown: %s\n", name, state().c_str());
        ASSERT_TRUE(spent) << name << " " << state();
        // Once a piece has sunk into the fire, and the first tip is read, a tip says that it works.
        if (!toldItWorks)
        {
            toldItWorks = waitUntil([&] { return tipShown() == getText(kThrowTheOthers); }, 480);
            EXPECT_TRUE(toldItWorks) << state();
        }
    }
    // Once the last has, a tip says that the way is open.
    EXPECT_TRUE(waitUntil([&] { return tipShown() == getText(kTheFloorIsCold); }, 480)) << state();
    screenshot("play13_worn");
    EXPECT_EQ(lowestHealth(), 100) << "unhurt before the boss";

    // The ghost flies off; over the floor, now cold, and the lip into the arena, and on east toward
    // its first lamp until the boss comes: its arrival holds the player still while it speaks, and
    // then the fight is on.
    SceneObject* hound = find("GHOST");
    ASSERT_TRUE(
        waitUntil([&] { return !hound || !SceneManager::getInstance()->hasObject(hound) || !seen(hound); }, 3000))
        << state();
    ASSERT_TRUE(jumpAtEdge(4760, 4990)) << state();
    pressWhenAble(kKeyRight);
    const bool bossSeen = waitUntil([this] { return seen(find("GHOST")).has_value(); }, 400);
    releaseWhenAble(kKeyRight);
    frames(PlayWindow::PersonsPace::kShortestGap);
    ASSERT_TRUE(bossSeen) << state();
    EXPECT_EQ(timesFired("CH13BOSS"), 1) << state();
    std::printf("boss %s\n", state().c_str());
    ASSERT_TRUE(walkOnceFree(kKeyRight, 1500)) << state();
    EXPECT_EQ(timesFired("CH13BATTLEI"), 1) << state();
    ASSERT_TRUE(fightBoss(5620)) << state();
    std::printf("lowest health before the end %d\n", lowestHealth());
    EXPECT_GT(lowestHealth(), 50) << "the boss fought from under the lamp";
    EXPECT_TRUE(nextIntroShows(1500)) << state();
    EXPECT_EQ(timesFired("CHAPTER14INTRO"), 1) << state();

    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(13);
}

// A person aboard at the dock walks on the wheel at once, the key held, while the wheel's own
// thoughts are still said: the cue to jump comes while the ship is still low enough that a jump
// made a reaction's time after it clears the rail and lands on the plateau.
TEST_F(ChapterThirteenPlay, TheJumpCueComesInTimeForAWalkStraightUp)
{
    ASSERT_NO_FATAL_FAILURE(toTheShip());
    SceneObject* ship = find("STATEK");
    ASSERT_GT(where(ship).x(), 3480) << "aboard at the dock; " << state();
    ASSERT_TRUE(flyUp()) << state();
    EXPECT_LT(cuedAt.y() - kStandingHeight, kRailTop) << "the cue came once the player was carried over the rail";
    EXPECT_LT(playerAt().x(), 4000) << "set down short of the basket; " << state();
    screenshot("play13_straight_up");
}

// A person at the dock who jumps east off the wheel, toward the plateau, clears the tall post and
// comes down on the step beside the shaft's wall, never on the deck under the post's top; from the
// step a jump west over the post puts them back on the wheel, with no death on the way.
TEST_F(ChapterThirteenPlay, AJumpEastOffTheWheelAtTheDockIsNotATrap)
{
    ASSERT_NO_FATAL_FAILURE(toTheShip());
    SceneObject* ship = find("STATEK");
    ASSERT_GT(where(ship).x(), 3480) << "aboard at the dock; " << state();
    // Pushed against, the ship slides off its dock: where its post and step are is seen anew.
    auto post = [&] { return shipSeen().x() + 60; };
    auto stepTop = [&] { return shipSeen().y() + 60; };
    // A jump the way board() takes a post: up first, then across.
    auto jumpAcross = [&](int key, const std::function<bool()>& over) {
        pressWhenAble(kKeyUp);
        frames(14);
        pressWhenAble(key);
        waitUntil(over, 60 + kReaction);
        releaseWhenAble(key);
        releaseWhenAble(kKeyUp);
    };

    jumpAcross(kKeyRight, [&] { return reactionAhead() > post() + 20; });
    ASSERT_TRUE(waitUntil([&] { return onGround() && !onWheel() && std::fabs(speed(player()).y()) < 5; }, 120))
        << state();
    EXPECT_GT(playerAt().x(), post()) << "landed east of the tall post; " << state();
    EXPECT_GT(playerAt().y(), stepTop()) << "on the step, not the deck under it; " << state();
    screenshot("play13_east_of_the_post");
    frames(10);

    jumpAcross(kKeyLeft, [&] { return reactionAhead() < post() - 25; });
    EXPECT_TRUE(waitUntil([&] { return onWheel(); }, 120)) << "back on the wheel; " << state();
    EXPECT_EQ(deaths(), 0);
}

TEST_F(ChapterThirteenPlay, ChapterThirteenByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(13, playInTheRow<ChapterThirteenPlay>);
} // namespace
