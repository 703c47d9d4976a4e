// Chapter 4 played with the controls alone, from the chapter list to chapter 5's intro: the crate
// jumped, the first tip at the step and the plank pushed off in mid-air up it, a weight dragged onto
// the lift that sinks it to the lower hall, the second tip, the three ingredients carried into the
// cauldron, which brews the grenade, the secret nook crawled into under the west wall, the grenade
// taken from its cradle, carried back over the cauldron and the lift and thrown at the stones, the
// climb over the thrown stones and up the ledges into the lock room, the rhythm lock, the lamp
// carried down the drops and through the enemies' hall into its socket, and the gate.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/TipMessageAdd.h"

#include <GLFW/glfw3.h>
#include <cmath>

namespace {
class ChapterFourPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterFourPlay()
    {
        for (const char* word : {"CH4TH1", "CH4TH2", "CH4BEAT", "CH4SPAWN"})
            watchedWords.push_back(word);
    }

    // Carries the ingredient in hand to the cauldron from the east and, with the short jump a load
    // leaves, over its wall (and whatever the walk pushed against it): held overhead and ahead, it
    // is let go over the brewing floor.
    bool intoCauldron(SceneObject* ingredient)
    {
        if (!carryTo(-2070, 2400))
            return false;
        pressWhenAble(kKeyLeft);
        pressWhenAble(kKeyUp);
        bool over = false;
        bool braking = false;
        for (int i = 0; i < 120 && !over; ++i)
        {
            pointAtWorld(playerAt().x() - 50, playerAt().y() + 90);
            frame();
            // Over the wall the walking key goes: the player stops and the load comes down inside.
            if (!braking && where(ingredient).x() + (reactionAhead() - playerAt().x()) < -2150)
            {
                releaseWhenAble(kKeyLeft);
                braking = true;
            }
            // Let go once it is seen well inside the east wall (its inner face at x -2140), over the
            // brewing floor: the jump ends only a few steps past the wall, and a few more frames there
            // only bounce the player on the spot.
            const std::optional<btVector3> load = seen(ingredient);
            over = load && load->x() < -2170;
        }
        releaseWhenAble(kKeyLeft);
        releaseWhenAble(kKeyUp);
        drop();
        frames(90);
        return over && ingredient->isTouching("KOC");
    }

    // Out of the cauldron to the east, over its wall.
    bool outOfCauldronEast()
    {
        if (playerAt().x() > -2125)
            return true;
        return walkTo(-2180, 300, 3) && jumpAtEdge(-2175, -2090);
    }

    // Jumps toward x with the load held overhead and ahead, keeping the walking key down until
    // there; whether the hands still hold it on landing.
    bool carryJumpTo(float x)
    {
        SceneObject* load = held();
        const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
        const float ahead = key == kKeyRight ? 50.0f : -50.0f;
        if (paced())
            stopWalking();
        pressWhenAble(key);
        pressWhenAble(kKeyUp);
        for (int i = 0; i < 200 && (key == kKeyRight ? reactionAhead() < x : reactionAhead() > x); ++i)
        {
            pointAtWorld(playerAt().x() + ahead, playerAt().y() + 90);
            frame();
        }
        releaseWhenAble(key);
        releaseWhenAble(kKeyUp);
        for (int i = 0; i < 60 + (paced() ? PlayWindow::PersonsPace::kReaction : 0) && !onGround(); ++i)
        {
            pointAtWorld(playerAt().x() + ahead, playerAt().y() + 90);
            frame();
        }
        return load && held() == load;
    }

    // Walks to x, jumping whatever low thing stops the walk on the way.
    bool walkOverTo(float x, int most = 2400)
    {
        int stuck = 0;
        int tries = 0;
        float lastX = playerAt().x();
        for (int i = 0; i < most; ++i)
        {
            if (!walkToward(x - playerAt().x(), 6))
                break;
            // Pressed against a face the walk keeps its speed but goes nowhere.
            stuck = onGround() && std::fabs(playerAt().x() - lastX) < 0.5f ? stuck + 1 : 0;
            lastX = playerAt().x();
            if (stuck > 10)
            {
                stopWalking();
                const float way = x > playerAt().x() ? 1.0f : -1.0f;
                const float face = playerAt().x();
                if (tries++ % 2 == 0)
                {
                    // Straight up first, then across: a jump against a face only slides up it.
                    jumpUpThenAcross(face + 45.0f * way);
                }
                else
                {
                    // A step back and a running jump, which carries onto a pile the other misses.
                    walkTo(face - 70.0f * way, 120, 4);
                    jumpAtEdge(face - 25.0f * way, face + 60.0f * way, 200);
                }
                stuck = 0;
                lastX = playerAt().x();
            }
            frame();
        }
        stopWalking();
        frames(10);
        // Near enough for the climb that follows, which walks to each ledge's edge itself.
        return std::fabs(x - playerAt().x()) < (paced() ? 24 : 12);
    }

    // Takes the grenade from its cradle, walking in beside it from the west; a hand that misses
    // lets go, steps back, waits for it to lie still and reaches again.
    bool takeFromCradle(SceneObject* grenade)
    {
        // Out of the nook, crawling east under the wall with the key held down.
        constexpr float kWestWall = -2800;
        if (playerAt().x() < kWestWall)
        {
            pressWhenAble(kKeyRight);
            waitUntil([this] { return playerAt().x() > kWestWall + 20; }, 400);
            releaseWhenAble(kKeyRight);
        }
        // The let-go reaches the game a moment after the player is out, at a run: the route sees the
        // player stop before it walks on, short of the cradle's west lip (x -2661).
        standStill();
        if (!seen(grenade))
            walkUntilSeen(grenade, -2690);
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            waitUntil([&] { return seen(grenade) && speed(grenade).length() < 1; }, 200);
            if (seen(grenade) && stepUpTo(seen(grenade)->x() - 23) && grab(grenade))
                return true;
            drop();
            walkTo(playerAt().x() - 30, 200, 3);
        }
        return false;
    }

    // Until the player is seen standing still on the ground (a moment at most).
    void standStill()
    {
        waitUntil([&] { return onGround() && std::fabs(speed(player()).x()) < 2; }, 120);
    }

    // Onto x, from the side the player stands on, without running past it into what lies beyond
    // (the grenade, set off by a knock): a walk that stops short, then short taps, each judged once
    // the player is seen standing. A tap carries the player some 15, more than the mark's width:
    // once one has carried it past x, a hand that stands short of x again by less than a tap
    // settles there, as turning back over the mark would only cross it again. Whether the player
    // stands within reach of x.
    bool stepUpTo(float x)
    {
        constexpr float kNear = 6;
        // A walk's key reaches the game late and the player runs on some 50 after it: a shorter
        // walk turns back and forth over its mark, so the last stretch goes in taps.
        constexpr float kWalkedAtLeast = 8 * kNear;
        const float from = std::copysign(1.0f, x - playerAt().x());
        bool passed = false;
        for (int step = 0; step < 12 && player(); ++step)
        {
            standStill();
            const float off = x - playerAt().x();
            passed = passed || off * from < 0;
            if (passed && off * from > 0 && off * from <= 2 * kNear)
                return true;
            if (std::fabs(off) <= kNear)
                return true;
            if (std::fabs(off) > kWalkedAtLeast)
                walkTo(x - std::copysign(2 * kNear, off), 300, kNear);
            else
                tap(off > 0 ? kKeyRight : kKeyLeft, PlayWindow::PersonsPace::kShortestHold);
        }
        return false;
    }

    // From the rhythm lock to the end. The player stands on the lock room's floor west of the
    // blocks (x 2810 to 2860), hands empty. Both blocks pushed into their pits open the lock on the
    // beat; the lamp carried under the door, down the shaft, along the corridor and down into the
    // enemies' hall, where they die in its light, is set in its socket; the gate opens and the way
    // out ends the chapter. Whether chapter 5's intro came.
    bool fromTheRhythmLockToTheEnd()
    {
        SceneObject* door = find("MOVE1");
        SceneObject* lamp = find("LIGHTB");
        SceneObject* gate = find("GATEND");
        if (!door || !lamp || !gate)
            return false;
        const int saves = timesFired("SAVEGAME");
        // Walked into, each block slides along the floor and drops into its pit; the player walks
        // on over the filled pit to the next.
        const std::pair<const char*, const char*> blocks[] = {{"BLUEC", "BLUEB"}, {"GREENC", "GREENB"}};
        for (const auto& [name, padName] : blocks)
        {
            SceneObject* block = find(name);
            SceneObject* pad = find(padName);
            // Seen lying still on the plate of its colour at the pit's bottom.
            const auto seated = [&] {
                const std::optional<btVector3> b = seen(block);
                const std::optional<btVector3> p = seen(pad);
                return b && p && std::fabs(b->x() - p->x()) < 8 && b->y() < p->y() + 20 && speed(block).length() < 1;
            };
            // A block that stopped short (or came into the hands) is let go and walked into again.
            for (int attempt = 0; attempt < 3 && !waitUntil(seated, 0); ++attempt)
            {
                if (held())
                    drop();
                if (!seen(block))
                    break;
                walkTo(seen(block)->x() + 45, 600, 3);
                waitUntil(seated, 30);
            }
            if (!waitUntil(seated, 60))
            {
                ADD_FAILURE() << name << " at " << at(block) << "; " << state();
                return false;
            }
            EXPECT_TRUE(block->isTouching(padName)) << name;
        }
        screenshot("play4_lock");
        // On the beat the door is seen to move out of the way.
        const btVector3 shut = where(door);
        if (!waitUntil(
                [&] {
                    const std::optional<btVector3> now = seen(door);
                    return !now || now->distance(shut) > 40;
                },
                900 + paced() * PlayWindow::PersonsPace::kReaction))
        {
            ADD_FAILURE() << "the lock stays shut: door at " << at(door) << "; " << state();
            return false;
        }
        frames(120);
        EXPECT_GT(timesFired("SAVEGAME"), saves) << "saved as the lock opens";

        // The lamp, carried low and ahead under the door to the shaft's edge, then overhead off it
        // onto the first ledge and into the shaft's clear middle, down to the corridor.
        const int nookEnemies = enemies();
        // The player comes from the blocks at a run: stopped short of the lamp, it steps up to it, as
        // a walk into it pushes it away east under the door.
        if (!seen(lamp) || !stepUpTo(seen(lamp)->x() - 24) || !grab(lamp) || !carryBodyTo(3205, 0))
        {
            ADD_FAILURE() << "the lamp at " << at(lamp) << "; " << state();
            return false;
        }
        if (!carryTo(3300, 600, 0) || !waitUntil([&] { return onGround() && playerAt().y() < -680; }, 300) ||
            held() != lamp)
        {
            ADD_FAILURE() << "down the shaft: " << state() << " lamp " << at(lamp);
            return false;
        }
        screenshot("play4_corridor");
        // West along the corridor, and down the ledges at its end into the hall.
        if (!carryTo(-590, 4000) || !carryTo(-670, 600, 0) || !carryTo(-530, 600, 0))
        {
            ADD_FAILURE() << "along the corridor: " << state() << " lamp " << at(lamp);
            return false;
        }
        if (!waitUntil([&] { return onGround() && playerAt().y() < -930; }, 200))
        {
            ADD_FAILURE() << "into the hall: " << state() << " lamp " << at(lamp);
            return false;
        }
        EXPECT_EQ(timesFired("CH4SPAWN"), 1);
        screenshot("play4_hall_enemies");
        // East through the hall in the lamp's light, to its socket.
        if (!carryTo(1000, 4000) || !setInTheSocket(lamp, find("GATES")))
        {
            ADD_FAILURE() << "through the hall: " << state() << " lamp " << at(lamp);
            return false;
        }
        frames(30);
        screenshot("play4_socket");
        if (!waitUntil([&] { return seen(gate) && seen(gate)->y() > -851; }, 1500))
        {
            ADD_FAILURE() << "the gate stays shut: lamp " << at(lamp) << " gate " << at(gate) << "; " << state();
            return false;
        }
        // The second wave dies coming on into the lamp's light, where the player waits until the dark
        // around has been quiet a while: no eyes, no enemy in the light, no cry.
        constexpr int kQuiet = 300;
        int lastSign = frameCount();
        int lastCries = cries();
        waitUntil(
            [&] {
                if (nearestSeenEnemy() < 1e8f || cries() != lastCries)
                {
                    lastSign = frameCount();
                    lastCries = cries();
                }
                return frameCount() - lastSign > kQuiet;
            },
            2400);
        if (enemies() > nookEnemies)
        {
            ADD_FAILURE() << enemies() - nookEnemies << " enemies left; " << state();
            return false;
        }
        screenshot("play4_gate");
        walkTo(1350, 900, 3);
        if (!nextIntroShows(900))
        {
            ADD_FAILURE() << "no end: " << state();
            return false;
        }
        EXPECT_EQ(timesFired("CH4END"), 1);
        EXPECT_EQ(timesFired("CHAPTER5INTRO"), 1);
        return true;
    }

    // Sets the lamp in hand in its socket as a person does: carried over it and let go once it is
    // seen there, the player standing (a few short taps bring it there when the walk stops a little
    // off), and heard taken: the hall's dread plays at once. One that comes to lie beside the socket
    // is picked up and set again. Whether it was heard taken.
    bool setInTheSocket(SceneObject* lamp, SceneObject* socket)
    {
        // Let go further off, it slides off the plate.
        constexpr float kOver = 6;
        const std::optional<btVector3> plate = seen(socket);
        if (!lamp || !plate)
            return false;
        const auto over = [&] {
            const std::optional<btVector3> now = seen(lamp);
            return now && std::fabs(now->x() - plate->x()) < kOver;
        };
        const int dread = timesPlayed("anxiety6.wav");
        for (int attempt = 0; attempt < 4 && player(); ++attempt)
        {
            if (held() != lamp)
            {
                const std::optional<btVector3> lying = seen(lamp);
                if (!lying || !stepUpTo(lying->x() - 24) || !grab(lamp))
                    return false;
            }
            // The walk lets go of its key once the lamp is seen close to the socket, and short taps
            // bring it over: a walk held on to the socket itself hunts to and fro about it under the
            // hand's lag (some 40 s), and held low against it the lamp jiggles in the hands and would
            // never be seen to settle.
            const auto close = [&] {
                const std::optional<btVector3> now = seen(lamp);
                return now && std::fabs(now->x() - plate->x()) < 4 * kOver;
            };
            carryBodyTo(plate->x(), 0, 900, close);
            for (int step = 0; step < 20 && held() == lamp; ++step)
            {
                standStill();
                const std::optional<btVector3> now = seen(lamp);
                if (!now || over())
                    break;
                tap(now->x() < plate->x() ? kKeyRight : kKeyLeft, PlayWindow::PersonsPace::kShortestHold);
            }
            drop();
            if (waitUntil([&] { return timesPlayed("anxiety6.wav") > dread; }, 60 + PlayWindow::PersonsPace::kReaction))
                return true;
        }
        return false;
    }

    std::string at(const SceneObject* object) const
    {
        return std::to_string(where(object).x()) + ", " + std::to_string(where(object).y());
    }
};

void ChapterFourPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(4));
    EXPECT_EQ(armour(), 0);
    const int fullHealth = health();
    EXPECT_EQ(fullHealth, 100);
    screenshot("play4_start");

    // Over the crate to the foot of the step, where the first tip is carved beside the plank.
    EXPECT_EQ(timesFired("CH4TH1"), 0) << "nothing to push off at the start";
    ASSERT_TRUE(walkTo(330)) << state();
    ASSERT_TRUE(jumpAtEdge(385, 560)) << state();
    walkTo(640, 150);
    // The page says how to go on.
    ASSERT_TRUE(waitUntil([this] { return !tipShown().empty(); }, 200)) << state();
    EXPECT_NE(tipShown().find(getText(kTipGoOnText)), std::string::npos) << tipShown();
    frames(60);
    screenshot("play4_tip_page");
    ASSERT_NO_FATAL_FAILURE(readTip());
    EXPECT_EQ(timesFired("CH4TH1"), 1);

    // The plank in hand, a jump and, in mid-air, a second one off it: up the step.
    SceneObject* plank = bodyNear(694, 540);
    ASSERT_NE(plank, nullptr);
    ASSERT_TRUE(seen(plank)) << state();
    ASSERT_TRUE(walkTo(672, 300, 3)) << state();
    ASSERT_TRUE(grab(plank)) << state();
    press(kKeyUp);
    frames(12);
    release(kKeyUp);
    frames(10);
    press(kKeyUp);
    press(kKeyRight);
    frames(12);
    release(kKeyUp);
    drop();
    frames(30);
    release(kKeyRight);
    screenshot("play4_plank");
    ASSERT_TRUE(walkTo(760, 300)) << state();
    EXPECT_GT(playerAt().y(), 640) << "on the upper ledge: " << state();

    // Over the three weights; the last one dragged onto the lift, which sinks under it.
    SceneObject* lift = find("PLAT");
    SceneObject* weight = find("H3");
    ASSERT_TRUE(jumpAtEdge(770, 930)) << state();
    ASSERT_TRUE(walkTo(seenX(weight) + 27, 300, 2)) << state();
    ASSERT_TRUE(grab(weight)) << state();
    ASSERT_TRUE(carryBodyTo(1090, 10)) << state() << " weight " << at(weight);
    drop();
    screenshot("play4_lift");
    ASSERT_TRUE(waitUntil([&] { return seen(lift) && seen(lift)->y() < -470; }, 900)) << "the lift sinks: " << at(lift);
    // It bounces once at the bottom; the player waits for it to rest, then jumps over the weight.
    ASSERT_TRUE(waitUntil([&] { return seen(lift) && seen(lift)->y() < -477 && std::fabs(speed(lift).y()) < 1; }, 600))
        << at(lift);
    frames(20);
    EXPECT_LT(playerAt().y(), -440) << "rode down: " << state();
    ASSERT_TRUE(jumpAtEdge(seenX(weight) + 40, seenX(weight) - 70)) << state();

    screenshot("play4_down");
    // The second tip, in the lower hall.
    walkTo(640);
    ASSERT_NO_FATAL_FAILURE(readTip());
    EXPECT_EQ(timesFired("CH4TH2"), 1);
    screenshot("play4_hall");

    // The green ingredient carried west to the cauldron and in; the walk pushes the other two along
    // the floor to the cauldron's wall, where they are picked up in turn.
    SceneObject* green = find("GRI");
    ASSERT_TRUE(walkTo(seenX(green) + 27, 600, 2)) << state();
    ASSERT_TRUE(grab(green)) << state();
    ASSERT_TRUE(intoCauldron(green)) << state() << " GRI " << at(green);
    screenshot("play4_cauldron");
    ASSERT_TRUE(outOfCauldronEast()) << state();
    // The nearer of the two first.
    SceneObject* purple = find("PUI");
    SceneObject* yellow = find("YEI");
    const std::optional<btVector3> purpleAt = seen(purple);
    const std::optional<btVector3> yellowAt = seen(yellow);
    SceneObject* second = purpleAt && (!yellowAt || purpleAt->x() > yellowAt->x()) ? purple : yellow;
    SceneObject* third = second == purple ? yellow : purple;
    for (SceneObject* ingredient : {second, third})
    {
        ASSERT_TRUE(walkTo(seenX(ingredient) + 27, 900, 2)) << state();
        ASSERT_TRUE(grab(ingredient)) << state();
        ASSERT_TRUE(intoCauldron(ingredient)) << state() << " at " << at(ingredient);
        if (ingredient == second)
        {
            ASSERT_TRUE(outOfCauldronEast()) << state();
        }
    }
    ASSERT_TRUE(waitUntil([this] { return find("GRANADE") && seen(find("GRANADE")); }, 30))
        << "GRI " << at(green) << " PUI " << at(purple) << " YEI " << at(yellow);
    screenshot("play4_brewed");

    // The secret: west over the cauldron's wall and the cradle, and a crawl in under the west wall.
    ASSERT_TRUE(jumpAtEdge(playerAt().x() - 1, -2330)) << state();
    ASSERT_TRUE(walkTo(-2540, 600, 3)) << state();
    // On the floor short of the wall the game saves; the crawl waits until the flashes are over,
    // as a crawl frozen by them would be taken for one stopped at the nook's end.
    const int whispers = timesPlayed("whisp.wav");
    ASSERT_TRUE(jumpAtEdge(-2545, -2700)) << state();
    ASSERT_TRUE(walkTo(-2730, 600, 3)) << state();
    ASSERT_TRUE(waitOutTheSave(whispers, 120)) << state() << "; saves heard " << timesPlayed("whisp.wav");
    // In as far as the nook goes: the crawl stops at its end.
    pressWhenAble(kKeyLeft);
    int still = 0;
    waitUntil(
        [&] {
            still = std::fabs(speed(player()).x()) < 2 ? still + 1 : 0;
            return still > PlayWindow::PersonsPace::kReaction + 10;
        },
        400);
    releaseWhenAble(kKeyLeft);
    EXPECT_EQ(timesFired("SECRET4"), 1) << state();
    frames(30);
    screenshot("play4_nook");
    EXPECT_EQ(health(), fullHealth);
    EXPECT_EQ(deaths(), 0);

    // Back out, into the cradle beside the grenade, which the hands take.
    SceneObject* grenade = find("GRANADE");
    ASSERT_NE(grenade, nullptr);
    ASSERT_TRUE(takeFromCradle(grenade)) << state() << " grenade " << at(grenade);
    screenshot("play4_cradle");

    // Carried east over the cauldron, with the load's short jumps, and on to the stones.
    ASSERT_TRUE(carryTo(-2305)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryJumpTo(-2100)) << state() << " grenade " << at(grenade);
    frames(20);
    // Up onto the sunk lift and over the weight on it.
    ASSERT_TRUE(carryTo(960, 6000)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryJumpTo(1040)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryJumpTo(1150)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryTo(1360)) << state() << " grenade " << at(grenade);
    EXPECT_EQ(health(), fullHealth);
    screenshot("play4_stones");
    // Thrown from a step back, it bursts on the stones, which fly out of their joints; the teller
    // falls silent and the grenade is back in its cradle.
    SceneObject* stone = find("G1");
    throwAt(1500, -455);
    ASSERT_TRUE(
        waitUntil([&] { return seen(stone) && speed(stone).length() > 30; }, 60 + PlayWindow::PersonsPace::kReaction))
        << state() << " grenade " << at(grenade);
    frames(60);
    EXPECT_EQ(stone->physics->body->getNumConstraintRefs(), 0);
    EXPECT_EQ(find("G6")->physics->body->getNumConstraintRefs(), 0);
    EXPECT_LT(where(grenade).x(), -2600) << at(grenade);
    // The stones roll west along the floor and push the player back onto the lift; they rest.
    SceneObject* last = find("G11");
    ASSERT_TRUE(waitUntil(
        [&] { return (!seen(stone) || speed(stone).length() < 1) && (!seen(last) || speed(last).length() < 1); }, 600))
        << at(stone);
    frames(30);
    screenshot("play4_thrown");
    EXPECT_EQ(health(), fullHealth) << "the burst is out of the player's reach";

    // Over the thrown stones and on along the hall to the foot of the climb.
    const bool over = walkOverTo(2370);
    screenshot("play4_foot");
    ASSERT_TRUE(over) << state();
    // Up the five ledges to the lock room, each jumped straight up from right before its edge.
    const float edges[] = {2400, 2500, 2600, 2700, 2800};
    const float tops[] = {-408, -328, -248, -168, -100};
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(walkTo(edges[i] - 20, 300, 3)) << state();
        jumpUpThenAcross(edges[i] + 35);
        frames(10);
        ASSERT_GT(playerAt().y(), tops[i]) << "ledge " << i << ": " << state();
    }
    screenshot("play4_lockroom");
    EXPECT_EQ(health(), fullHealth);

    ASSERT_TRUE(fromTheRhythmLockToTheEnd());
    // The intro has taken the player away, so the lowest health of the chapter is what counts.
    EXPECT_EQ(lowestHealth(), fullHealth);
    EXPECT_EQ(deaths(), 0);
    EXPECT_EQ(armour(), 0);
    expectJoinsTheNext(4);
}

TEST_F(ChapterFourPlay, ChapterFourByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(4, playInTheRow<ChapterFourPlay>);
} // namespace
