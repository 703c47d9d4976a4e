// Chapter 12 played with the controls alone, from the chapter list to chapter 13's intro: the
// ghost's first talk, the piece carried onto its holder on the lid, the ride down the shaft as the
// lid gives way, the ghost's second talk and the save at the shaft's foot, the arena's guards and
// waves drawn into the first lamp's light, the field's lift, the dark corner that doubles it, the
// way back down through the altar room's floor, the throw up to the secret ledge, and the altar.
#include "PlayTest.h"

#include <algorithm>
#include <functional>

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>
#include <cstdio>

namespace {
class ChapterTwelvePlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterTwelvePlay()
    {
        for (const char* word : {"CH12GHOST", "CH12GHOST2", "CH12PRE", "CH12WAVESTART", "CH12GRAVITY", "SECRET12",
                                 "CH12PORI", "CH12END", "CHAPTER13INTRO"})
            watchedWords.push_back(word);
    }

    // The piece, picked up from its side and held low before the player onto the lid, into the
    // holder that stands on it; whether it locked on.
    bool setThePieceOnItsHolder()
    {
        SceneObject* piece = find("PRET");
        if (!piece || !walkTo(where(piece).x() - 24, 600, 2) || !grab(piece))
            return false;
        press(kKeyRight);
        const bool locked = waitUntil(
            [&] {
                pointAtWorld(playerAt().x() + 80, playerAt().y() + 10);
                return hasPlayed("switch.wav") || playerAt().x() > 1150;
            },
            900);
        release(kKeyRight);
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
    walkTo(320);
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12GHOST") == 1; }, 60)) << state();
    ASSERT_TRUE(waitUntil([] { return movementLocked == 0; }, 1500)) << state();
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
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12PRE") == 1; }, 120)) << state();
    ASSERT_TRUE(waitUntil([&] { return where(holder).y() < -150; }, 300)) << "the lid gave way; " << state();
    frames(600);
    EXPECT_LT(tilt(lid), -1.0f) << "the lid stays open";
    screenshot("play12_lid_open");
}

void ChapterTwelvePlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(12));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play12_start");

    // The ghost's first talk holds the player while it lasts.
    walkTo(320);
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12GHOST") == 1; }, 60)) << state();
    ASSERT_TRUE(waitUntil([] { return movementLocked == 0; }, 1500)) << state();

    // The piece, picked up from its side and held low before the player onto the lid, into the
    // holder that stands on it.
    ASSERT_TRUE(setThePieceOnItsHolder()) << state();
    screenshot("play12_lid");
    // The lid gives way under the heavy piece, and the player goes down the shaft with it.
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12PRE") == 1; }, 120)) << state();
    frames(90);
    // Off the tipped lid's low end, down the shaft.
    press(kKeyRight);
    const bool down = waitUntil([this] { return playerAt().y() < -370 && onGround(); }, 600);
    release(kKeyRight);
    ASSERT_TRUE(down) << state();
    std::printf("foot %s\n", state().c_str());

    // West over the piece and its holder, which came down with the lid, and under the shaft's wall
    // to the ghost's second place; then back east over them to the save.
    ASSERT_TRUE(jumpAtEdge(1190, 1100)) << state();
    walkTo(900, 900);
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12GHOST2") == 1; }, 60)) << state();
    ASSERT_TRUE(waitUntil([] { return movementLocked == 0; }, 1500)) << state();
    // Up to the fallen pieces, wherever they came to rest, and over them.
    walkTo(1120, 900);
    ASSERT_GT(playerAt().x(), 1050) << state();
    ASSERT_TRUE(jumpAtEdge(std::min(playerAt().x(), 1125.0f), 1300)) << state();
    walkTo(1300, 300);
    ASSERT_TRUE(waitUntil([this] { return timesFired("SAVEGAME") == 2; }, 60)) << state();
    ASSERT_TRUE(waitUntil([] { return simulationEnabled; }, 300));
    screenshot("play12_save");

    // Into the arena, on at once to the first lamp's light: the guards come out, the lock shuts
    // behind, the game is saved.
    const int saves = timesFired("SAVEGAME");
    walkTo(1950, 900);
    EXPECT_EQ(timesFired("CH12WAVESTART"), 1) << state();
    ASSERT_TRUE(waitUntil([&] { return timesFired("SAVEGAME") == saves + 1; }, 300)) << state();
    ASSERT_TRUE(waitUntil([] { return simulationEnabled; }, 300));
    walkTo(1950, 300);

    // There the player waits out the waves, stepping toward whoever stands off in the dark until
    // it comes into the light.
    SceneObject* spawn = find("SPAWN1");
    ASSERT_NE(spawn, nullptr);
    bool luring = false;
    for (int i = 0; i < 9000 && player() && !(spawn->additions.empty() && enemies() == 0); ++i)
    {
        const float pack = nearestEnemy();
        const bool coming = anEnemyRunning();
        const float away = std::fabs(pack - playerAt().x());
        if (!luring && !coming && pack < 1e8f && away > 300)
            luring = true;
        if (luring && (coming || away < 280 || pack > 1e8f))
            luring = false;
        const float goal = luring ? pack : 1950;
        walkToward(goal - playerAt().x(), 6);
        frame();
    }
    stopWalking();
    frame();
    std::printf("waves over? %d enemies, spawn words %zu; %s lowest %d\n", enemies(), spawn->additions.size(),
                state().c_str(), lowestHealth());
    ASSERT_TRUE(spawn->additions.empty() && enemies() == 0) << state();
    screenshot("play12_waves");

    // The field lifts the player to the altar room; the dark corner by the column doubles its
    // lift. Down through the hole by the room's west wall to the column's foot, and up the column
    // again, which now throws the player up onto the ledge over its far wall.
    ASSERT_TRUE(walkTo(2630, 600)) << state();
    ASSERT_TRUE(waitUntil([this] { return playerAt().y() > -250; }, 900)) << state();
    screenshot("play12_field");
    ASSERT_TRUE(waitUntil([this] { return playerAt().y() > -70; }, 900)) << state();
    press(kKeyLeft);
    const bool corner = waitUntil([this] { return timesFired("CH12GRAVITY") == 1; }, 300);
    ASSERT_TRUE(corner) << state();
    const bool hole = waitUntil([this] { return playerAt().y() < -370 && onGround(); }, 900);
    release(kKeyLeft);
    ASSERT_TRUE(hole) << state();
    press(kKeyRight);
    const bool thrown = waitUntil([this] { return timesFired("SECRET12") == 1; }, 900);
    // Still on the key a while, as a person thrown up would be: the wall at the ledge's end holds.
    frames(90);
    release(kKeyRight);
    ASSERT_TRUE(thrown) << state();
    frames(30);
    EXPECT_GT(playerAt().y(), 40) << "on the ledge; " << state();
    screenshot("play12_secret");

    // Back off the ledge over the column, over the hole, to the altar.
    ASSERT_TRUE(walkTo(2580, 900)) << state();
    ASSERT_TRUE(jumpAtEdge(2565, 2470)) << state();
    walkTo(2420, 600);
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12PORI") == 1; }, 600)) << state();
    ASSERT_TRUE(waitUntil([this] { return timesFired("CH12END") == 1; }, 1500)) << state();
    EXPECT_TRUE(waitUntil([this] { return timesFired("CHAPTER13INTRO") == 1; }, 1200)) << state();
    EXPECT_EQ(lowestHealth(), 100);
    EXPECT_EQ(deaths(), 0);
    expectJoinsTheNext(12);
}

TEST_F(ChapterTwelvePlay, ChapterTwelveByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(12, playInTheRow<ChapterTwelvePlay>);
} // namespace
