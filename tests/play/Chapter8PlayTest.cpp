// Chapter 8 played with the controls alone, from the chapter list to chapter 9's intro: up the two
// lifts out of the pit, the shelf's switch that drops its box onto the teleporter and so onto the
// heavy pad, the heavy box carried under the seesaw and thrown onto its low end so that the high end
// holds the player up to the hidden nook (the secret), the third lift to the shield's switch, the
// save, the wave trailing the player west, the ghost's walk, the long rest, and THING steered by
// the pointer up the crack, along the tunnel and down to ENEMY.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "levels/LevelActions.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

namespace {
class ChapterEightPlay : public PlayTest
{
protected:
    // The chapter's main route, also played in the whole game's row.
    void playByTheControls();

    ChapterEightPlay()
    {
        for (const char* word :
             {"SECRET8", "CH8WON", "CH8STARTMED", "CH8END", "CHAPTER9INTRO", "CH8BUREL", "CH8UNSHIELD", "CH8SETSHIELD"})
            watchedWords.push_back(word);
    }

    // The lifts never stop: the player waits by one until it is at the floor the player stands on
    // (or coming down to it), then jumps on, landing as it rises.
    bool board(SceneObject* platform, float standX, float floor)
    {
        if (!walkTo(standX, 600, 3))
            return false;
        if (!waitUntil([&] { return where(platform).y() + 6 < floor + 8; }, 900))
            return false;
        return jumpAtEdge(standX + (where(platform).x() < standX ? -2 : 2), where(platform).x()) &&
               walkTo(where(platform).x(), 60, 4);
    }

    static float massOf(const SceneObject* object) { return 1.0f / object->physics->body->getInvMass(); }

    // THING follows the pointer; kept on the point until it is there (or the chapter ends).
    bool steerTo(SceneObject* thing, const btVector3& to, int most)
    {
        for (int i = 0; i < most; ++i)
        {
            pointAtWorld(to.x(), to.y());
            frame();
            if (timesFired("CH8END") || where(thing).distance(to) < 3)
                return true;
        }
        return false;
    }
};

void ChapterEightPlay::playByTheControls()
{
    ASSERT_TRUE(chapterFromList(8));
    EXPECT_EQ(armour(), 0);
    EXPECT_EQ(health(), 100);
    screenshot("play8_start");

    // Out of the pit: the first lift to the ledge, the second to the main floor.
    SceneObject* firstLift = holding("CH8S2");
    SceneObject* secondLift = holding("CH8S3");
    ASSERT_TRUE(firstLift && secondLift);
    ASSERT_TRUE(board(firstLift, 4395, -300)) << state();
    ASSERT_TRUE(waitUntil([&] { return where(firstLift).y() > -157; }, 400)) << state();
    ASSERT_TRUE(jumpAtEdge(4325, 4150)) << state();
    ASSERT_TRUE(board(secondLift, 4055, -150)) << state();
    ASSERT_TRUE(waitUntil([&] { return where(secondLift).y() > -7; }, 400)) << state();
    ASSERT_TRUE(jumpAtEdge(3990, 3900)) << state();
    EXPECT_GT(playerAt().y(), 0) << "on the main floor: " << state();

    // The shelf's switch lets its box fall onto the teleporter, which sends it onto the heavy pad.
    SceneObject* box = find("LIGHTBOX");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(walkTo(3558)) << state();
    EXPECT_EQ(timesFired("CH8BUREL"), 1);
    ASSERT_TRUE(waitUntil([&] { return massOf(box) > 1.0f; }, 400)) << "the box on the heavy pad";
    // Over the teleporter's pad, which would send the player itself away in pieces.
    ASSERT_TRUE(jumpAtEdge(3490, 3340)) << state();

    // The heavy box, carried west under the seesaw and thrown onto its low end, holds it down while
    // the player walks up to the nook over its high end.
    ASSERT_TRUE(walkTo(where(box).x() + 24, 300, 2)) << state();
    ASSERT_TRUE(grab(box)) << state();
    ASSERT_TRUE(carryTo(2557)) << state() << " box " << where(box).x() << "," << where(box).y();
    throwAt(2650, 80);
    frames(90);
    EXPECT_GT(where(box).y(), 40) << "on the plank: " << where(box).x() << "," << where(box).y();
    screenshot("play8_seesaw");
    ASSERT_TRUE(walkTo(2560, 200, 3)) << state();
    ASSERT_TRUE(jumpAtEdge(2570, 2730)) << "onto the plank, over the box: " << state();
    ASSERT_TRUE(walkTo(2995, 600)) << state();
    EXPECT_EQ(timesFired("SECRET8"), 1) << state();
    screenshot("play8_nook");
    // Back down the plank, over the box, and off its low end.
    ASSERT_TRUE(walkTo(2740, 600)) << state();
    ASSERT_TRUE(jumpAtEdge(2730, 2580)) << state();
    ASSERT_TRUE(walkTo(2580, 300, 3)) << state();

    // The third lift to the ledge where the shield is switched off; through the shield, which comes
    // back on behind the player, to the save.
    SceneObject* thirdLift = holding("CH8S1");
    ASSERT_NE(thirdLift, nullptr);
    ASSERT_TRUE(board(thirdLift, 2580, 0)) << state();
    walkTo(2505, 60, 3);
    ASSERT_TRUE(waitUntil([&] { return where(thirdLift).y() > 183; }, 400)) << state();
    walkTo(2600, 100, 4);
    EXPECT_EQ(timesFired("CH8UNSHIELD"), 1) << state();
    ASSERT_TRUE(walkTo(2560, 100, 4)) << state();
    ASSERT_TRUE(walkTo(2080)) << state();
    EXPECT_EQ(timesFired("CH8SETSHIELD"), 1);
    EXPECT_EQ(timesFired("SAVEGAME"), 1);
    ASSERT_TRUE(waitUntil([] { return simulationEnabled; }, 400));

    // The wave: a walk west stays ahead of it.
    ASSERT_TRUE(walkTo(560, 1500)) << state();
    EXPECT_EQ(timesFired("CH8WON"), 1);
    EXPECT_EQ(lowestHealth(), 100) << "no follower bit";

    // The ghost comes, talks, and walks to the quiet room, where the player rests until it changes.
    ASSERT_TRUE(waitUntil([] { return SceneManager::getInstance()->getObject("GHOST2") != nullptr; }, 600));
    SceneObject* ghost = SceneManager::getInstance()->getObject("GHOST2");
    ASSERT_TRUE(waitUntil([&] { return *ghost->name() == "GHOST3"; }, 900)) << "the ghost reaches W2";
    ASSERT_TRUE(walkTo(-840, 1500)) << state();
    ASSERT_TRUE(waitUntil([&] { return *ghost->name() == "GHOST8"; }, 4000)) << "the ghost rests at W7";
    ASSERT_TRUE(waitUntil([&] { return timesFired("CH8STARTMED") == 1; }, 900));
    ASSERT_TRUE(waitUntil([] { return SceneManager::getInstance()->getObject("THING") != nullptr; }, 600));
    SceneObject* thing = SceneManager::getInstance()->getObject("THING");
    ASSERT_TRUE(waitUntil([&] { return player() == thing; }, 600));
    screenshot("play8_thing");

    // THING up the crack, along the tunnel and down to ENEMY.
    ASSERT_TRUE(steerTo(thing, where(find("THINGPOS1")), 900)) << where(thing).x() << "," << where(thing).y();
    ASSERT_TRUE(steerTo(thing, where(find("THINGPOS2")), 900)) << where(thing).x() << "," << where(thing).y();
    ASSERT_TRUE(steerTo(thing, where(find("ENEMY")), 900)) << where(thing).x() << "," << where(thing).y();
    EXPECT_EQ(timesFired("CH8END"), 1);
    EXPECT_TRUE(waitUntil([this] { return timesFired("CHAPTER9INTRO") == 1; }, 600));
    EXPECT_EQ(deaths(), 0);
    EXPECT_EQ(timesFired("SAVEGAME"), 1) << "no save once the wave is won";
    expectJoinsTheNext(8);
}

TEST_F(ChapterEightPlay, ChapterEightByTheControls)
{
    playByTheControls();
    expectEverySaveHoldsStill();
}

[[maybe_unused]] const bool kInTheWholeGame = addToTheWholeGame(8, playInTheRow<ChapterEightPlay>);
} // namespace
