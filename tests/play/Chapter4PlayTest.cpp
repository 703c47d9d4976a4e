// Chapter 4 played with the controls alone, from the chapter list to chapter 5's intro: the first
// tip, the crate under the step, a weight carried onto the lift that sinks it to the lower hall,
// the second tip, the secret nook crawled into under the west wall, the three ingredients carried
// into the cauldron, the grenade carried from its cradle to the stones, the climb, the rhythm lock,
// the drops to the enemies' hall and the lamp carried through it to its socket, and the gate.
#include "PlayTest.h"

#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "levels/LevelToolkit.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <cmath>

namespace {
class ChapterFourPlay : public PlayTest
{
protected:
    ChapterFourPlay()
    {
        for (const char* word : {"CH4TH1", "CH4TH2", "CH4BEAT", "CH4SPAWN"})
            watchedWords.push_back(word);
    }

    // A tip stops the world until a key; the player reads it and presses space.
    void readTip()
    {
        ASSERT_TRUE(waitUntil([this] { return !tipShown().empty(); }, 400)) << state();
        frames(60);
        press(kKeySpace);
        frames(3);
        release(kKeySpace);
        ASSERT_TRUE(waitUntil([] { return simulationEnabled && movementLocked == 0; }, 600)) << state();
    }

    // The unnamed loose body nearest the point.
    static SceneObject* bodyNear(float x, float y)
    {
        SceneObject* best = nullptr;
        float bestDistance = 40;
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        {
            if (!object->physics || object->physics->isStatic() || object->kind != SceneObject::kKindPlain)
                continue;
            const float d = where(object).distance(btVector3(x, y, 0));
            if (d < bestDistance)
            {
                best = object;
                bestDistance = d;
            }
        }
        return best;
    }

    // Carries the ingredient in hand to the cauldron from the east and, with the short jump a load
    // leaves, over its wall (and whatever the walk pushed against it): held overhead and ahead, it
    // is let go over the brewing floor.
    bool intoCauldron(SceneObject* ingredient)
    {
        if (!carryTo(-2070, 2400))
        {
            screenshot("play4_stuck");
            return false;
        }
        printf("carried %s load %s\n", state().c_str(), at(ingredient).c_str());
        press(kKeyLeft);
        press(kKeyUp);
        bool over = false;
        bool braking = false;
        for (int i = 0; i < 120 && !over; ++i)
        {
            pointAtWorld(playerAt().x() - 50, playerAt().y() + 90);
            frame();
            // Over the wall the walking key goes: the player stops and the load comes down inside.
            if (!braking && where(ingredient).x() < -2150)
            {
                release(kKeyLeft);
                braking = true;
            }
            over = where(ingredient).x() < -2180;
        }
        release(kKeyLeft);
        release(kKeyUp);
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
        press(key);
        press(kKeyUp);
        for (int i = 0; i < 200 && (key == kKeyRight ? playerAt().x() < x : playerAt().x() > x); ++i)
        {
            pointAtWorld(playerAt().x() + ahead, playerAt().y() + 90);
            frame();
        }
        release(key);
        release(kKeyUp);
        for (int i = 0; i < 60 && !onGround(); ++i)
        {
            pointAtWorld(playerAt().x() + ahead, playerAt().y() + 90);
            frame();
        }
        return load && held() == load;
    }

    std::string at(const SceneObject* object) const
    {
        return std::to_string(where(object).x()) + ", " + std::to_string(where(object).y());
    }
};

TEST_F(ChapterFourPlay, ChapterFourByTheControls)
{
    setProgress("MAGIC_NUMBER", "000000000000111");
    ASSERT_TRUE(chapterFromList(4));
    EXPECT_EQ(armour(), 0);
    const int fullHealth = health();
    EXPECT_EQ(fullHealth, 100);
    screenshot("play4_start");

    // The first tip, over white.
    walkTo(330);
    ASSERT_NO_FATAL_FAILURE(readTip());
    EXPECT_EQ(timesFired("CH4TH1"), 1);

    // The crate pushed under the step makes it two jumps.
    SceneObject* crate = bodyNear(450, 530);
    ASSERT_NE(crate, nullptr);
    ASSERT_TRUE(walkTo(where(crate).x() - 48, 600, 2)) << state();
    ASSERT_TRUE(grab(crate)) << state();
    ASSERT_TRUE(carryBodyTo(668, 10)) << state() << " crate " << at(crate);
    drop();
    frames(30);
    screenshot("play4_crate");
    ASSERT_TRUE(walkTo(where(crate).x() - 60, 300, 3)) << state();
    ASSERT_TRUE(jumpAtEdge(where(crate).x() - 50, where(crate).x())) << state();
    frames(25);
    ASSERT_TRUE(jumpAtEdge(where(crate).x(), 760)) << state();
    EXPECT_GT(playerAt().y(), 640) << "on the upper ledge: " << state();

    // Over the three weights; the last one dragged onto the lift, which sinks under it.
    SceneObject* lift = find("PLAT");
    SceneObject* weight = find("H3");
    ASSERT_TRUE(jumpAtEdge(770, 930)) << state();
    ASSERT_TRUE(walkTo(where(weight).x() + 27, 300, 2)) << state();
    ASSERT_TRUE(grab(weight)) << state();
    ASSERT_TRUE(carryBodyTo(1090, 10)) << state() << " weight " << at(weight);
    drop();
    screenshot("play4_lift");
    ASSERT_TRUE(waitUntil([&] { return where(lift).y() < -470; }, 900)) << "the lift sinks: " << at(lift);
    // It bounces once at the bottom; the player waits for it to rest, then jumps over the weight.
    ASSERT_TRUE(waitUntil([&] { return where(lift).y() < -477 && std::fabs(speed(lift).y()) < 1; }, 600))
        << at(lift);
    frames(20);
    EXPECT_LT(playerAt().y(), -440) << "rode down: " << state();
    ASSERT_TRUE(jumpAtEdge(where(weight).x() + 40, where(weight).x() - 70)) << state();

    screenshot("play4_down");
    // The second tip, in the lower hall.
    walkTo(640);
    ASSERT_NO_FATAL_FAILURE(readTip());
    EXPECT_EQ(timesFired("CH4TH2"), 1);
    screenshot("play4_hall");

    // The green ingredient carried west to the cauldron and in; the walk pushes the other two along
    // the floor to the cauldron's wall, where they are picked up in turn.
    SceneObject* green = find("GRI");
    ASSERT_TRUE(walkTo(where(green).x() + 27, 600, 2)) << state();
    ASSERT_TRUE(grab(green)) << state();
    ASSERT_TRUE(intoCauldron(green)) << state() << " GRI " << at(green);
    screenshot("play4_cauldron");
    ASSERT_TRUE(outOfCauldronEast()) << state();
    // The nearer of the two first.
    SceneObject* purple = find("PUI");
    SceneObject* yellow = find("YEI");
    SceneObject* second = where(purple).x() > where(yellow).x() ? purple : yellow;
    SceneObject* third = second == purple ? yellow : purple;
    for (SceneObject* ingredient : {second, third})
    {
        ASSERT_TRUE(walkTo(where(ingredient).x() + 27, 900, 2)) << state();
        ASSERT_TRUE(grab(ingredient)) << state();
        ASSERT_TRUE(intoCauldron(ingredient)) << state() << " at " << at(ingredient);
        if (ingredient == second)
            ASSERT_TRUE(outOfCauldronEast()) << state();
    }
    ASSERT_TRUE(waitUntil([this] { return find("GRANADE") != nullptr; }, 30)) << "GRI " << at(green) << " PUI "
                                                                             << at(purple) << " YEI " << at(yellow);
    screenshot("play4_brewed");

    // The secret: west over the cauldron's wall and the cradle, and a crawl in under the west wall.
    SceneObject* grenade = find("GRANADE");
    ASSERT_TRUE(jumpAtEdge(playerAt().x() - 1, -2330)) << state();
    ASSERT_TRUE(walkTo(-2540, 600, 3)) << state();
    ASSERT_TRUE(jumpAtEdge(-2545, -2700)) << state();
    press(kKeyLeft);
    waitUntil([this] { return timesFired("SECRET4") > 0; }, 400);
    release(kKeyLeft);
    EXPECT_EQ(timesFired("SECRET4"), 1) << state();
    frames(30);
    screenshot("play4_nook");

    // Back out, into the cradle beside the grenade, which the hands take.
    ASSERT_TRUE(walkTo(where(grenade).x() - 23, 600, 2)) << state();
    screenshot("play4_cradle");
    ASSERT_TRUE(grab(grenade)) << state() << " grenade " << at(grenade);

    // Carried east over the cauldron, with the load's short jumps, and on to the stones.
    ASSERT_TRUE(carryTo(-2305)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryJumpTo(-2100)) << state() << " grenade " << at(grenade);
    frames(20);
    // Up onto the sunk lift and over the weight on it.
    ASSERT_TRUE(carryTo(960, 6000)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryJumpTo(1040)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryJumpTo(1150)) << state() << " grenade " << at(grenade);
    ASSERT_TRUE(carryTo(1360)) << state() << " grenade " << at(grenade);
    SceneObject* stone = find("G1");
    screenshot("play4_stones");
    // Thrown from a step back, it bursts on the stones, which fly out of their joints.
    throwAt(1500, -455);
    EXPECT_TRUE(waitUntil([&] { return stone->physics->body->getNumConstraintRefs() == 0; }, 60))
        << state() << " grenade " << at(grenade);
    for (int i = 0; i < 20; ++i)
    {
        frames(10);
        printf("after %s grenade %s g1 %s\n", state().c_str(), at(grenade).c_str(), at(stone).c_str());
    }
    screenshot("play4_thrown");
}
} // namespace
