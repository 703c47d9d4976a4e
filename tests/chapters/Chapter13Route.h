#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"

#include "graphicsModule/ParticleEmiter.h"
#include "sceneManager/Hands.h"
#include "sceneManager/So_Addons/DamageAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <string>

// Chapter 13 from its set-up to CH13END: the ghost's talk and its first enemy, the switch and the
// save it brings, a lift ride, the machine stopped, the ship flown to the secret ledge and on to
// the plateau, the three pieces laid on the burning floor, and the five grabs of the boss ghost.
// The caller watches SAVEGAME, SECRET13 and CH13END.

namespace chapter13Route {
inline SceneObject* shuttle(WalkThroughTest& walk, int n)
{
    return walk.holdingWord("CH13R" + std::to_string(n));
}

// One step's spin of the ship's wheel, as a person's hands would give it, toward the point: the
// spin's size lifts the ship, its sense pushes it left or right. True once the ship rests there.
inline bool spinShipToward(WalkThroughTest& walk, float x, float y)
{
    SceneObject* ship = walk.named("STATEK");
    SceneObject* wheel = walk.holdingWord("CH13STER");
    if (!ship || !wheel)
        return false;
    const btVector3 at = WalkThroughTest::positionOf(ship);
    const btVector3 v = ship->physics->body->getLinearVelocity();
    if (at.distance(btVector3(x, y, 0)) < 16 && v.length() < 40)
        return true;
    // Enough lift to hold the ship and its rider, more when below the point.
    const float lift = std::clamp(5.5f + 0.06f * (y - at.y()) - 0.015f * v.y(), 0.6f, 14.0f);
    const float aheadX = x - at.x() - 0.4f * v.x();
    btRigidBody* spun = wheel->physics->body;
    spun->activate(true);
    spun->setAngularVelocity(btVector3(0, 0, aheadX >= 0 ? lift : -lift));
    return false;
}

inline bool flyShipTo(WalkThroughTest& walk, float x, float y, int most)
{
    return walk.stepUntil([&] { return spinShipToward(walk, x, y); }, most);
}

// A save runs with the world held still; waits until it moves again.
inline bool afterSave(WalkThroughTest& walk)
{
    return walk.stepUntil([] { return simulationEnabled; }, 400);
}

// Puts the player beside the ghost each step with the hands reaching until a discharge counts.
inline bool grabGhost(WalkThroughTest& walk, int dischargesBefore)
{
    auto* who = static_cast<Player*>(walk.character());
    if (!who || !who->hands())
        return false;
    return walk.stepUntil(
        [&] {
            if (levelState[1] > dischargesBefore)
                return true;
            SceneObject* ghost = walk.named("GHOST");
            if (!ghost)
                return false;
            const btVector3 at = WalkThroughTest::positionOf(ghost);
            walk.putPlayerAt(at.x() - 30, at.y() - 8);
            who->hands()->onPrimaryPress();
            who->flags |= Player::kPrimaryButton;
            return false;
        },
        200);
}
} // namespace chapter13Route

inline void playChapter13(WalkThroughTest& walk)
{
    using namespace chapter13Route;
    SceneManager* scene = SceneManager::getInstance();

    // The ghost comes out beside its trigger and talks while the player is held.
    SceneObject* talkTrigger = walk.holdingWord("CH13GHOST");
    ASSERT_NE(talkTrigger, nullptr);
    const btVector3 talkAt = WalkThroughTest::positionOf(talkTrigger);
    walk.putPlayerOn(talkTrigger);
    walk.steps(2);
    SceneObject* ghost = walk.named("GHOST");
    ASSERT_NE(ghost, nullptr);
    EXPECT_LT(WalkThroughTest::positionOf(ghost).distance(talkAt + btVector3(-100, 150, 0)), 0.1f);
    EXPECT_TRUE(movementLocked);
    ASSERT_TRUE(walk.stepUntil([] { return !movementLocked; }, 3200));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.enemyCount() > 0; }, 200)) << "the ghost drops its first enemy";
    EXPECT_EQ(walk.timesFired("SAVEGAME"), 1);
    EXPECT_EQ(scene->getObject("GHOST"), ghost);
    ASSERT_TRUE(afterSave(walk));

    // The switch starts the machine, drops the basket far ahead and brings the save near.
    walk.putPlayerOn(walk.holdingWord("CH13MACH"));
    walk.steps(2);
    EXPECT_NE(scene->getObject("RUCH"), nullptr);
    EXPECT_EQ(walk.named("KOSZ")->physics->body->getNumConstraintRefs(), 0);
    SceneObject* save = walk.named("SAVE");
    EXPECT_LT(WalkThroughTest::positionOf(save).distance(WalkThroughTest::positionOf(walk.named("SAVEDEST"))), 0.1f);
    walk.putPlayerOn(save);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("SAVEGAME") == 2; }, 10));
    walk.steps(1);
    ASSERT_TRUE(afterSave(walk));

    // The last lift carries the player up to the upper floor.
    SceneObject* lastLift = shuttle(walk, 6);
    ASSERT_NE(lastLift, nullptr);
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::positionOf(lastLift).y() < 12; }, 400));
    walk.standOn(lastLift);
    ASSERT_TRUE(walk.stepUntil([&] { return WalkThroughTest::positionOf(walk.player()).y() > 500; }, 400));

    // Past the lifts the machine stops, and every lift parks at its low end.
    walk.putPlayerOn(walk.holdingWord("CH13STOPMACH"));
    walk.steps(2);
    EXPECT_EQ(scene->getObject("D6B"), nullptr);
    SceneObject* lifts[6];
    for (int n = 1; n <= 6; ++n)
        lifts[n - 1] = shuttle(walk, n);
    ASSERT_TRUE(walk.stepUntil(
        [&] {
            return std::all_of(std::begin(lifts), std::end(lifts), [](SceneObject* s) { return s->additions.empty(); });
        },
        400));
    for (int n = 1; n <= 6; ++n)
        EXPECT_LT(WalkThroughTest::positionOf(lifts[n - 1]).y(), 12.0f) << "lift " << n;

    // The ship, spun by its wheel, carries the player to the secret ledge and up to the plateau.
    SceneObject* ship = walk.named("STATEK");
    ASSERT_NE(ship, nullptr);
    const btVector3 dock = WalkThroughTest::positionOf(ship);
    walk.putPlayerAt(dock.x() - 60, dock.y() + 28);
    walk.steps(20);
    ASSERT_TRUE(flyShipTo(walk, 3200, 1240, 3000)) << "the ship reaches the ledge";
    EXPECT_GT(WalkThroughTest::positionOf(walk.player()).y(), 1240) << "the player rode up on it";
    EXPECT_TRUE(walk.hasPlayed("shipengine.wav"));
    // The ship hovers while the player walks off onto the ledge.
    auto* who = static_cast<Player*>(walk.character());
    who->flags = Player::kLeft;
    const bool foundSecret = walk.stepUntil(
        [&] {
            spinShipToward(walk, 3200, 1240);
            return walk.timesFired("SECRET13") == 1;
        },
        300);
    who->flags = 0;
    EXPECT_TRUE(foundSecret) << "the player steps from the ship onto the ledge";
    const btVector3 hover = WalkThroughTest::positionOf(ship);
    walk.putPlayerAt(hover.x() + 85, hover.y() + 28);
    walk.steps(5);
    ASSERT_TRUE(flyShipTo(walk, 3350, 1480, 3000)) << "the ship rises above the plateau's rail";
    ASSERT_TRUE(flyShipTo(walk, 3580, 1480, 3000)) << "the ship hangs at its east stop beside the rail";
    // The ship hovers while the player walks off over the rail onto the plateau.
    who->flags = Player::kRight;
    const bool onPlateau = walk.stepUntil(
        [&] {
            spinShipToward(walk, 3580, 1480);
            const btVector3 at = WalkThroughTest::positionOf(walk.player());
            return at.x() > 3760 && at.y() > 1300 && at.y() < 1340;
        },
        300);
    who->flags = 0;
    EXPECT_TRUE(onPlateau) << "the player steps from the ship onto the plateau";

    // The three pieces, fallen with the basket, wear the burning floor down; the ghost leaves.
    SceneObject* worn = walk.holdingWord("CH13BAJO");
    ASSERT_NE(worn, nullptr);
    const btVector3 burning = WalkThroughTest::positionOf(worn);
    for (int n = 1; n <= 3; ++n)
    {
        SceneObject* piece = walk.named("SOL" + std::to_string(n));
        ASSERT_NE(piece, nullptr);
        EXPECT_LT(WalkThroughTest::positionOf(piece).y(), 1340) << "it lies on the plateau";
        walk.putAt(piece, burning.x() - 60 + 60.0f * n, burning.y() + 40);
        ASSERT_TRUE(walk.stepUntil([&] { return !piece->name(); }, 60)) << "piece " << n;
    }
    auto* glow = static_cast<ParticleEmiter*>(worn->getAddition(ParticleEmiter::kType));
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->properties.rate, 0);
    EXPECT_EQ(worn->getAddition(DamageAdd::kType), nullptr);
    ASSERT_TRUE(walk.stepUntil([&] { return !scene->hasObject(ghost); }, 3000)) << "the ghost flies to B0 and goes";

    // The boss comes down to B1 and the battle opens; five grabs beat it, and the chapter ends.
    walk.putPlayerOn(walk.holdingWord("CH13BOSS"));
    walk.steps(2);
    SceneObject* boss = walk.named("GHOST");
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(walk.stepUntil([&] { return carriesWord(boss, "CH13BATTLE"); }, 900));
    EXPECT_FALSE(movementLocked);
    walk.steps(1);
    ASSERT_TRUE(afterSave(walk));
    for (int grab = 0; grab < 5; ++grab)
    {
        ASSERT_TRUE(grabGhost(walk, grab)) << "grab " << grab + 1;
        who->flags = 0;
        walk.steps(30);
    }
    EXPECT_EQ(who->statistics.health, 300);
    EXPECT_FLOAT_EQ(walk.graphics->ambientTarget[0], 1.0f) << "the light turns red";
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH13END") == 1; }, 700));
}
