#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"

// Chapter 14's words one at a time, on hand-built objects: the packs of enemies, the bar, the two
// devices, the remarks and the finale.

class Chapter14LogicTest : public ChapterObjectsTest
{
protected:
    void SetUp() override
    {
        ChapterObjectsTest::SetUp();
        if (IsSkipped())
            return;
        // The end word only notes its step here: the chapter's ending is the flow's to test.
        auto found = callbackRegistry.find("CH14END");
        if (found != callbackRegistry.end())
            savedEnd = found->second;
        callbackRegistry["CH14END"] = [this](SceneObject*, So_Addition*) { ++ends; };
    }

    void TearDown() override
    {
        if (savedEnd)
            callbackRegistry["CH14END"] = savedEnd;
        else
            callbackRegistry.erase("CH14END");
        ChapterObjectsTest::TearDown();
    }

    // A marker as the map makes them: a point that collides with nothing.
    SceneObject* marker(const std::string& name, float x, float y)
    {
        SceneObject* object = box(name, x, y, 4, 0, false);
        object->physics->kind = 0;
        return object;
    }

    // A device as the map makes it: a name, its own trigger, a light, a damage and two emitters.
    SceneObject* device(const std::string& name, const std::string& word)
    {
        SceneObject* object = box(name, 0, 0, 20);
        script(object, "TRIGGER -P LOCK " + word);
        LightProperties light;
        light.size = 200;
        light.red = 1;
        light.flicker = 2;
        object->addAddition(new LightAdd(light));
        object->addAddition(new ParticleEmiter(emitterAtRate(0.5f)));
        object->addAddition(new DamageAdd(10, 0));
        object->addAddition(new ParticleEmiter(emitterAtRate(0.25f)));
        return object;
    }

    static std::vector<float> rates(const SceneObject* object)
    {
        std::vector<float> found;
        for (const So_Addition* addition : object->additions)
        {
            EXPECT_EQ(addition->type, ParticleEmiter::kType) << "only emitters stay";
            if (addition->type == ParticleEmiter::kType)
                found.push_back(static_cast<const ParticleEmiter*>(addition)->properties.rate);
        }
        return found;
    }

    // What was played apart from the player's own breathing.
    std::vector<std::string> heard() const
    {
        std::vector<std::string> out;
        for (const std::string& name : played)
            if (name.rfind("breath", 0) != 0)
                out.push_back(name);
        return out;
    }

    ScriptCallback savedEnd;
    int ends = 0;
};

TEST_F(Chapter14LogicTest, EachPackStandsInARowFromItsMarkerWithItsSpeedAndSounds)
{
    struct Case
    {
        const char* word;
        const char* marker;
        int count;
        float spacing;
        float speed;
        std::vector<std::string> sounds;
    } cases[] = {
        {"CH14SPAWN2", "POTDEST", 6, 20, 200, {"kick2.wav", "anxiety11.wav"}},
        {"CH14SPAWN", "SPAWN1", 6, 10, 200, {"kick2.wav", "anxiety12.wav"}},
        {"CH14SS", "SS", 4, 10, 250, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        SceneManager::getInstance()->removeAllObjects();
        played.clear();
        SceneObject* at = marker(c.marker, 1000, 500);
        fire(c.word);
        // The enemies are in the scene at once; they must be drawn where they stand from the start.
        const std::vector<EvilPlayer*> pack = enemies();
        ASSERT_EQ(pack.size(), static_cast<size_t>(c.count));
        for (int i = 0; i < c.count; ++i)
        {
            const btVector3 where(1000 + c.spacing * i, 500, 0);
            EXPECT_LT(positionOf(pack[i]).distance(where), 0.001f) << i;
            EXPECT_LT(pack[i]->physics->previousTransform.getOrigin().distance(where), 0.001f) << i;
            EXPECT_EQ(pack[i]->statistics.speed, c.speed);
            EXPECT_EQ(pack[i]->state, EvilPlayer::kHunting);
            EXPECT_TRUE(pack[i]->waypoints.empty());
        }
        steps(1);
        EXPECT_EQ(heard(), c.sounds);
        // Nothing limits the packs: a second firing brings another.
        fire(c.word);
        steps(1);
        EXPECT_EQ(enemies().size(), static_cast<size_t>(2 * c.count));
        // Without its marker a word makes no enemies but sounds all the same.
        SceneManager::getInstance()->removeObject(at);
        const size_t before = enemies().size();
        played.clear();
        fire(c.word);
        steps(1);
        EXPECT_EQ(enemies().size(), before);
        EXPECT_EQ(heard(), c.sounds);
    }
}

TEST_F(Chapter14LogicTest, TheLastDeviceBringsAPackThatKeepsThePatrolPointOfTheCall)
{
    SceneObject* end = marker("ENDSP", 2000, 100);
    marker("ENDSP1", 1500, 100);
    fire("CH14DZIW2");
    // Moving the patrol point afterwards changes nobody's way.
    putAt(end, 0, 0);
    const std::vector<EvilPlayer*> pack = enemies();
    ASSERT_EQ(pack.size(), 6u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_LT(positionOf(pack[i]).distance(btVector3(1500 + 10.0f * i, 100, 0)), 0.001f) << i;
        ASSERT_EQ(pack[i]->waypoints.size(), 1u);
        EXPECT_LT(pack[i]->waypoints[0].distance(btVector3(2000, 100, 0)), 0.001f);
        EXPECT_EQ(pack[i]->statistics.speed, 250);
    }
    for (int i = 4; i < 6; ++i)
    {
        EXPECT_LT(positionOf(pack[i]).distance(btVector3(2000 + 10.0f * (i - 4), 100, 0)), 0.001f) << i;
        EXPECT_LT(pack[i]->physics->previousTransform.getOrigin().distance(positionOf(pack[i])), 0.001f);
        EXPECT_TRUE(pack[i]->waypoints.empty());
    }
    steps(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"kick1.wav", "anxiety5.wav"}));
    // Either marker missing: no enemies at all, the sounds still.
    SceneManager::getInstance()->removeObject(end);
    played.clear();
    fire("CH14DZIW2");
    steps(1);
    EXPECT_EQ(enemies().size(), 6u);
    EXPECT_EQ(heard(), (std::vector<std::string>{"kick1.wav", "anxiety5.wav"}));
}

TEST_F(Chapter14LogicTest, AShutDownDeviceKeepsOnlyItsEmittersAndTheFirstFallsSilent)
{
    for (const char* word : {"CH14DZIW1", "CH14DZIW2"})
    {
        SCOPED_TRACE(word);
        SceneManager::getInstance()->removeAllObjects();
        const std::string name = std::string("DZIW") + word[8];
        SceneObject* machine = device(name, word);
        fire(word);
        EXPECT_EQ(rates(machine), (std::vector<float>{0, 0.25f}));
        EXPECT_EQ(SceneManager::getInstance()->getObject(name), nullptr);
        // Nothing left on it to shut down or to find: a second firing passes it by.
        fire(word);
        EXPECT_EQ(rates(machine), (std::vector<float>{0, 0.25f}));
    }
    // Without an emitter the device just loses everything.
    SceneObject* bare = box("DZIW1", 0, 0);
    script(bare, "CH14MUZ");
    fire("CH14DZIW1");
    EXPECT_TRUE(bare->additions.empty());
}

TEST_F(Chapter14LogicTest, ADeviceShutDownByItsOwnTriggerFiresOnceAndSafely)
{
    SceneObject* machine = device("DZIW1", "CH14DZIW1");
    TestPlayer* who = person(0, 35);
    steps(3);
    ASSERT_EQ(rates(machine), (std::vector<float>{0, 0.25f}));
    EXPECT_EQ(timesPlayed("kick1.wav"), 1);
    // The player stays on it and leaves and comes back: its trigger is gone with the rest.
    putAt(who, 0, 300);
    steps(3);
    putAt(who, 0, 35);
    steps(3);
    EXPECT_EQ(timesPlayed("kick1.wav"), 1);
    EXPECT_EQ(machine->additions.size(), 2u);
}

TEST_F(Chapter14LogicTest, TheSwitchRemovesTheBarAtTheEndOfTheStep)
{
    box("BAR", 0, 0);
    physics->addScript(parseScript("LOCK CH14DZK REMOVESCRIPT"));
    steps(1);
    EXPECT_EQ(SceneManager::getInstance()->getObject("BAR"), nullptr);
    EXPECT_EQ(heard(), (std::vector<std::string>{"switch.wav", "electroend.wav"}));
    played.clear();
    fire("CH14DZK");
    steps(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"switch.wav", "electroend.wav"})) << "without the bar, the sounds";
}

TEST_F(Chapter14LogicTest, TheRemarksAreThePlayersAndTheirSoundsNeedNone)
{
    struct Case
    {
        const char* word;
        std::vector<std::string> said;
        std::vector<std::string> sounds;
    } cases[] = {
        {"CH14MUZ", {" ", getText(322), " ", getText(323)}, {"anxiety7.wav"}},
        {"CH14DZIW", {getText(324)}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        SceneManager::getInstance()->removeAllObjects();
        played.clear();
        fire(c.word);
        steps(1);
        EXPECT_EQ(heard(), c.sounds) << "no player";
        played.clear();
        person(0, 0);
        fire(c.word);
        EXPECT_EQ(speechOf(character()), c.said);
        steps(1);
        EXPECT_EQ(heard(), c.sounds);
    }
}

// The finale's timeline from the step in which it fires: the light steps down and the chapter ends,
// whichever of the player and the door's halves are there; the joint needs both halves, the lines
// only the player.
TEST_F(Chapter14LogicTest, TheFinaleFadesOutInStepsAndEndsTheChapter)
{
    struct Fade
    {
        int step;
        float target;
    } fades[] = {{1359, 0.09f}, {1478, 0.08f}, {1597, 0.07f}, {1716, 0.05f}, {1835, 0.03f}, {1954, 0}};
    struct Case
    {
        bool player, upperHalf, lowerHalf;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.player) + std::to_string(c.upperHalf) + std::to_string(c.lowerHalf));
        SceneManager::getInstance()->removeAllObjects();
        physics->removeAllScripts();
        ends = 0;
        played.clear();
        SceneObject* upper = box(c.upperHalf ? "KOK1" : "", 0, 200, 20, 0);
        SceneObject* lower = box(c.lowerHalf ? "KOK2" : "", 0, 0, 20, 5);
        if (c.player)
            person(300, 0);
        graphics->ambientTarget[0] = 0.1f;
        physics->addScript(parseScript("LOCK CH14DZIW3 REMOVESCRIPT"));
        steps(1);
        const int fired = physics->stepCount;
        EXPECT_EQ(heard(), (std::vector<std::string>{"kick1.wav", "anxiety10.wav"}));
        const bool joined = c.upperHalf && c.lowerHalf;
        ASSERT_EQ(jointCount(lower), joined ? 1 : 0);
        if (joined)
        {
            auto* joint = dynamic_cast<myGeneric6DofSpringConstraint*>(upper->physics->body->getConstraintRef(0));
            ASSERT_NE(joint, nullptr);
            EXPECT_EQ(&joint->getRigidBodyA(), upper->physics->body);
            EXPECT_EQ(&joint->getRigidBodyB(), lower->physics->body);
            EXPECT_TRUE(joint->getFrameOffsetA() == btTransform::getIdentity());
            EXPECT_TRUE(joint->getFrameOffsetB() == btTransform::getIdentity());
        }
        if (c.player)
        {
            const std::vector<std::string> said = speechOf(character());
            ASSERT_EQ(said.size(), 14u);
            for (int n = 0; n < 7; ++n)
                EXPECT_EQ(said[2 * n + 1], getText(325 + n));
        }
        float before = 0.1f;
        for (const Fade& f : fades)
        {
            steps(fired + f.step - 1 - physics->stepCount);
            EXPECT_FLOAT_EQ(graphics->ambientTarget[0], before) << f.step;
            steps(1);
            EXPECT_FLOAT_EQ(graphics->ambientTarget[0], f.target) << f.step;
            before = f.target;
        }
        steps(fired + 2252 - physics->stepCount);
        EXPECT_EQ(ends, 0);
        steps(1);
        EXPECT_EQ(ends, 1);
        if (joined)
        {
            EXPECT_LT(positionOf(lower).distance(positionOf(upper)), 2.0f) << "the halves are held together";
        }
    }
}
