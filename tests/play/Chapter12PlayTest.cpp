// Chapter 12 played with the controls alone, from the chapter list to chapter 13's intro: the
// ghost's first talk, the piece carried onto its holder on the lid, the ride down the shaft as the
// lid gives way, the ghost's second talk and the save at the shaft's foot, the arena's guards and
// waves drawn into the first lamp's light, the field's lift, the dark corner that doubles it, the
// way back down through the altar room's floor, the throw up to the secret ledge, and the altar.
#include "PlayTest.h"

#include <algorithm>
#include <functional>

#include "core/Config.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/Text.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "support/SceneEnemies.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// The lines that tell, once each wave is all out, how many are still to come.
constexpr int kFirstWaveOut = 515;
constexpr int kWaves = 4;

class ChapterTwelvePlay : public PlayTest
{
protected:
    std::vector<std::string> tipsDuringTheWaves;

    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();
    // From the chapter list through the hall, the lid and the ghost's second talk to the save at
    // the shaft's foot.
    void toTheSaveBeforeTheArena();

    ChapterTwelvePlay()
    {
        for (const char* word : {"CH12GHOST", "CH12GHOST2", "CH12PRE", "CH12WAVESTART", "CH12GRAVITY", "SECRET12",
                                 "CH12PORI", "CH12END", "CHAPTER13INTRO"})
            watchedWords.push_back(word);
    }

    // A person acts on what shows this long after it shows.
    static constexpr int kReaction = 12;
    // The player's remark when the piece turns heavy.
    static constexpr int kHeavyRemark = 146;

    bool ghostInView() const { return seen(find("GHOST")).has_value(); }

    // Walks with the key held until the ghost comes into sight, and lets go; the hand is ready to
    // press again when it returns.
    bool walkUntilTheGhostShows(int key, int most)
    {
        pressWhenAble(key);
        const bool shows = waitUntil([this] { return ghostInView(); }, most);
        releaseWhenAble(key);
        frames(PlayWindow::PersonsPace::kShortestGap);
        return shows;
    }

    // Lets go of the key steered, once it has been held as long as a hand holds one.
    void haltWhenAble()
    {
        if (steering)
            frames(PlayWindow::instance().framesBeforeKey(steering, false));
        halt();
    }

    // The arena's waves waited out as a person waits them out: under the first lamp, a few steps
    // toward an enemy seen standing off, back into the light as it comes; when none has been seen
    // for a while, a walk on to the second lamp and back, so that what waits in the dark between
    // sees the player and follows. Until the field is heard waking, the waves' end; whether it was.
    bool waitOutTheWaves(int most)
    {
        tipsDuringTheWaves.clear();
        const int wakes = timesPlayed("mystery.wav");
        bool luring = false;
        int unseen = 0;
        float goal = kFirstLamp;
        for (int i = 0; i < most && player() && timesPlayed("mystery.wav") == wakes; ++i)
        {
            const EvilPlayer* enemy = enemyInView();
            unseen = enemy ? 0 : unseen + 1;
            const float away = enemy ? std::fabs(where(enemy).x() - playerAt().x()) : 1e9f;
            const bool coming = enemy && std::fabs(speed(enemy).x()) > 30;
            if (!luring && enemy && !coming && away > 300)
                luring = true;
            if (luring && (!enemy || coming || away < 280))
                luring = false;
            if (unseen > 0 && unseen % 600 == 0)
                goal = kSecondLamp;
            if (goal == kSecondLamp && std::fabs(playerAt().x() - kSecondLamp) < 10)
                goal = kFirstLamp;
            const float refuge = std::fabs(playerAt().x() - kFirstLamp) < std::fabs(playerAt().x() - kSecondLamp)
                                     ? kFirstLamp
                                     : kSecondLamp;
            steerToward(luring ? where(enemy).x() : enemy ? refuge : goal, 6);
            frame();
            const std::string tip = tipShown();
            if (!tip.empty() && (tipsDuringTheWaves.empty() || tipsDuringTheWaves.back() != tip))
                tipsDuringTheWaves.push_back(tip);
        }
        haltWhenAble();
        return timesPlayed("mystery.wav") > wakes;
    }

    // Lifted up the field, kept near its middle by a short tap now and then against a drift, as a
    // person steers: at its west edge the ledge beside it would stop the player under the altar
    // room's floor, and a walk held in it keeps the player down. Whether the player came above y
    // within `most` frames.
    bool riseInTheField(float y, int most)
    {
        constexpr float kDrift = 12.0f;
        constexpr int kBetweenTaps = 30;
        const int until = frameCount() + most;
        int lastTap = frameCount() - kBetweenTaps;
        while (frameCount() < until && player() && playerAt().y() <= y)
        {
            const float off = playerAt().x() - kFieldMiddle;
            if (frameCount() - lastTap >= kBetweenTaps && std::fabs(off) > kDrift)
            {
                tap(off > 0 ? kKeyLeft : kKeyRight);
                lastTap = frameCount();
            }
            else
                frame();
        }
        return player() && playerAt().y() > y;
    }

    static constexpr float kFieldMiddle = 2630.0f;
    // Where the player stands on the lower floor, by the shaft's foot and under the field.
    static constexpr float kLowerFloor = -385.0f;
    static constexpr float kFirstLamp = 1950.0f;
    static constexpr float kSecondLamp = 2350.0f;

    // The piece, picked up from its side and held low before the player onto the lid, into the
    // holder that stands on it; whether it locked on.
    bool setThePieceOnItsHolder()
    {
        SceneObject* piece = find("PRET");
        if (!piece || !seen(piece) || !walkTo(seen(piece)->x() - 24, 600, 2) || !grab(piece))
            return false;
        pressWhenAble(kKeyRight);
        const bool locked = waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 80, playerAt().y() + 10);
                return hasPlayed("switch.wav") || playerAt().x() > 1150;
            },
            900);
        releaseWhenAble(kKeyRight);
        std::printf("piece %f %f; %s\n", where(piece).x(), where(piece).y(), state().c_str());
        drop();
        return locked && hasPlayed("switch.wav");
    }

    // How far the body has turned from level, counterclockwise.
    static float tilt(const SceneObject* body)
    {
        const btMatrix3x3& basis = body->physics->body->getWorldTransform().getBasis();
        return std::atan2(basis[1][0], basis[0][0]);
    }
};

// The lid over the shaft bears whatever a person does on it before the piece is on its holder: it
// stays level and the holder stays where it stands while the player waits in the hall, stands by
// the holder, jumps at either end and jumps onto it from the hall (over the piece each way, so as
// not to push it). Then the piece, carried onto the holder, locks on, turns heavy, and the lid
// swings open and stays so.
TEST_F(ChapterTwelvePlay, TheLidWaitsForThePiece)
{
    ASSERT_TRUE(chapterFromList(12));
    ASSERT_TRUE(walkUntilTheGhostShows(kKeyRight, 600)) << state();
    ASSERT_TRUE(walkOnceFree(kKeyRight, 1500)) << state();
    SceneObject* lid = bodyNear(1095, -6);
    SceneObject* holder = holding("CH12PRET");
    SceneObject* piece = find("PRET");
    ASSERT_NE(lid, nullptr);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(piece, nullptr);
    const btVector3 stand = where(holder);
    const btVector3 lying = where(piece);
    const auto jumps = [this](int count) {
        for (int i = 0; i < count; ++i)
        {
            jump();
            frames(60);
        }
    };
    struct Try
    {
        const char* what;
        std::function<void()> act;
    } const tries[] = {
        {"waiting in the hall", [&] { frames(1200); }},
        {"standing by the holder",
         [&] {
             jumpAtEdge(lying.x() - 40, lying.x() + 60);
             walkTo(stand.x() - 20);
             frames(600);
         }},
        {"jumping by the holder", [&] { jumps(3); }},
        {"jumping at the lid's west end",
         [&] {
             walkTo(1020);
             jumps(3);
         }},
        {"jumping onto it from the hall",
         [&] {
             walkTo(900);
             jumpAtEdge(990, stand.x() - 20);
             frames(120);
         }},
    };
    for (const Try& t : tries)
    {
        t.act();
        EXPECT_LT(std::fabs(tilt(lid)), 0.01f) << t.what << "; " << state();
        EXPECT_LT(where(holder).distance(stand), 2.0f) << t.what << "; " << state();
    }
    EXPECT_LT(where(piece).distance(lying), 2.0f) << "the piece lies where it lay";
    screenshot("play12_lid_waits");

    walkTo(lying.x() + 60);
    ASSERT_TRUE(jumpAtEdge(lying.x() + 40, lying.x() - 60)) << state();
    ASSERT_TRUE(setThePieceOnItsHolder()) << state();
    ASSERT_TRUE(waitUntil([this] { return thinking(kHeavyRemark); }, 420)) << state();
    EXPECT_EQ(timesFired("CH12PRE"), 1);
    frames(900);
    EXPECT_LT(where(holder).y(), -150) << "the lid gave way; " << state();
    EXPECT_LT(tilt(lid), -1.0f) << "the lid stays open";
    screenshot("play12_lid_open");
}

void ChapterTwelvePlay::toTheSaveBeforeTheArena()
{
    ASSERT_TRUE(chapterFromList(12));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play12_start");

    // The ghost's first talk holds the player while it lasts.
    ASSERT_TRUE(walkUntilTheGhostShows(kKeyRight, 600)) << state();
    EXPECT_EQ(timesFired("CH12GHOST"), 1);
    ASSERT_TRUE(walkOnceFree(kKeyRight, 1500)) << state();

    // The piece, picked up from its side and held low before the player onto the lid, into the
    // holder that stands on it.
    ASSERT_TRUE(setThePieceOnItsHolder()) << state();
    screenshot("play12_lid");
    // The lid gives way under the heavy piece, and the player goes down the shaft with it.
    // The remark waits for what the player was saying on the lid.
    ASSERT_TRUE(waitUntil([this] { return thinking(kHeavyRemark); }, 420)) << state();
    EXPECT_EQ(timesFired("CH12PRE"), 1);
    frames(60);
    // Off the tipped lid's low end, down the shaft.
    // A player carried down ahead of the press still holds the key as long as a hand does.
    press(kKeyRight);
    const bool down = waitUntil([this] { return playerAt().y() < -370 && onGround(); }, 600);
    releaseWhenAble(kKeyRight);
    ASSERT_TRUE(down) << state();
    std::printf("foot %s\n", state().c_str());

    // West over the piece and its holder, which came down with the lid, and under the shaft's wall
    // to the ghost's second place; then back east over them to the save.
    ASSERT_TRUE(jumpAtEdge(1190, 1100)) << state();
    ASSERT_TRUE(walkUntilTheGhostShows(kKeyLeft, 900)) << state();
    EXPECT_EQ(timesFired("CH12GHOST2"), 1);
    ASSERT_TRUE(walkOnceFree(kKeyRight, 1500)) << state();
    // Up to the fallen pieces, wherever they came to rest, and over them.
    walkTo(1120, 900);
    ASSERT_GT(playerAt().x(), 1050) << state();
    ASSERT_TRUE(jumpAtEdge(std::min(playerAt().x(), 1125.0f), 1300)) << state();
    walkTo(1300, 300);
    // The chapter's second save, heard here or on the way.
    ASSERT_TRUE(waitOutTheSave(1, 60)) << state() << "; saves heard " << timesPlayed("whisp.wav");
    EXPECT_EQ(timesFired("SAVEGAME"), 2);
    screenshot("play12_save");
}

void ChapterTwelvePlay::playByTheControls()
{
    ASSERT_NO_FATAL_FAILURE(toTheSaveBeforeTheArena());

    // Into the arena, on at once to the first lamp's light: the guards come out, the lock shuts
    // behind, the game is saved.
    const int saves = timesFired("SAVEGAME");
    const int whispers = timesPlayed("whisp.wav");
    walkTo(1950, 900);
    EXPECT_EQ(timesFired("CH12WAVESTART"), 1) << state();
    ASSERT_TRUE(waitOutTheSave(whispers, 300)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), saves + 1);
    walkTo(1950, 300);

    // There the player waits out the waves until the field is heard waking.
    SceneObject* spawn = find("SPAWN1");
    ASSERT_NE(spawn, nullptr);
    ASSERT_TRUE(waitOutTheWaves(12000)) << state();
    std::printf("waves over? %d enemies, spawn words %zu; %s lowest %d\n", enemies(), spawn->additions.size(),
                state().c_str(), lowestHealth());
    ASSERT_TRUE(spawn->additions.empty() && enemies() == 0) << state();
    screenshot("play12_waves");
    // The end of each wave's coming was told, in turn, the last one last.
    std::vector<std::string> counts;
    for (int wave = 0; wave < kWaves; ++wave)
        counts.push_back(getText(kFirstWaveOut + wave));
    std::vector<std::string> told;
    for (const std::string& tip : tipsDuringTheWaves)
        if (std::find(counts.begin(), counts.end(), tip) != counts.end())
            told.push_back(tip);
    EXPECT_EQ(told, counts);

    // The field lifts the player to the altar room; the dark corner by the column doubles its
    // lift. Down through the hole by the room's west wall to the column's foot, and up the column
    // again, which now throws the player up onto the ledge over its far wall.
    // The walk ends at the field's middle, or sooner where the field has already taken the player up.
    ASSERT_TRUE(walkTo(kFieldMiddle, 600) || playerAt().y() > kLowerFloor + 60) << state();
    ASSERT_TRUE(riseInTheField(-250, 900)) << state();
    screenshot("play12_field");
    ASSERT_TRUE(riseInTheField(-70, 900)) << state();
    pressWhenAble(kKeyLeft);
    const bool hole = waitUntil([this] { return playerAt().y() < -370 && onGround(); }, 1200);
    release(kKeyLeft);
    ASSERT_TRUE(hole) << state();
    EXPECT_EQ(timesFired("CH12GRAVITY"), 1) << "through the dark corner";
    frames(kReaction);
    press(kKeyRight);
    const bool thrown = waitUntil([this] { return playerAt().y() > 40 && playerAt().x() > 2690; }, 900);
    // Still on the key a while, as a person thrown up would be: the wall at the ledge's end holds.
    frames(90);
    release(kKeyRight);
    ASSERT_TRUE(thrown) << state();
    frames(30);
    EXPECT_EQ(timesFired("SECRET12"), 1) << state();
    EXPECT_GT(playerAt().y(), 40) << "on the ledge; " << state();
    screenshot("play12_secret");

    // Back off the ledge over the column, over the hole, to the altar.
    ASSERT_TRUE(walkTo(2580, 900)) << state();
    ASSERT_TRUE(jumpAtEdge(2565, 2470)) << state();
    walkTo(2420, 600);
    EXPECT_TRUE(nextIntroShows(3300)) << state();
    EXPECT_EQ(timesFired("CHAPTER13INTRO"), 1) << state();
    EXPECT_EQ(timesFired("CH12PORI"), 1);
    EXPECT_EQ(timesFired("CH12END"), 1);
    EXPECT_EQ(lowestHealth(), 100);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(12);
}

// A player who lingers just inside the doorway when the lock shuts is saved there as the first
// wave begins. Loaded again, that save is no trap: the doorway's lamp kills what comes, and for
// the first seconds after the load nothing reaches the player, who has not moved.
TEST_F(ChapterTwelvePlay, TheSaveInTheDoorwayIsNoTrap)
{
    ASSERT_NO_FATAL_FAILURE(toTheSaveBeforeTheArena());
    const int saves = timesFired("SAVEGAME");
    const int whispers = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(1610, 900)) << state();
    EXPECT_EQ(timesFired("CH12WAVESTART"), 1) << state();
    ASSERT_TRUE(waitOutTheSave(whispers, 300)) << state();
    EXPECT_EQ(timesFired("SAVEGAME"), saves + 1);
    const btVector3 saved = playerAt();
    ASSERT_TRUE(restartGame());
    ASSERT_TRUE(continueGame());
    EXPECT_LT(playerAt().distance(saved), 5.0f) << state();
    const int loads = deaths();
    float nearest = 1e9f;
    for (int i = 0; i < 300 && player(); ++i)
    {
        frame();
        for (EvilPlayer* enemy : sceneEnemies())
            nearest = std::min(nearest, static_cast<float>(where(enemy).distance(playerAt())));
    }
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(health(), 100) << state();
    EXPECT_GT(nearest, 40.0f) << "an enemy reached the player within five seconds of the load";
    // Staying in the doorway's light, the player outlasts what the wave sends there.
    frames(900);
    EXPECT_EQ(health(), 100) << state();
    EXPECT_EQ(deaths(), loads);
    screenshot("play12_doorway");
}

// A person who walks in does not always go on to a lamp: the lock slamming shut behind them, they
// stop to look back, or a few steps on. Wherever between the doorway and the first lamp of the arena
// they stand when the first wave's save comes, that save loaded again is no trap: standing still
// for 5 s, nothing reaches or bites the player.
TEST_F(ChapterTwelvePlay, TheFirstWaveSaveIsNoTrapWhereverAPersonStops)
{
    ASSERT_NO_FATAL_FAILURE(toTheSaveBeforeTheArena());
    const std::string beforeTheArena = getModifier("ACTUAL_SAVE");
    for (const float stop : {1640.0f, 1700.0f, 1760.0f, 1820.0f, 1880.0f, 1950.0f})
    {
        SCOPED_TRACE("stopped at " + std::to_string(stop));
        // Back to the save at the shaft's foot, as the menu continues from it.
        setModifier("ACTUAL_SAVE", beforeTheArena);
        saveConfig();
        ASSERT_TRUE(restartGame());
        ASSERT_TRUE(continueGame());
        const int whispers = timesPlayed("whisp.wav");
        ASSERT_TRUE(walkTo(stop, 900, 4)) << state();
        ASSERT_TRUE(waitOutTheSave(whispers, 300)) << state();
        ASSERT_TRUE(restartGame());
        ASSERT_TRUE(continueGame());
        const btVector3 saved = playerAt();
        const StoodStill stood = standStill(300);
        std::printf("stopped at %.0f, saved at %.0f: nearest enemy %.0f, lowest health %d\n", stop, saved.x(),
                    stood.nearestEnemy, stood.lowestHealth);
        ASSERT_LT(stood.diedAt, 0) << "died within 5 s of the load";
        EXPECT_EQ(stood.lowestHealth, 100) << state();
        EXPECT_GT(stood.nearestEnemy, 40.0f) << "an enemy reached the player within five seconds of the load";
        if (stop == 1820.0f)
            screenshot("play12_stopped_in_the_arena");
    }
}

TEST_F(ChapterTwelvePlay, ChapterTwelveByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(12, playInTheRow<ChapterTwelvePlay>);
} // namespace
