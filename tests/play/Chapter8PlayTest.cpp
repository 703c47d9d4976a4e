// Chapter 8 played with the controls alone, from the chapter list to chapter 9's intro: up the two
// lifts out of the pit, the shelf's switch that drops its box onto the teleporter and so onto the
// heavy pad, the heavy box carried under the seesaw and thrown onto its low end so that the high end
// holds the player up to the hidden nook (the secret), the third lift to the shield's switch, the
// saves, the wave trailing the player west, the ghost's walk, the long rest, and THING steered by
// the pointer up the crack, along the tunnel and down to ENEMY, as the tip that shows then says.
#include "PlayTest.h"

#include "core/Language.h"
#include "flow/GameFlags.h"
#include "levels/LevelActions.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>
#include <optional>

namespace {
class ChapterEightPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls() { playThrough(true); }
    // The whole chapter, the seesaw's nook taken on the way or left out.
    void playThrough(bool withTheSecret);

    ChapterEightPlay()
    {
        for (const char* word :
             {"SECRET8", "CH8WON", "CH8STARTMED", "CH8END", "CHAPTER9INTRO", "CH8BUREL", "CH8UNSHIELD", "CH8SETSHIELD"})
            watchedWords.push_back(word);
    }

    static float topOf(const SceneObject* lift) { return where(lift).y() + 6; }
    // The plate's tip, shown from the save at the top of the lifts on.
    static constexpr unsigned kThePlateKills = 491;
    // The wave's rule, told before the wave wakes; and in the quiet room, that the pointer looks around.
    static constexpr unsigned kKeepWalking = 525;
    static constexpr unsigned kThePointerLooks = 526;
    // A save's white flashes, which a person waits out.
    static constexpr int kSaveFlashes = 150;

    // The lifts never stop, but each dips under the floor it is boarded from: the player stands at
    // the edge, sees it come down past that floor, and a moment later walks on. One who already
    // stands near the edge stays put: on a narrow step a walk to the mark could slip off it.
    bool board(SceneObject* lift, float standX, float floor)
    {
        if (std::fabs(playerAt().x() - standX) > 12 && !walkTo(standX, 600, 3))
            return false;
        float last = topOf(lift);
        const bool seen = waitUntil(
            [&] {
                const float top = topOf(lift);
                const bool coming = top < last && top < floor + 4;
                last = top;
                return coming;
            },
            900);
        if (!seen)
            return false;
        frames(12);
        return walkTo(where(lift).x(), 120, 6);
    }

    // Rides the lift until it has risen past the floor the player leaves it for, and a moment later
    // walks off it to x.
    bool rideOff(SceneObject* lift, float floor, float x)
    {
        if (!waitUntil([&] { return topOf(lift) > floor + 4; }, 600))
            return false;
        frames(12);
        return walkTo(x, 200, 6);
    }

    static float massOf(const SceneObject* object) { return 1.0f / object->physics->body->getInvMass(); }

    // THING follows the pointer; kept on the point until it is there, or until it stops short of it
    // (on ENEMY, which it touches before it reaches its middle).
    bool steerTo(SceneObject* thing, const btVector3& to, int most)
    {
        btVector3 last = where(thing);
        for (int i = 0, still = 0; i < most; ++i)
        {
            pointAtWorld(to.x(), to.y());
            frame();
            still = where(thing).distance(last) < 0.01f ? still + 1 : 0;
            last = where(thing);
            if (where(thing).distance(to) < 3 || still >= 20)
                return true;
        }
        return false;
    }
};

void ChapterEightPlay::playThrough(bool withTheSecret)
{
    ASSERT_TRUE(chapterFromList(8));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play8_start");

    // Out of the pit: the first lift to the ledge, the second to the main floor.
    SceneObject* firstLift = holding("CH8S2");
    SceneObject* secondLift = holding("CH8S3");
    ASSERT_TRUE(firstLift && secondLift);
    // Each is boarded from the step or the ledge it dips under, and left where it rises past.
    ASSERT_TRUE(jumpUpThenAcross(4400)) << "onto the step by the first lift: " << state();
    ASSERT_TRUE(board(firstLift, 4393, -270)) << state();
    screenshot("play8_first_lift");
    ASSERT_TRUE(rideOff(firstLift, -150, 4150)) << state();
    EXPECT_GT(playerAt().y(), -150) << "on the ledge: " << state();
    ASSERT_TRUE(board(secondLift, 4080, -150)) << state();
    ASSERT_TRUE(rideOff(secondLift, 0, 3900)) << state();
    EXPECT_GT(playerAt().y(), 0) << "on the main floor: " << state();
    // The save under the lamp there, heard, and its flashes over.
    const int whisps = timesPlayed("whisp.wav");
    ASSERT_TRUE(walkTo(3780)) << state();
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("whisp.wav") == whisps + 1; }, 100)) << state();
    frames(kSaveFlashes);
    EXPECT_EQ(tipShown(), getText(kThePlateKills)) << "told before the switch: " << state();

    // The shelf's switch lets its box fall onto the teleporter, which sends it onto the heavy pad.
    SceneObject* box = find("LIGHTBOX");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(walkTo(3558)) << state();
    // A walk that stops on the switch may leave it and touch it again; the shelf lets go each time
    // for a moment only.
    EXPECT_GE(timesFired("CH8BUREL"), 1);
    ASSERT_TRUE(waitUntil([&] { return std::fabs(where(box).x() - 3160) < 70 && where(box).y() < 20; }, 400))
        << "the box on the heavy pad";
    frames(12);
    EXPECT_GT(massOf(box), 1.0f);
    // Over the teleporter's pad, which would send the player itself away in pieces, as the tip since
    // the save says.
    ASSERT_TRUE(jumpAtEdge(3490, 3340)) << state();
    EXPECT_EQ(tipShown(), getText(kThePlateKills)) << state();

    if (withTheSecret)
    {
        // The heavy box, carried west under the seesaw and thrown onto its low end, holds it down while
        // the player walks up to the nook over its high end.
        ASSERT_TRUE(walkTo(where(box).x() + 24, 300, 2)) << state();
        ASSERT_TRUE(grab(box)) << state();
        ASSERT_TRUE(carryTo(2572)) << state() << " box " << where(box).x() << "," << where(box).y();
        throwAt(2650, 80);
        frames(90);
        EXPECT_GT(where(box).y(), 40) << "on the plank: " << where(box).x() << "," << where(box).y();
        screenshot("play8_seesaw");
        // Between the lift's step and the plank's low end.
        ASSERT_TRUE(walkTo(2585, 200, 3)) << state();
        ASSERT_TRUE(jumpAtEdge(2588, 2730)) << "onto the plank, over the box: " << state();
        ASSERT_TRUE(walkTo(2995, 600)) << state();
        EXPECT_EQ(timesFired("SECRET8"), 1) << state();
        screenshot("play8_nook");
        // Back down the plank, over the box, and off its low end.
        ASSERT_TRUE(walkTo(2740, 600)) << state();
        ASSERT_TRUE(jumpAtEdge(2730, 2580)) << state();
        ASSERT_TRUE(walkTo(2580, 300, 3)) << state();
    }
    else
    {
        // West under the seesaw, its low end lifted with a jump on the way out.
        ASSERT_TRUE(walkTo(2700, 600)) << state();
        ASSERT_TRUE(jumpAtEdge(2690, 2580)) << state();
        ASSERT_TRUE(walkTo(2580, 300, 3)) << state();
    }

    // The third lift to the ledge where the shield is switched off; through the shield, which comes
    // back on behind the player, to the save.
    SceneObject* thirdLift = holding("CH8S1");
    ASSERT_NE(thirdLift, nullptr);
    frames(20);
    ASSERT_TRUE(jumpUpThenAcross(2548)) << "onto the step by the third lift: " << state();
    ASSERT_GT(playerAt().y(), 60) << "on the step: " << state();
    // The save on the step, heard, and its flashes over.
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("whisp.wav") == whisps + 2; }, 100)) << state();
    frames(kSaveFlashes);
    ASSERT_TRUE(board(thirdLift, 2540, 60)) << state();
    ASSERT_TRUE(rideOff(thirdLift, 190, 2600)) << state();
    EXPECT_EQ(timesFired("CH8UNSHIELD"), 1) << state();
    frames(60);
    screenshot("play8_shield_off");
    ASSERT_TRUE(walkTo(2560, 100, 4)) << state();
    ASSERT_TRUE(walkTo(2080)) << state();
    EXPECT_EQ(timesFired("CH8SETSHIELD"), 1);
    // The last save, just before the wave.
    ASSERT_TRUE(walkTo(1250)) << state();
    ASSERT_TRUE(waitUntil([&] { return timesPlayed("whisp.wav") == whisps + 3; }, 100)) << state();
    frames(kSaveFlashes);
    EXPECT_EQ(timesFired("SAVEGAME"), 3);
    EXPECT_EQ(tipShown(), getText(kKeepWalking)) << state();

    // The wave: a walk west stays ahead of it.
    ASSERT_TRUE(walkTo(560, 1800)) << state();
    EXPECT_EQ(timesFired("CH8WON"), 1);
    EXPECT_EQ(lowestHealth(), 100) << "no follower bit";

    // The ghost comes, talks, and walks to the quiet room, where the player rests until it changes.
    // The player waits for it, hears it out as it turns back west, and goes ahead of it; then keeps
    // still until the player is something else.
    ASSERT_TRUE(waitUntil([&] { return find("GHOST2") && seen(find("GHOST2")); }, 900)) << state();
    SceneObject* ghost = find("GHOST2");
    ASSERT_TRUE(waitUntil([&] { return seen(ghost) && seen(ghost)->x() > 480; }, 900))
        << "the ghost comes up to the player";
    ASSERT_TRUE(waitUntil([&] { return seen(ghost) && seen(ghost)->x() < 470; }, 900))
        << "the ghost turns back west";
    frames(12);
    ASSERT_TRUE(walkTo(-840, 1500)) << state();
    EXPECT_EQ(tipShown(), getText(kThePointerLooks)) << state();
    // The light rises out of the player, the picture goes black and comes back on it.
    ASSERT_TRUE(waitUntil([&] { return find("THING") && seen(find("THING")); }, 6000)) << state();
    EXPECT_EQ(*ghost->name(), "GHOST8") << "the ghost rests at W7";
    EXPECT_EQ(timesFired("CH8STARTMED"), 1);
    SceneObject* thing = find("THING");
    ASSERT_TRUE(waitUntil([&] { return !fadeClear(); }, 600)) << state();
    ASSERT_TRUE(waitUntil([&] { return fadeClear(); }, 900)) << state();
    // Once the picture is back, a tip says that the pointer steers the light.
    ASSERT_TRUE(waitUntil([&] { return tipShown() == getText(457); }, 300)) << state();
    frames(60);
    EXPECT_EQ(player(), thing) << "the pointer steers THING";
    screenshot("play8_thing");

    // THING up the crack, along the tunnel and down to ENEMY.
    // Each leg ends on the pale ring the map shows there.
    ASSERT_TRUE(steerTo(thing, btVector3(-900, 385, 0), 900)) << where(thing).x() << "," << where(thing).y();
    EXPECT_LT(where(thing).distance(where(find("THINGPOS1"))), 5) << "the ring marks the checkpoint";
    EXPECT_TRUE(waitUntil([&] { return tipShown().empty(); }, 600)) << "the tip goes again: " << state();
    screenshot("play8_thing_crack");
    ASSERT_TRUE(steerTo(thing, btVector3(-1580, 385, 0), 900)) << where(thing).x() << "," << where(thing).y();
    EXPECT_LT(where(thing).distance(where(find("THINGPOS2"))), 5) << "the ring marks the checkpoint";
    ASSERT_TRUE(steerTo(thing, where(find("ENEMY")), 900)) << where(thing).x() << "," << where(thing).y();
    EXPECT_TRUE(nextIntroShows(1200)) << state();
    EXPECT_EQ(timesFired("CH8END"), 1);
    EXPECT_EQ(timesFired("CHAPTER9INTRO"), 1);
    EXPECT_EQ(deaths(), 0);
    EXPECT_EQ(timesFired("SAVEGAME"), 3) << "no save once the wave is won";
    EXPECT_EQ(timesFired("SECRET8"), withTheSecret ? 1 : 0);
    if (withTheSecret)
        expectJoinsTheNext(8);
}

TEST_F(ChapterEightPlay, ChapterEightByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

// The way on never needs the secret: the shield's switch, the wave and THING as before.
TEST_F(ChapterEightPlay, ChapterEightWithoutTheSecret)
{
    playThrough(false);
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(8, playInTheRow<ChapterEightPlay>);
} // namespace
