#include "chapters/Chapter6Route.h"

#include "levels/LevelActions.h"

// Chapter 6 played through on its real map, started by its real set-up word: the talk, the
// descent, both walks, the devices, the secret and the end. The player is put where each stage
// begins; without drawing, the light reader never reads total darkness, so the lurker does not bite.

class Chapter6WalkThroughTest : public WalkThroughTest
{
protected:
    SceneObject* ghost() const { return SceneManager::getInstance()->getObject("GHOST"); }
};

TEST_F(Chapter6WalkThroughTest, FromTheTalkToTheEnd)
{
    prepareWalk(6, registerChapter6Callbacks,
                {"CH6DOWN", "SAVEGAME", "SECRET6", "CH6END", "CHAPTER7INTRO", "CH6CONTI"});
    ASSERT_TRUE(startChapter(6));
    SceneObject* start = named("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 1.0f);
    EXPECT_EQ(start->physics->kind, 0) << "a marker collides with nothing";
    for (const char* name :
         {"GHOST", "TRI1", "TRI2", "TRI3", "DAM", "DEAD", "DARKL", "ENDLIG", "STR", "KULW", "TOCZ", "SECRETSPAWN"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int i = 1; i <= 16; ++i)
        EXPECT_NE(named("W" + std::to_string(i)), nullptr);
    ASSERT_NE(ghost(), nullptr);
    ASSERT_NE(ghost()->asPlayer(), nullptr);
    EXPECT_TRUE(ghost()->physics->isStatic());

    settleWalk();
    playChapter6(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(configValue("MAGIC_NUMBER"), "000000000100000");
    int stepsToIntro = 0;
    while (timesFired("CHAPTER7INTRO") == 0 && stepsToIntro < 200)
    {
        steps(1);
        ++stepsToIntro;
    }
    EXPECT_EQ(stepsToIntro, 99);
}

// A jump over the shaft that falls short lands on the bottom road, and the way on east under the
// wall is open: nothing falls for ever.
TEST_F(Chapter6WalkThroughTest, AShortJumpOverTheShaftLandsOnTheRoadWithTheWayOnOpen)
{
    startWalk(6, +[] {}, {});
    putPlayerAt(3000, 0);
    ASSERT_TRUE(stepUntil([&] { return positionOf(player()).y() < -800 && character()->groundObject != nullptr; }, 600))
        << positionOf(player()).y();
    EXPECT_NEAR(positionOf(player()).y(), -890 + 15.5f, 2);
    ASSERT_TRUE(stepUntil(
        [&] {
            character()->flags = Player::kRight;
            return positionOf(player()).x() > 3300;
        },
        300))
        << "stuck under the wall at " << positionOf(player()).x();
    character()->flags = 0;
    EXPECT_NEAR(positionOf(player()).y(), -890 + 15.5f, 2);
}

// A save keeps no global script, and the talk's script and then the ghost's descent run as global
// ones: the first save must come after both. Walking at full speed from where the talk holds the
// player, the save is reached only once the ghost stands at its post and the barrier has gone.
TEST_F(Chapter6WalkThroughTest, TheFirstSaveComesOnlyOnceTheGhostIsDownAndTheBarrierGone)
{
    prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN", "SAVEGAME"});
    ASSERT_TRUE(startChapter(6));
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH6DOWN") == 1; }, 2400));
    int walked = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            character()->flags = Player::kRight;
            ++walked;
            return timesFired("SAVEGAME") == 1;
        },
        400))
        << "the save was not reached; the player stands at " << positionOf(player()).x();
    character()->flags = 0;
    EXPECT_LT(distance(ghost(), -123, 50), 0.01f) << "after " << walked << " steps";
    EXPECT_LT(distance(named("TRI3"), -3000, -1290), 0.01f);
    for (So_Addition* script : physics->globalScripts)
        EXPECT_FALSE(scriptHoldsWord(script, "CH6DOWNI") || scriptHoldsWord(script, "UNLOCKMOVEMENT"))
            << "a global script of the talk still runs";
    EXPECT_TRUE(lockOf(holdingWord("CH6SCENE"))->latch) << "a load does not start the talk again";
    EXPECT_FALSE(lockOf(named("DAM"))->latch) << "the hint comes after the save";
}

// Every save of the chapter is made under a steady lamp, one that neither blinks nor fades, so that
// a load never begins in total darkness, where the lurker bites.
TEST_F(Chapter6WalkThroughTest, EverySaveIsUnderASteadyLamp)
{
    startWalk(6, registerChapter6Callbacks, {});
    int saves = 0;
    for (SceneObject* trigger : SceneManager::getInstance()->sceneObjects)
    {
        if (!carriesWord(trigger, "SAVEGAME"))
            continue;
        ++saves;
        bool lit = false;
        for (SceneObject* lamp : SceneManager::getInstance()->sceneObjects)
        {
            auto* light = lamp->physics ? static_cast<LightAdd*>(lamp->getAddition(LightAdd::kType)) : nullptr;
            const bool changes = carriesWord(lamp, "CH6EDLIG") || carriesWord(lamp, "CH6EDLIG2") ||
                                 lamp == named("DARKL") || lamp == named("ENDLIG") || lamp == ghost();
            if (light && !changes && positionOf(lamp).distance(positionOf(trigger)) < 0.5f * light->properties.size)
                lit = true;
        }
        EXPECT_TRUE(lit) << "the save at " << positionOf(trigger).x() << ", " << positionOf(trigger).y();
    }
    EXPECT_GE(saves, 7);
}
