/*
 * Checks the chapter's script words against small scenes built by hand in each test. A test places
 * boxes, lamps or persons, then either fires a word directly or attaches it as a script and lets
 * the physics step, and compares positions, names, lights, sounds and fired words. Expected
 * movements are given per step, so the number of fires or steps between two readings matters.
 * Tests with several cases in one body clear the objects, scripts and recorded sounds themselves
 * between cases.
 */
#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "physicsModule/btFixedWorld.h"

#include <btBulletDynamicsCommon.h>

// Chapter 10's words one at a time, on hand-built objects: the rock fall, the lift, the gates on
// their plate, the flickering lamps, the ending in the white light and the talking persons.

namespace {
constexpr float kNear = 0.01f;

bool isElectro(const std::string& sound)
{
    // A match at position 0 makes this a prefix test: electro1.wav would count, electroend.wav is
    // left out by name.
    return sound.rfind("electro", 0) == 0 && sound != "electroend.wav";
}
} // namespace

class Chapter10LogicTest : public ChapterObjectsTest
{
protected:
    // A static lamp with its lights first and the flicker script after them, as the map builds it.
    SceneObject* flickLamp(float x, int lights)
    {
        SceneObject* lamp = box("", x, 200, 5);
        for (int i = 0; i < lights; ++i)
        {
            LightProperties light;
            light.size = 200;
            light.red = light.green = light.blue = 0.5f;
            lamp->addAddition(new LightAdd(light));
        }
        script(lamp, "CH10FLICK");
        return lamp;
    }

    static LightAdd* firstLight(SceneObject* object)
    {
        // Null when the object has no light. switchesOver uses the result unchecked, so its lamp
        // needs at least one.
        return dynamic_cast<LightAdd*>(object->getAddition(LightAdd::kType));
    }

    // A lamp's switches over the steps: the step of each, whether it lit, and the crackles heard in it.
    struct Switch
    {
        int step;
        bool lit;
        int crackles;
    };

    std::vector<Switch> switchesOver(SceneObject* lamp, int count)
    {
        std::vector<Switch> out;
        LightAdd* light = firstLight(lamp);
        int was = light->on;
        for (int i = 0; i < count; ++i)
        {
            // Emptied before every step, so the crackles counted below belong to this step alone.
            played.clear();
            steps(1);
            // Leaving the state -1 is not a switch, as the light had not been lit or dark before.
            // A run of -1, 1, 1, 0 gives one entry, the one going dark.
            if (light->on != was && was != -1)
                out.push_back({physics->stepCount, light->on == 1,
                               static_cast<int>(std::count_if(played.begin(), played.end(), isElectro))});
            was = light->on;
        }
        return out;
    }

    // A static plate, three gates with their words and their markers, open ones above, closed below.
    void gateHall()
    {
        box("SWITCH", 0, 0, 20);
        const char* words[] = {"CH10WROTA", "CH10WROTA1", "CH10WROTA2"};
        const char* markers[][2] = {{"A2A", "A2B"}, {"A3A", "A3B"}, {"A4A", "A4B"}};
        // The markers are listed as open, closed for each gate. The gates stand at x 300, 500 and
        // 700 and start at height 0, halfway between their markers, so they have room to move
        // either way.
        for (int i = 0; i < 3; ++i)
        {
            const float x = 300.0f + 200.0f * i;
            script(box("", x, 0, 10), words[i]);
            box(markers[i][0], x, 500, 2, 0, false);
            box(markers[i][1], x, -500, 2, 0, false);
        }
    }

    // Finds the gates by their words, as they have no names, and returns them in gateHall's order,
    // so an index here fits the tables of step lengths.
    std::vector<float> gateHeights() const
    {
        std::vector<float> out;
        for (const char* word : {"CH10WROTA", "CH10WROTA1", "CH10WROTA2"})
            out.push_back(positionOf(holdingWord(word)).y());
        return out;
    }
};

TEST_F(Chapter10LogicTest, TheRocksLoseEveryJointAndTheStonesFallAudibly)
{
    // Named rocks with joints, named rocks without any, and rocks of another name, which must keep
    // their joints and stay silent.
    struct Case
    {
        int joints;
        bool named;
    } cases[] = {{3, true}, {0, true}, {2, false}};
    for (const Case& c : cases)
    {
        // Each case starts from an empty world and an empty sound list, otherwise the rocks or
        // sounds of the case before would count in this one.
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        steps(1);
        played.clear();
        SceneObject* rocks = box(c.named ? "SKALY" : "ROCKS", 0, 300, 20, 5);
        for (int i = 0; i < c.joints; ++i)
        {
            btRigidBody* body = rocks->physics->body;
            // The first pivot is local to the rocks, the second is in the world. With the rocks at
            // height 300 both name the same point, for i = 2 the point (2, 300, 0), so the joints
            // hold them without a pull.
            physics->addJoint(new btPoint2PointConstraint(*body, btTypedConstraint::getFixedBody(),
                                                          btVector3(float(i), 0, 0), btVector3(float(i), 300, 0)));
        }
        fire("CH10SKALY");
        EXPECT_EQ(jointCount(rocks), c.named ? 0 : c.joints) << c.joints;
        steps(42);
        const std::vector<std::string> falling = {"anxiety1.wav", "pebbl1.wav", "pebbl2.wav", "pebbl4.wav"};
        // Compares the whole list, so an extra sound, a missing one or another order fails as
        // well.
        EXPECT_EQ(played, c.named ? falling : std::vector<std::string>()) << c.joints;
        EXPECT_TRUE(physics->globalScripts.empty()) << "the stone fall ends itself";
    }
}

TEST_F(Chapter10LogicTest, AJointTheRemovalCannotTakeEndsTheRockFallInsteadOfHangingIt)
{
    SceneObject* rocks = box("SKALY", 0, 300, 20, 5);
    btRigidBody* body = rocks->physics->body;
    // Put straight into the world, past the module's list: removing it changes nothing.
    auto* stray =
        new btPoint2PointConstraint(*body, btTypedConstraint::getFixedBody(), btVector3(0, 0, 0), btVector3(0, 300, 0));
    physics->getWorld()->addConstraint(stray, true);
    fire("CH10SKALY");
    EXPECT_EQ(jointCount(rocks), 1);
    steps(2);
    EXPECT_TRUE(hasPlayed("anxiety1.wav")) << "the sound still runs";
    // The test made this joint and has to take it out of the world before deleting it, or the
    // world would keep a pointer to freed memory.
    physics->getWorld()->removeConstraint(stray);
    delete stray;
}

TEST_F(Chapter10LogicTest, TheLiftGoesUpFastComesDownSlowAndKeepsItsStateInItsName)
{
    box("A1A", 0, 25, 2, 0, false);
    box("A1B", 0, 0, 2, 0, false);
    // The heights follow from the two speeds and the markers at 25 and 0. Going up, 21.6 + 5.4 =
    // 27 would pass the upper marker, so the lift stops at 25 and is renamed. Going down from 4,
    // it reaches 1.3, and the next 2.7 would pass 0, so it stops there and turns.
    struct Case
    {
        const char* startName;
        float startY;
        std::vector<float> heights;
        std::vector<const char*> names;
    } cases[] = {
        // Up 5.4 a step, renamed on the arriving step, down 2.7 from the next one.
        {"A1GORA",
         0,
         {5.4f, 10.8f, 16.2f, 21.6f, 25, 22.3f, 19.6f},
         {"A1GORA", "A1GORA", "A1GORA", "A1GORA", "A1DOL", "A1DOL", "A1DOL"}},
        // Any other name heads down first and turns at the bottom.
        {"LIFT", 4, {1.3f, 0, 5.4f}, {"LIFT", "A1GORA", "A1GORA"}},
    };
    for (const Case& c : cases)
    {
        SceneObject* lift = box(c.startName, 0, c.startY, 10);
        for (size_t i = 0; i < c.heights.size(); ++i)
        {
            // Fired by hand with the lift as owner, so one call is one move and no physics step is
            // needed between the readings.
            fire("CH10A1", lift);
            EXPECT_NEAR(positionOf(lift).y(), c.heights[i], kNear) << c.startName << " step " << i;
            EXPECT_EQ(nameOf(lift), c.names[i]) << c.startName << " step " << i;
        }
        SceneManager::getInstance()->removeObject(lift);
    }
}

TEST_F(Chapter10LogicTest, ALiftWithoutAMarkerBodyStaysWhereItIs)
{
    SceneObject* lift = box("A1GORA", 0, 0, 10);
    box("A1B", 0, -100, 2, 0, false);
    auto* bodiless = new SceneObject(nullptr, nullptr, SceneObject::kKindBodyless);
    named(bodiless, "A1A");
    // The upper marker can be found by its name but has no body to give a position; the lower one
    // is complete.
    SceneManager::getInstance()->addObject(bodiless);
    for (int i = 0; i < 3; ++i)
        fire("CH10A1", lift);
    EXPECT_NEAR(positionOf(lift).y(), 0, kNear);
    EXPECT_EQ(nameOf(lift), "A1GORA");
    // No expectation follows: the call only has to come back when there is no owner.
    fire("CH10A1", nullptr);
}

TEST_F(Chapter10LogicTest, ABodyOnTheFirstPlateSendsTheThreeGatesToTheirOpenMarkers)
{
    gateHall();
    // A second plate of the same name, pressed, drives nothing.
    box("SWITCH", 0, -300, 20);
    box("", 0, -270, 8, 1);
    // Gives the body time to settle on the second plate. The fast gates have then sunk at most 30
    // * 7.4 = 222 of the 500 to their markers, so the step measured next is a full one.
    steps(30);
    std::vector<float> before = gateHeights();
    steps(1);
    std::vector<float> after = gateHeights();
    const float closingSteps[] = {7.4f, 7.4f, 2.4f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i] - before[i], -closingSteps[i], kNear) << "unpressed, gate " << i << " heads down";

    SceneObject* weight = box("", 0, 30, 8, 1);
    // The weight has to land first; the gates turn only once the plate reports a contact.
    ASSERT_TRUE(stepUntil([&] { return named("SWITCH")->hasContact(); }, 60));
    before = gateHeights();
    steps(1);
    after = gateHeights();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(after[i] - before[i], closingSteps[i], kNear) << "pressed, gate " << i << " heads up";
    // Long enough for the slowest gate. After at most 91 closing steps it is about 218 below its
    // start and has some 718 to climb, while 400 steps at 2.4 cover 960.
    steps(400);
    for (float y : gateHeights())
        EXPECT_NEAR(y, 500, kNear) << "a gate rests at its marker";

    // A sensor on the plate does not hold it down.
    SceneManager::getInstance()->removeObject(weight);
    box("", 0, 25, 8, 0, false);
    steps(5);
    EXPECT_FALSE(named("SWITCH")->hasContact());
    // All five steps must count as unpressed: 5 * 7.4 = 37, so the first gate is at 463.
    EXPECT_NEAR(gateHeights()[0], 500 - 7.4f * 5, kNear);
}

TEST_F(Chapter10LogicTest, LampsAreLit160OfEvery280StepsEachOnItsOwnBeatWithACracklePerLight)
{
    person(0, 200);
    SceneObject* single = flickLamp(-50, 1);
    SceneObject* twin = flickLamp(50, 2);
    steps(1);
    // Two lamps with one identity could not be told apart by the comparison of beats at the end.
    ASSERT_NE(firstLight(single)->identity, firstLight(twin)->identity);
    struct Lamp
    {
        SceneObject* lamp;
        int lights;
    } lamps[] = {{single, 1}, {twin, 2}};
    std::vector<std::vector<Switch>> seen;
    const int start = physics->stepCount;
    for (const Lamp& l : lamps)
    {
        // Each lamp watched over the same steps of its own run of the counter.
        physics->stepCount = start;
        const std::vector<Switch> switches = switchesOver(l.lamp, 600);
        // 600 steps hold two full cycles of 280 with two switches each, so at least four are seen
        // and both the lit and the dark span get measured.
        ASSERT_GE(switches.size(), 4u);
        for (size_t i = 0; i + 1 < switches.size(); ++i)
        {
            EXPECT_NE(switches[i].lit, switches[i + 1].lit);
            // The time after a switch belongs to the state it began: 160 steps after lighting, 120
            // after going dark, together 280.
            EXPECT_EQ(switches[i + 1].step - switches[i].step, switches[i].lit ? 160 : 120);
        }
        // The crackle is expected at both kinds of switch, one for each light on the lamp: two for
        // the twin, though only its first light is watched.
        for (const Switch& s : switches)
            EXPECT_EQ(s.crackles, l.lights) << "step " << s.step;
        seen.push_back(switches);
    }
    EXPECT_NE(seen[0].front().step % 280, seen[1].front().step % 280) << "the lamps switch at different moments";
}

TEST_F(Chapter10LogicTest, TheLampsSwitchAtTheSameStepsInEveryRun)
{
    std::vector<int> runs[2];
    for (std::vector<int>& steps : runs)
    {
        // The second run creates its objects later in the same process, with the counter back at
        // 0. Equal lists show that the beat does not depend on what was created before.
        SceneManager::getInstance()->removeAllObjects();
        physics->stepCount = 0;
        person(0, 200);
        box("", 500, 500);
        SceneObject* lamp = flickLamp(0, 1);
        for (const Switch& s : switchesOver(lamp, 600))
            steps.push_back(s.step);
    }
    // Two empty lists would be equal too, so the comparison below needs this one.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Chapter10LogicTest, TheWhiteLightEndsTheChapterOnceThePlayerIsGone)
{
    watch("CH10END");
    // ELI with a body, ELI without one (its lights still act), and no ELI.
    enum class Eli
    {
        solid,
        bodiless,
        none
    };
    for (Eli kind : {Eli::solid, Eli::bodiless, Eli::none})
    {
        const bool withEli = kind != Eli::none;
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        steps(1);
        fired.clear();
        played.clear();
        sounds.clear();
        inGame = true;
        SceneObject* eli = nullptr;
        if (withEli)
        {
            if (kind == Eli::solid)
                eli = box("ELI", 0, 300);
            else
            {
                eli = named(new SceneObject(nullptr, nullptr, SceneObject::kKindBodyless), "ELI");
                SceneManager::getInstance()->addObject(eli);
            }
            // Two lights with different reds, so the checks below show that every light is turned
            // white and not just the first.
            for (float red : {0.2f, 0.4f})
            {
                LightProperties light;
                light.red = red;
                light.flicker = 4;
                eli->addAddition(new LightAdd(light));
            }
            // After this step the lights are put out by hand, so finding them on again can only be
            // the work of CH10DZ.
            steps(1);
            for (So_Addition* addition : eli->additions)
                if (auto* light = dynamic_cast<LightAdd*>(addition))
                    light->on = 0;
        }
        TestPlayer* who = person(0, 0);
        SceneObject* trigger = box("", 0, 0);
        fire("CH10DZ", trigger);
        EXPECT_FALSE(inGame);
        EXPECT_EQ(volumeOf("quake.wav"), 64);
        // One crackle for ELI as a whole, although it carries two lights, and none when there is
        // no ELI.
        EXPECT_EQ(std::count_if(played.begin(), played.end(), isElectro), withEli ? 1 : 0);
        if (eli)
            for (So_Addition* addition : eli->additions)
                if (auto* light = dynamic_cast<LightAdd*>(addition))
                {
                    EXPECT_EQ(light->on, 1);
                    EXPECT_FLOAT_EQ(light->properties.red, 1);
                    EXPECT_FLOAT_EQ(light->properties.green, 1);
                    EXPECT_FLOAT_EQ(light->properties.blue, 1);
                }
        steps(50);
        EXPECT_EQ(timesFired("CH10END"), 0) << "not while the player lives";
        SceneManager::getInstance()->removeObject(who);
        steps(50);
        // Read 50 steps after the player is gone, so it also shows that the ending does not fire
        // again in the steps that follow.
        EXPECT_EQ(timesFired("CH10END"), 1) << static_cast<int>(kind);
        EXPECT_TRUE(std::none_of(physics->globalScripts.begin(), physics->globalScripts.end(),
                                 [](const So_Addition* head) { return scriptHoldsWord(head, "CH10CHECKDEATH"); }))
            << "the check is gone";
    }
}

TEST_F(Chapter10LogicTest, TheEndingWithoutAnOwnerDoesNothing)
{
    // Set beforehand so that a change would show: with an owner, the word turns inGame off.
    inGame = true;
    steps(1);
    fire("CH10DZ");
    EXPECT_TRUE(inGame);
    EXPECT_FALSE(hasPlayed("quake.wav"));
    EXPECT_TRUE(physics->globalScripts.empty());
}

TEST_F(Chapter10LogicTest, EachPersonSaysItsOwnLineOnlyWhenSilent)
{
    for (unsigned n = 1; n <= 13; ++n)
    {
        Player* who = talker("P" + std::to_string(n), 100.0f * n, 0, 0, false);
        const std::string word = "CH10PERSON" + std::to_string(n);
        fire(word, who);
        // The second call comes while the first line is still being spoken and must add nothing,
        // so exactly one line is expected. The texts run from 364 for the first person to 376 for
        // the thirteenth.
        fire(word, who);
        EXPECT_EQ(speechOf(who), std::vector<std::string>{getText(363 + n)}) << word;
    }
    // A plain object is no person.
    SceneObject* stone = box("", 0, 500);
    fire("CH10PERSON1", stone);
}

TEST_F(Chapter10LogicTest, APersonFiredEveryStepRepeatsItsLineAfter20000Steps)
{
    Player* who = talker("P", 0, 0, 0, false);
    script(who, "CH10PERSON4");
    // The steps in which a line began: its timer jumps up.
    std::vector<int> began;
    int was = who->textTimer;
    // 100 steps more than one repeat takes: enough for a second start, too few for a third.
    for (int i = 0; i < 20100; ++i)
    {
        steps(1);
        // Between starts the timer does not rise by this much, so a jump of more than 1000 in one
        // step marks a new line.
        if (who->textTimer > was + 1000)
            began.push_back(physics->stepCount);
        was = who->textTimer;
    }
    ASSERT_EQ(began.size(), 2u);
    EXPECT_LE(began[0], 2);
    EXPECT_NEAR(began[1] - began[0], 20000, 2);
    ASSERT_NE(who->speechText, nullptr);
    // Person 4 speaks text 363 + 4 = 367, and the repeat has to be the same line.
    EXPECT_EQ(who->speechText->text, getText(367));
}
