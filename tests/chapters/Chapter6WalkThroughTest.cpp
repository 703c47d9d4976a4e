#include "chapters/Chapter6Route.h"

#include "graphicsModule/Camera.h"
#include "levels/LevelActions.h"
#include "sceneManager/SpeechLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// The longest a walk may leave the glow alone to light the way: 15 s, about as long as the ghost
// lingers over the lamp that dies.
constexpr int kMostStepsBeyondTheLamps = 900;
} // namespace

// Chapter 6 played through on its real map, started by its real set-up word: the talk, the
// descent, both walks, the devices, the secret and the end. The player is put where each stage
// begins; without drawing, the light reader never reads total darkness, so the lurker does not bite.

class Chapter6WalkThroughTest : public WalkThroughTest
{
protected:
    SceneObject* ghost() const { return SceneManager::getInstance()->getObject("GHOST"); }

    struct Lamp
    {
        btVector3 at;
        float size;
    };

    // The lamps that neither blink nor fade: where a light stays on, the lurker never bites.
    std::vector<Lamp> steadyLamps() const
    {
        std::vector<Lamp> lamps;
        for (SceneObject* lamp : SceneManager::getInstance()->sceneObjects)
        {
            auto* light = lamp->physics ? static_cast<LightAdd*>(lamp->getAddition(LightAdd::kType)) : nullptr;
            const bool changes = carriesWord(lamp, "CH6EDLIG") || carriesWord(lamp, "CH6EDLIG2") ||
                                 lamp == named("DARKL") || lamp == named("ENDLIG") || lamp == ghost();
            if (light && !changes)
                lamps.push_back({positionOf(lamp), light->properties.size});
        }
        return lamps;
    }

    static bool underALamp(const std::vector<Lamp>& lamps, const btVector3& at, float share)
    {
        return std::any_of(lamps.begin(), lamps.end(),
                           [&](const Lamp& lamp) { return lamp.at.distance(at) < share * lamp.size; });
    }

    // Steps until the walking ghost bears the state name; the longest run of those steps in which
    // it was beyond every steady lamp's light, where the glow alone lit the way. -1 when the name
    // did not come within `most` steps.
    int longestBeyondTheLamps(SceneObject* walker, const std::vector<Lamp>& lamps, const std::string& state,
                              int most)
    {
        int run = 0;
        int longest = 0;
        for (int i = 0; i < most; ++i)
        {
            if (nameOf(walker) == state)
                return longest;
            run = underALamp(lamps, positionOf(walker), kLampReach) ? 0 : run + 1;
            longest = std::max(longest, run);
            steps(1);
        }
        return -1;
    }

    // The share of a lamp's size its light reaches with some brightness left.
    static constexpr float kLampReach = 0.9f;

    // The chapter from its start through the talk and the whole first walk; the ghost, or null.
    SceneObject* throughTheFirstWalk()
    {
        prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN"});
        if (!startChapter(6))
            return nullptr;
        settleWalk();
        SceneObject* walker = ghost();
        if (!walker || !stepUntil([&] { return timesFired("CH6DOWN") == 1; }, 2400) ||
            !stepUntil([&] { return distance(walker, -123, 50) < 0.01f; }, 200))
            return nullptr;
        touch(holdingWord("CH6PUTMOVE"));
        return stepUntil([&] { return nameOf(walker) == "GHOST23"; }, 12000) ? walker : nullptr;
    }

    // Walks the player east from x on the second road until the ghost sets off on the second walk
    // (whether it did within `most` steps), and stops.
    bool walkEastUntilTheGhostSetsOff(SceneObject* walker, float x, int most)
    {
        putPlayerAt(x, -524.5f);
        const bool off = stepUntil(
            [&] {
                character()->flags = Player::kRight;
                return nameOf(walker) != "GHOST";
            },
            most);
        character()->flags = 0;
        return off;
    }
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
// ones: the first save must come after both. Walking at full speed either way from where the talk
// holds the player, east past the barrier or west toward the secret room, the save is reached only
// once the ghost stands at its post and the barrier has gone, and it keeps the talk's trigger
// latched: a death after it does not bring back the talk.
TEST_F(Chapter6WalkThroughTest, TheFirstSaveComesOnlyOnceTheGhostIsDownAndTheBarrierGone)
{
    for (const uint32_t way : {Player::kRight, Player::kLeft})
    {
        SCOPED_TRACE(way == Player::kRight ? "walking east" : "walking west");
        TearDown();
        SetUp();
        prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN", "SAVEGAME"});
        ASSERT_TRUE(startChapter(6));
        steps(2);
        EXPECT_TRUE(movementLocked);
        EXPECT_EQ(tipShown(), getText(449)) << "the tip says the talk holds the player";
        // The words' counts run on from one way to the next.
        const int talks = timesFired("CH6DOWN");
        const int saves = timesFired("SAVEGAME");
        ASSERT_TRUE(stepUntil([&] { return timesFired("CH6DOWN") == talks + 1; }, 2400));
        int walked = 0;
        ASSERT_TRUE(stepUntil(
            [&] {
                character()->flags = way;
                ++walked;
                return timesFired("SAVEGAME") == saves + 1;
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
        EXPECT_EQ(tipShown(), "") << "the talk's tips are gone once the talk lets the player go";
    }
}

// The talk's tips stand at the top of the screen while the ghost speaks from above the player: each
// of the ghost's lines, as it is laid out over its head, shows whole below the tip. The second tip
// says where to go once the talk lets the player go, while the ghost still speaks.
TEST_F(Chapter6WalkThroughTest, TheGhostsLinesShowBelowTheTalksTip)
{
    prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN"});
    ASSERT_TRUE(startChapter(6));
    Player* speaker = ghost()->asPlayer();
    ASSERT_NE(speaker, nullptr);
    std::vector<std::string> heard, tips;
    int covered = 0;
    for (int step = 0; step < 2450; step += 2)
    {
        stepsInLight(2);
        const Text* line = speaker->speechText;
        const InputFrame* tip = input->tipFrame;
        if (!line || line->hidden || line->text == " " || !tip || !tip->graphics)
            continue;
        if (heard.empty() || heard.back() != line->text)
            heard.push_back(line->text);
        if (tips.empty() || tips.back() != tipShown())
            tips.push_back(tipShown());
        Camera* camera = graphics->camera;
        const float zoom = camera->getZoom() > 0 ? camera->getZoom() : 1.0f;
        const float tipBottom = (tip->graphics->bottom() - static_cast<float>(kVirtualHeight) / 2) / zoom + camera->getY();
        const float lineTop = speaker->speechExtent().bottom + speaker->speechLift + SpeechLayout::kLetterHeight;
        if (lineTop > tipBottom)
        {
            ++covered;
            ADD_FAILURE() << "\"" << line->text << "\" reaches " << lineTop << ", the tip's foot is at " << tipBottom;
        }
        if (covered > 3)
            break;
    }
    EXPECT_EQ(heard.size(), 5u) << "the ghost's five lines were said under the tip";
    EXPECT_EQ(tips, (std::vector<std::string>{getText(449), getText(453)}));
}

// Every save of the chapter is made under a steady lamp, one that neither blinks nor fades, so that
// a load never begins in total darkness, where the lurker bites.
TEST_F(Chapter6WalkThroughTest, EverySaveIsUnderASteadyLamp)
{
    startWalk(6, registerChapter6Callbacks, {});
    const std::vector<Lamp> lamps = steadyLamps();
    int saves = 0;
    for (SceneObject* trigger : SceneManager::getInstance()->sceneObjects)
    {
        if (!carriesWord(trigger, "SAVEGAME"))
            continue;
        ++saves;
        EXPECT_TRUE(underALamp(lamps, positionOf(trigger), 0.5f))
            << "the save at " << positionOf(trigger).x() << ", " << positionOf(trigger).y();
    }
    EXPECT_GE(saves, 8);
}

// Both walks go slower than a person walks, so a person walks lamp to lamp and beside the glow
// between them: no stretch of either walk leaves the glow alone to light the way for long.
TEST_F(Chapter6WalkThroughTest, NeitherWalkLeavesTheGlowAloneInTheDarkForLong)
{
    prepareWalk(6, registerChapter6Callbacks, {"CH6DOWN"});
    ASSERT_TRUE(startChapter(6));
    const std::vector<Lamp> lamps = steadyLamps();
    settleWalk();
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH6DOWN") == 1; }, 2400));
    SceneObject* walker = ghost();
    ASSERT_NE(walker, nullptr);
    ASSERT_TRUE(stepUntil([&] { return distance(walker, -123, 50) < 0.01f; }, 200));

    touch(holdingWord("CH6PUTMOVE"));
    const int first = longestBeyondTheLamps(walker, lamps, "GHOST23", 12000);
    ASSERT_GE(first, 0) << "the first walk ended";
    ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST"; }, 3000)) << "the glide to the second road";
    touch(holdingWord("CH6PUTMOVE2"));
    const int toTheWall = longestBeyondTheLamps(walker, lamps, "GHOST100", 3000);
    ASSERT_GE(toTheWall, 0) << "the ghost waits at the wall";
    touch(holdingWord("CH6CONTI"));
    const int pastTheWall = longestBeyondTheLamps(walker, lamps, "GHOST15", 3000);
    ASSERT_GE(pastTheWall, 0) << "the second walk ended";
    std::printf("beyond the lamps at the longest: %d, %d and %d steps\n", first, toTheWall, pastTheWall);
    for (int stretch : {first, toTheWall, pastTheWall})
        EXPECT_LE(stretch, kMostStepsBeyondTheLamps);
}

// At the second road the ghost rests until the player comes: walking up to it from the lamp sets it
// off before the player has passed it.
TEST_F(Chapter6WalkThroughTest, TheSecondWalkStartsAsThePlayerComesUpToTheRestingGhost)
{
    SceneObject* walker = throughTheFirstWalk();
    ASSERT_NE(walker, nullptr);
    ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST"; }, 3000)) << "the glide to the second road";
    ASSERT_TRUE(walkEastUntilTheGhostSetsOff(walker, 6700, 120)) << "at " << positionOf(player()).x();
    EXPECT_LT(positionOf(player()).x(), positionOf(walker).x()) << "set off before the player passed it";
}

// One who came before the ghost rested and stood by it does not set it off; walking on east does.
TEST_F(Chapter6WalkThroughTest, OneWhoCameEarlySetsTheGhostOffByWalkingOn)
{
    SceneObject* walker = throughTheFirstWalk();
    ASSERT_NE(walker, nullptr);
    putPlayerAt(6880, -524.5f);
    steps(2);
    ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST"; }, 3000)) << "the glide to the second road";
    steps(120);
    EXPECT_EQ(nameOf(walker), "GHOST") << "standing where it rests, come early";
    ASSERT_TRUE(walkEastUntilTheGhostSetsOff(walker, 6880, 120)) << "at " << positionOf(player()).x();
    EXPECT_LT(positionOf(player()).x(), 7040) << "within a step or two";
}

// On top of the wall the ghost waits at its foot until the player walks on. One who came up before
// it got there and stood still, on the save or further on, sets it off by walking on east, within a
// few steps and short of the ball; standing, they see the tip that says so.
TEST_F(Chapter6WalkThroughTest, OneWaitingOnTheWallSetsTheGhostOffByWalkingOn)
{
    struct Case
    {
        const char* where;
        float x;
        bool seesTheTip;
    };
    for (const Case& c : {Case{"on the save", 8820, true}, Case{"in the way on", 8960, false}})
    {
        SCOPED_TRACE(c.where);
        TearDown();
        SetUp();
        SceneObject* walker = throughTheFirstWalk();
        ASSERT_NE(walker, nullptr);
        ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST"; }, 3000)) << "the glide to the second road";
        touch(holdingWord("CH6PUTMOVE2"));
        ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST1"; }, 5));
        putPlayerAt(c.x, -410 + 15.5f);
        ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST100"; }, 3000)) << "the ghost comes to the wall";
        steps(120);
        EXPECT_EQ(nameOf(walker), "GHOST100") << "standing still does not set it off";
        if (c.seesTheTip)
            EXPECT_EQ(tipShown(), getText(507));
        const bool off = stepUntil(
            [&] {
                character()->flags = Player::kRight;
                return nameOf(walker) != "GHOST100";
            },
            200);
        character()->flags = 0;
        ASSERT_TRUE(off) << "walked on to " << positionOf(player()).x();
        EXPECT_LT(positionOf(player()).x(), positionOf(named("KULW")).x() - 20) << "short of the ball";
    }
}

// A death after the save on the second road loads the ghost where the save found it, still on its
// walk: it goes on to the wall with its dim glow, and the lurker is there again.
TEST_F(Chapter6WalkThroughTest, AfterALoadOnTheSecondRoadTheGhostWalksOn)
{
    watch("ISAVEGAME");
    SceneObject* walker = throughTheFirstWalk();
    ASSERT_NE(walker, nullptr);
    ASSERT_TRUE(stepUntil([&] { return nameOf(walker) == "GHOST"; }, 3000)) << "the glide to the second road";
    touch(holdingWord("CH6PUTMOVE2"));
    ASSERT_TRUE(stepUntil([&] { return positionOf(walker).x() > 7500; }, 2000));
    SceneObject* save = nullptr;
    for (SceneObject* trigger : SceneManager::getInstance()->sceneObjects)
        if (carriesWord(trigger, "SAVEGAME") && std::fabs(positionOf(trigger).x() - 7700) < 50)
            save = trigger;
    ASSERT_NE(save, nullptr) << "a save on the second road";
    const int saves = timesFired("ISAVEGAME");
    std::string state;
    putPlayerOn(save);
    ASSERT_TRUE(stepUntil(
        [&] {
            state = nameOf(walker);
            return timesFired("ISAVEGAME") == saves + 1;
        },
        200));
    ASSERT_NE(state.rfind("GHOST", 0), std::string::npos);
    ASSERT_NE(state, "GHOST100") << "saved while the ghost still walks";
    steps(100);
    callbackRegistry.at("LOADLASTSAVE")(nullptr, nullptr);
    SceneObject* loaded = SceneManager::getInstance()->getObject(state);
    ASSERT_NE(loaded, nullptr) << "the ghost as " << state << " after the load";
    EXPECT_NE(SceneManager::getInstance()->getObject("ENE2"), nullptr);
    ASSERT_TRUE(stepUntil([&] { return nameOf(loaded) == "GHOST100"; }, 3000))
        << "the ghost stopped at " << positionOf(loaded).x() << " as " << nameOf(loaded);
    EXPECT_FLOAT_EQ(static_cast<LightAdd*>(loaded->getAddition(LightAdd::kType))->properties.size, 150);
}
