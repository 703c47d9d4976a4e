/*
 * Drives the chapter 15 words on a small scene built in code and checks their effects by exact
 * step. A test stores a secrets string, builds the hall, starts the check script and then moves
 * the physics counter to chosen steps before and at an expected event. The sound recorder stamps
 * what it hears with the same step count, so sounds, lights and the player's lock are compared on
 * one time scale. Objects, scripts, the config and globals such as levelState and movementLocked
 * are shared state, so the loops that run several cases reset what they use before building again.
 */
#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "graphicsModule/GraphicsObjecte.h"

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

// Chapter 15's words on a hand-built hall: the final check with its markers and verdict, its
// faults (missing markers, a missing trapdoor, two check scripts), the gates and the tips.

namespace {
// Offsets are counted from the value startCheck returns. If that is 1, S1 lights at 60, S14 at 1 +
// 826 = 827 and the verdict falls at 886, one more interval after the last marker.
constexpr int kFirstMarkerAt = 59;
constexpr int kLastMarkerAt = 14 * 59;
constexpr int kVerdictAt = 15 * 59;

// Turns an EngineError from the lookup into an empty string, so a test can compare the result
// instead of being ended by the exception.
std::string storedSecrets()
{
    try
    {
        return getModifier("SECRETS");
    }
    catch (const EngineError&)
    {
        return std::string();
    }
}
} // namespace

class Chapter15LogicTest : public ChapterObjectsTest
{
protected:
    void SetUp() override
    {
        ChapterObjectsTest::SetUp();
        // A skip raised in the base set-up only returns from that function, so it has to be asked
        // for here before going on.
        if (IsSkipped())
            return;
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
            {
                played.push_back(event.name);
                // A sound is heard while its step is still running, before the counter has gone
                // up. Adding 1 gives the value the counter shows once that step is done, which is
                // what startCheck and stepTo work with.
                heard.push_back({event.name, physics->stepCount + 1});
            }
        };
    }

    // The hall: the fourteen markers, the trapdoor held by one joint, the gate and the targets.
    void buildHall(bool withTrapdoor = true, int missingMarker = 0)
    {
        person(0, 0);
        for (int n = 1; n <= 14; ++n)
        {
            if (n == missingMarker)
                continue;
            // The markers stand 100 apart, S1 at x -600 and S14 at x 700.
            SceneObject* marker = box("S" + std::to_string(n), -700 + 100.0f * n, 300, 5);
            LightProperties light;
            light.size = 100;
            light.red = light.green = light.blue = 0.5f;
            light.flicker = 3;
            marker->addAddition(new LightAdd(light));
        }
        if (withTrapdoor)
        {
            SceneObject* trapdoor = box("ZAPAD", 0, -30, 20, 1);
            // Without gravity the trapdoor stays where it is even when its joint is gone, so the
            // tests judge it by its joint count. This must follow the creation of the body,
            // because Bullet sets a body's gravity when it is added to the world.
            trapdoor->physics->body->setGravity(btVector3(0, 0, 0));
            physicsModule->addJoint(new btPoint2PointConstraint(*trapdoor->physics->body, btVector3(0, 0, 0)));
        }
        box("CHARDEST", 500, 20, 5, 0, false);
        box("LOGODEST", 500, 600, 5, 0, false);
        box("BRAMA", 300, 50, 20);
        box("BRAMADEST", 300, 350, 5, 0, false);
    }

    // The dummy driver's channels never end by themselves: a new hall starts with all of them free.
    static void silence()
    {
        for (const char* sound : {"kick1.wav", "kick2.wav", "clunk1.wav", "minibell.wav"})
            SoundManager::getInstance()->stop(sound);
    }

    static void storeSecrets(const std::string& value)
    {
        // The whole config is replaced, so nothing an earlier case recorded survives. An empty
        // value leaves the SECRETS line out altogether.
        Engine::getInstance()->config.replaceContent(std::string(kDefaultConfigText) +
                                                     (value.empty() ? "" : "\r\nSECRETS " + value));
    }

    // Starts the check inside one step; that step, as the counter reads after it.
    int startCheck()
    {
        // The word runs as a global script, with no trigger object and no player contact needed.
        physics->addScript(parseScript("LOCK CH15CHECKSECRET REMOVESCRIPT"));
        steps(1);
        return physics->stepCount;
    }

    // Takes an absolute counter value, not a distance, so successive calls must not go backwards.
    void stepTo(int step) { steps(step - physics->stepCount); }

    // Null when the marker is missing or carries no light, which lets lit and green simply answer
    // false for it.
    static LightAdd* lightOf(int n)
    {
        SceneObject* marker = SceneManager::getInstance()->getObject("S" + std::to_string(n));
        return marker ? dynamic_cast<LightAdd*>(marker->getAddition(LightAdd::kType)) : nullptr;
    }

    // Red or green alone must be full. An untouched marker has red 0.5 and green 0.5, which also
    // add up to 1, so only the test for zero blue tells it from a lit one.
    static bool lit(int n)
    {
        const LightAdd* light = lightOf(n);
        return light && light->properties.red + light->properties.green == 1.0f && light->properties.blue == 0;
    }

    static bool green(int n) { return lit(n) && lightOf(n)->properties.green == 1.0f; }

    // Steps come back in the order heard, so front() is the first time the sound was played.
    std::vector<int> stepsOf(const std::string& name) const
    {
        std::vector<int> found;
        for (const auto& [sound, step] : heard)
            if (sound == name)
                found.push_back(step);
        return found;
    }

    std::vector<std::pair<std::string, int>> heard;
};

TEST_F(Chapter15LogicTest, TheMarkersLightOneEveryFiftyNineStepsAndTheVerdictFollows)
{
    struct Case
    {
        // The leftmost digit is the last secret, the next one belongs to S14 and the rightmost to
        // S1.
        const char* secrets;
        int found; // markers lit green, from S1 on
        // Decided by all fifteen digits, not by the green markers alone: the second and third
        // cases both show 13 green, but the leading 1 of the second brings its total to 14 and it
        // passes.
        bool passes;
    } cases[] = {
        {"011111111111111", 14, true},
        {"101111111111111", 13, true},
        {"001111111111111", 13, false},
        {"", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.secrets);
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        heard.clear();
        silence();
        // Cleared so that the 15 seen at the verdict must come from this case's check.
        levelState[0] = 0;
        movementLocked = false;
        storeSecrets(c.secrets);
        buildHall();
        const int s = startCheck();
        stepTo(s + kFirstMarkerAt - 1);
        EXPECT_FALSE(lit(1));
        stepTo(s + kFirstMarkerAt);
        EXPECT_TRUE(lit(1));
        EXPECT_TRUE(movementLocked);
        stepTo(s + kLastMarkerAt - 1);
        EXPECT_FALSE(lit(14));
        stepTo(s + kLastMarkerAt);
        for (int n = 1; n <= 14; ++n)
            EXPECT_EQ(green(n), n <= c.found) << n;
        EXPECT_EQ(stepsOf("kick1.wav").size(), size_t(c.found));
        EXPECT_EQ(stepsOf("kick2.wav").size(), size_t(14 - c.found));
        // S1 is the first marker reached, and it is green in the cases that have any green at all,
        // so the first kick is kick1 there and kick2 when nothing was found.
        EXPECT_EQ(c.found ? stepsOf("kick1.wav").front() : stepsOf("kick2.wav").front(), s + kFirstMarkerAt);

        stepTo(s + kVerdictAt - 1);
        EXPECT_EQ(SceneManager::getInstance()->getObject("OLDCHAR"), nullptr);
        EXPECT_TRUE(movementLocked);
        SceneObject* gate = named("BRAMA");
        // Read one step before the verdict, because the gate already makes its first move of 2.2
        // in the verdict step itself.
        const float gateY = positionOf(gate).y();
        stepTo(s + kVerdictAt);
        EXPECT_EQ(levelState[0], 15);
        if (c.passes)
        {
            EXPECT_FALSE(movementLocked) << "free at the verdict";
            SceneObject* old = named("OLDCHAR");
            ASSERT_NE(old, nullptr);
            EXPECT_NE(old->asPlayer(), nullptr);
            EXPECT_LT(distance(old, 500, 20), 1.0f);
            // LOGODEST lies at the same spot, so the search by position has to pass over named
            // objects.
            SceneObject* logo = nullptr;
            for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
                if (distance(object, 500, 600) < 0.01f && !object->name())
                    logo = object;
            ASSERT_NE(logo, nullptr) << "an unnamed logo at LOGODEST";
            EXPECT_TRUE(dynamic_cast<GraphicsObjecte*>(logo->graphics)->unlit);
            EXPECT_NEAR(positionOf(gate).y() - gateY, 2.2f, 0.001f);
            steps(1);
            EXPECT_NEAR(positionOf(gate).y() - gateY, 4.4f, 0.001f);
            // Passing sets the leading digit. The first case goes from 14 to 15 ones, while the
            // second already had it and stays at 14, so the tip's count differs between them.
            const std::string withLast = "1" + std::string(c.secrets).substr(1);
            EXPECT_EQ(storedSecrets(), withLast);
            EXPECT_EQ(tipShown(), getText(377) + " (" + std::to_string(std::count(withLast.begin(), withLast.end(), '1')) +
                                      "/15)");
            EXPECT_EQ(jointCount(named("ZAPAD")), 1);
            // Runs past the 99 steps after which a failed check frees the player, to show no late
            // change of the lock. It also lets the gate finish: 300 at 2.2 a step takes 137 steps.
            steps(200);
            EXPECT_FALSE(movementLocked);
        }
        else
        {
            EXPECT_EQ(jointCount(named("ZAPAD")), 0);
            EXPECT_EQ(stepsOf("clunk1.wav"), std::vector<int>{s + kVerdictAt});
            EXPECT_EQ(SceneManager::getInstance()->getObject("OLDCHAR"), nullptr);
            EXPECT_EQ(storedSecrets(), std::string(c.secrets));
            // After a failure the lock outlasts the verdict by 99 steps, so it is checked on both
            // sides of that edge.
            stepTo(s + kVerdictAt + 98);
            EXPECT_TRUE(movementLocked);
            stepTo(s + kVerdictAt + 99);
            EXPECT_FALSE(movementLocked);
        }
        // A failed check leaves the gate at its starting height of 50.
        EXPECT_FLOAT_EQ(positionOf(named("BRAMA")).y(), c.passes ? 350 : 50);
    }
}

TEST_F(Chapter15LogicTest, AHallWithPiecesMissingStillGivesItsVerdictAndFreesThePlayer)
{
    struct Case
    {
        bool trapdoor;
        int missingMarker;
        const char* secrets;
    } cases[] = {{true, 7, "001111111111111"}, {false, 0, "001111111111111"}, {true, 7, "111111111111111"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.missingMarker) + (c.trapdoor ? " with trapdoor" : " without"));
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        heard.clear();
        silence();
        levelState[0] = 0;
        storeSecrets(c.secrets);
        buildHall(c.trapdoor, c.missingMarker);
        const int s = startCheck();
        stepTo(s + kVerdictAt - 1);
        EXPECT_TRUE(movementLocked);
        EXPECT_EQ(stepsOf("kick1.wav").size() + stepsOf("kick2.wav").size(), 14u) << "a missing marker still kicks";
        stepTo(s + kVerdictAt);
        EXPECT_EQ(levelState[0], 15);
        stepTo(s + kVerdictAt + 99);
        EXPECT_FALSE(movementLocked);
        // The second digit can stand for the verdict only with the strings of this table. A string
        // like 101111111111111 passes with a 0 there.
        EXPECT_EQ(stepsOf("clunk1.wav").size(), c.trapdoor && c.secrets[1] == '0' ? 1u : 0u);
        EXPECT_EQ(SceneManager::getInstance()->getObject("OLDCHAR") != nullptr, c.secrets[1] == '1');
    }
}

// The second script starts 21 steps after the first, 20 here and one inside startCheck, so both
// run together for most of the row. Fourteen kicks in total, not 28, show that the markers are not
// lit twice.
TEST_F(Chapter15LogicTest, ASecondCheckScriptEndsWithoutFreezingThePlayerAgain)
{
    storeSecrets("011111111111111");
    buildHall();
    startCheck();
    steps(20);
    startCheck();
    ASSERT_TRUE(stepUntil([] { return levelState[0] == 15; }, kVerdictAt));
    EXPECT_EQ(stepsOf("kick1.wav").size(), 14u) << "both scripts light the same row once";
    // Long enough for the later script to reach its own end, so a second freeze or a leftover
    // script would show.
    steps(200);
    EXPECT_FALSE(movementLocked);
    EXPECT_EQ(physics->globalScripts.size(), 0u) << "both check scripts are gone";
}

TEST_F(Chapter15LogicTest, TheGatesSlideToTheirTargetsAndTheSecondLegFollowsTheFirst)
{
    person(0, 0);
    SceneObject* gate = box("BRAMA1", 0, 0, 20);
    box("BRAMADEST1", 0, 50, 5, 0, false);
    box("BRAMADEST2", 0, 100, 5, 0, false);
    fire("CH15BRAMA1I");
    for (int step = 1; step <= 9; ++step)
    {
        steps(1);
        // Nine steps of 5.2 reach 46.8. The tenth would pass 50, so the gate stops there and the
        // second leg adds its 1.2 in the same step, giving 51.2.
        EXPECT_NEAR(positionOf(gate).y(), 5.2f * step, 0.001f) << step;
    }
    steps(1);
    EXPECT_NEAR(positionOf(gate).y(), 50 + 1.2f, 0.001f) << "the second leg starts in the arrival step";
    // The exact comparison holds because the gate lands on its target instead of overshooting: the
    // remaining 48.8 at 1.2 a step needs 41 steps, the last one shortened.
    ASSERT_TRUE(stepUntil([&] { return positionOf(gate).y() == 100; }, 60));
    steps(1);
    EXPECT_EQ(physics->globalScripts.size(), 0u);

    // Already at the first stop: the second leg starts at once. A missing target ends the leg.
    putAt(gate, 0, 50);
    fire("CH15BRAMA1I");
    steps(1);
    EXPECT_NEAR(positionOf(gate).y(), 50 + 1.2f, 0.001f);
    // The second leg is still under way here and would otherwise go on beside the newly fired
    // word.
    physics->removeAllScripts();
    SceneManager::getInstance()->removeObject(named("BRAMADEST2"));
    fire("CH15BRAMA1I");
    steps(20);
    EXPECT_EQ(physics->globalScripts.size(), 0u);
    fire("CH15BRAMA");
    steps(1);
    EXPECT_EQ(physics->globalScripts.size(), 0u) << "no BRAMA at all";
}

TEST_F(Chapter15LogicTest, TheTipsRingAndTheLastOneLeadsToTheOldMansWords)
{
    struct Case
    {
        const char* word;
        std::string text;
    } cases[] = {
        {"CH15TE1", getText(378)},
        {"CH15TE2", getText(169) + " " + getText(171)},
        {"CH15TE3", getText(169) + " " + getText(173)},
        {"CH15TE4", getText(169) + " " + getText(181)},
        {"CH15TE5", getText(169) + " " + getText(172)},
    };
    for (const Case& c : cases)
    {
        played.clear();
        fire(c.word);
        EXPECT_EQ(tipShown(), c.text) << c.word;
        // Comparing the whole list also rules out a second ring or any other sound.
        EXPECT_EQ(played, std::vector<std::string>{"minibell.wav"}) << c.word;
        steps(400);
        EXPECT_EQ(tipShown(), c.text) << "no script hides it";
    }

    // With the old man there, and after a failed check without him.
    for (bool withOld : {true, false})
    {
        SCOPED_TRACE(withOld);
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        TestPlayer* who = person(0, 0);
        Player* old = withOld ? talker("OLDCHAR", 100, 0, 0, false) : nullptr;
        physics->addScript(parseScript("LOCK CH15TE2 REMOVESCRIPT"));
        steps(1);
        // The word ran in the step just made, so the talk is due 149 steps after this value.
        const int t = physics->stepCount;
        stepTo(t + 148);
        EXPECT_TRUE(who->lines.empty());
        stepTo(t + 149);
        if (old)
        {
            EXPECT_EQ(speechOf(old), (std::vector<std::string>{getText(379)}));
        }
        using Lines = std::vector<std::pair<std::string, int>>;
        // The player's answer sits behind a blank line of 150, and both are the same whether or
        // not the old man is there to speak first.
        const Lines answer = {{" ", 150}, {getText(380), 200}};
        EXPECT_EQ(Lines(who->lines.begin(), who->lines.end()), answer);
    }
}
