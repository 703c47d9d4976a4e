#pragma once
#include "chapters/WalkThroughSupport.h"

#include "levels/LevelActions.h"
#include "core/Config.h"
#include "graphicsModule/LightAdd.h"
#include "sceneManager/EqItem.h"
#include "sceneManager/Inventory.h"

#include <string>
#include <vector>

// Chapter 10 from its set-up to CH10END, played as the enemy: the rocks close the way back, the lift
// climbs, a fellow called onto the plate holds the gates open, four fellows are led into a lamp's
// light (the secret), the player crosses the lamps while they are dark and dies in ELI's white
// light, which ends the chapter. The walk watches CH10SKALY, CH10DZ, SECRET10, ISAVEGAME,
// SECRET10CHECK, LOADLASTSAVE and CH10END.

namespace chapter10 {
constexpr float kStand = 10.5f;
constexpr float kUpperFloor = 400.0f;

inline float heightOf(const SceneObject* object)
{
    return ChapterTest::positionOf(object).y();
}

// The player, standing at x on a floor, calls the fellows near it toward the point.
inline void callFellows(WalkThroughTest& walk, float standX, float floor, const btVector3& toward)
{
    walk.putPlayerAt(standX, floor + kStand);
    walk.steps(2);
    Player* self = walk.character();
    self->aimPoint = toward;
    self->inventory->current->onPrimaryPress();
}

// The config's death count; 0 while there is none.
inline int deaths()
{
    try
    {
        return getModifierInt("DEATHS");
    }
    catch (...)
    {
        return 0;
    }
}

inline LightAdd* lightOf(SceneObject* object)
{
    return object ? dynamic_cast<LightAdd*>(object->getAddition(LightAdd::kType)) : nullptr;
}
} // namespace chapter10

inline void playChapter10(WalkThroughTest& walk)
{
    using namespace chapter10;
    const int deathsBefore = deaths();

    // The rocks behind the start fall once the player moves on.
    SceneObject* rocks = walk.named("SKALY");
    ASSERT_NE(rocks, nullptr);
    ASSERT_GT(jointCount(rocks), 0);
    const float rocksHung = heightOf(rocks);
    walk.putPlayerOn(walk.holdingWord("CH10SKALY"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH10SKALY") == 1; }, 3));
    EXPECT_EQ(jointCount(rocks), 0);
    walk.steps(90);
    EXPECT_LT(heightOf(rocks), rocksHung - 100) << "the rocks fall";
    EXPECT_LT(walk.positionOf(rocks).x(), walk.positionOf(walk.named("STARTPOS")).x()) << "behind the start";
    EXPECT_TRUE(walk.hasPlayed("pebbl4.wav"));

    // The lift: up at 5.4 a step as A1GORA, A1DOL at the top, down at 2.7.
    SceneObject* lift = walk.holdingWord("CH10A1");
    ASSERT_NE(lift, nullptr);
    const btVector3 bottom = walk.positionOf(walk.named("A1B"));
    const btVector3 top = walk.positionOf(walk.named("A1A"));
    ASSERT_TRUE(
        walk.stepUntil([&] { return walk.near(lift, bottom.x(), bottom.y()) && *lift->name() == "A1GORA"; }, 400));
    walk.standOn(lift);
    float was = heightOf(lift);
    walk.steps(1);
    EXPECT_NEAR(heightOf(lift) - was, 5.4f, 0.01f);
    ASSERT_TRUE(walk.stepUntil([&] { return *lift->name() == "A1DOL"; }, 100));
    EXPECT_TRUE(walk.near(lift, top.x(), top.y()));
    EXPECT_GT(walk.positionOf(walk.player()).y(), kUpperFloor) << "the player rode up";
    was = heightOf(lift);
    walk.steps(1);
    EXPECT_NEAR(heightOf(lift) - was, -2.7f, 0.01f);

    // The gate hall: shut with nobody on the plate, open while a called fellow stands on it.
    const char* gateWords[] = {"CH10WROTA", "CH10WROTA1", "CH10WROTA2"};
    const char* shut[] = {"A2B", "A3B", "A4B"};
    const char* open[] = {"A2A", "A3A", "A4A"};
    const float gateSteps[] = {7.4f, 7.4f, 2.4f};
    SceneObject* plate = walk.named("SWITCH");
    ASSERT_NE(plate, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        const btVector3 at = walk.positionOf(walk.named(shut[i]));
        EXPECT_TRUE(walk.near(walk.holdingWord(gateWords[i]), at.x(), at.y())) << gateWords[i];
    }
    const btVector3 onPlate = walk.positionOf(plate) + btVector3(0, 14, 0);
    callFellows(walk, walk.positionOf(plate).x() - 60, kUpperFloor, onPlate);
    ASSERT_TRUE(walk.stepUntil([&] { return plate->hasContact(); }, 600)) << "a fellow reaches the plate";
    std::vector<float> before;
    for (const char* word : gateWords)
        before.push_back(heightOf(walk.holdingWord(word)));
    walk.steps(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(heightOf(walk.holdingWord(gateWords[i])) - before[i], gateSteps[i], 0.01f) << gateWords[i];
    walk.steps(120);
    for (int i = 0; i < 3; ++i)
    {
        const btVector3 at = walk.positionOf(walk.named(open[i]));
        EXPECT_TRUE(walk.near(walk.holdingWord(gateWords[i]), at.x(), at.y())) << gateWords[i] << " held open";
    }

    // Past the gates, a save.
    const int saves = walk.timesFired("ISAVEGAME");
    walk.putPlayerOn(walk.holdingWord("SAVEGAME"));
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("ISAVEGAME") == saves + 1; }, 200));
    walk.steps(100);
    ASSERT_TRUE(simulationEnabled);

    // The lamps: each lit 160 and dark 120 of every 280 steps.
    SceneObject* firstLamp = walk.holdingWord("CH10FLICK");
    LightAdd* lamp = lightOf(firstLamp);
    ASSERT_NE(lamp, nullptr);
    // Counted over one whole cycle from a switch on: the save's still moment may have hidden one.
    ASSERT_TRUE(walk.stepUntil([&] { return lamp->on == 0; }, 300));
    ASSERT_TRUE(walk.stepUntil([&] { return lamp->on == 1; }, 300));
    int lit = 0;
    for (int i = 0; i < 280; ++i)
    {
        walk.steps(1);
        lit += lamp->on == 1;
    }
    EXPECT_EQ(lit, 160);

    // The secret: from the refuge between the first two lamps the fellows nearby are called into the
    // second lamp's light, and die there once it is lit.
    SceneObject* secondLamp = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object != firstLamp && carriesWord(object, "CH10FLICK") && !secondLamp)
            secondLamp = object;
    ASSERT_NE(secondLamp, nullptr);
    const float refuge = (walk.positionOf(firstLamp).x() + walk.positionOf(secondLamp).x()) / 2;
    // The check counts the fellows that are not static, the player left out.
    auto fellowsLeft = [&] {
        int count = 0;
        for (SceneObject* object : SceneManager::getInstance()->movingObjects)
            count += object->kind == SceneObject::kKindEvilPlayer && object != walk.player();
        return count;
    };
    EXPECT_EQ(fellowsLeft(), 13);
    SceneObject* check = walk.holdingWord("SECRET10CHECK");
    ASSERT_NE(check, nullptr);
    callFellows(walk, refuge, kUpperFloor, btVector3(walk.positionOf(secondLamp).x(), kUpperFloor + kStand, 0));
    ASSERT_TRUE(walk.stepUntil(
        [&] {
            walk.stepsInLight(1, 1);
            return fellowsLeft() <= 10;
        },
        900))
        << "three fellows led into the light";
    ASSERT_NE(walk.player(), nullptr) << "the refuge stays dark";
    walk.stepsInLight(60);
    // Once the check has found its three it is gone with its script, and the secret fired once.
    EXPECT_FALSE(carriesWord(check, "SECRET10CHECK"));
    EXPECT_EQ(walk.timesFired("SECRET10"), 1);

    // Past the lamps and down into the last room, where the player's end in the white light ends the
    // chapter instead of a reload.
    walk.putPlayerAt(walk.positionOf(check).x() - 80, kUpperFloor + kStand);
    walk.stepsInLight(20);
    ASSERT_NE(walk.player(), nullptr);
    SceneObject* ending = walk.holdingWord("CH10DZ");
    ASSERT_NE(ending, nullptr);
    EXPECT_LT(heightOf(ending), kUpperFloor - 200) << "a drop too deep to climb back";
    walk.putPlayerOn(ending);
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH10DZ") == 1; }, 3));
    EXPECT_FALSE(inGame);
    EXPECT_TRUE(walk.hasPlayed("quake.wav"));
    LightAdd* eli = lightOf(walk.named("ELI"));
    ASSERT_NE(eli, nullptr);
    EXPECT_FLOAT_EQ(eli->properties.blue, 1.0f);
    ASSERT_TRUE(walk.stepUntil(
        [&] {
            walk.stepsInLight(1, 1);
            return walk.player() == nullptr;
        },
        300))
        << "the white light kills the player";
    ASSERT_TRUE(walk.stepUntil([&] { return walk.timesFired("CH10END") == 1; }, 5));
    walk.steps(30);
    EXPECT_EQ(walk.timesFired("CH10END"), 1);
    EXPECT_EQ(walk.timesFired("CH10DZ"), 1);
    EXPECT_EQ(walk.timesFired("LOADLASTSAVE"), 0);
    EXPECT_EQ(deaths(), deathsBefore);
}
