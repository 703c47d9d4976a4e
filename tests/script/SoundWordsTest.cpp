#include "script/ScriptTestSupport.h"

#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {
// A body without gravity that the test moves by hand, heard from where it stands, so that the
// volume a word asks for is the volume the mixer gets.
class SoundWordsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        startSounds();
        SoundManager::listenerPosition = [this](float& x, float& y) {
            x = listenerX;
            y = listenerY;
        };
        crate = addBox(100, 200, 5, 5, 1);
        crate->physics->body->setGravity(btVector3(0, 0, 0));
        listenAt(crate);
    }

    void listenAt(const SceneObject* object)
    {
        const btVector3& at = object->physics->body->getWorldTransform().getOrigin();
        listenerX = at.x();
        listenerY = at.y();
    }

    void setVelocity(const btVector3& linear, const btVector3& angular = btVector3(0, 0, 0))
    {
        crate->physics->body->setLinearVelocity(linear);
        crate->physics->body->setAngularVelocity(angular);
    }

    // Runs a script of the object once, as the object's update does, heard where it stands.
    void runOnce(So_Addition* script, SceneObject* owner = nullptr)
    {
        owner = owner ? owner : crate;
        listenAt(owner);
        script->update(owner);
    }

    // "Play name 60", "Volume name 12", "Stop name": the events of one file.
    std::vector<std::string> eventsOf(const std::string& name) const
    {
        static const char* kinds[] = {"Play", "Volume", "Stop", "Music", "MusicFade"};
        std::vector<std::string> list;
        for (const SoundEvent& event : sounds)
            if (event.name == name)
                list.push_back(std::string(kinds[event.kind]) +
                               (event.kind == SoundEvent::Stop ? "" : " " + std::to_string(event.volume)));
        return list;
    }

    using Events = std::vector<std::string>;
    SceneObject* crate = nullptr;
    float listenerX = 0;
    float listenerY = 0;
};
} // namespace

TEST_F(SoundWordsTest, MapVolumesAreHeldToTheMixersRange)
{
    struct Case
    {
        const char* script;
        Events heard;
    };
    const Case cases[] = {
        {"SOUND whisp.wav -V 500 X", {"Play 128"}},
        {"SOUND whisp.wav -V -7 X", {"Play 0"}},
        {"SOUNDSOURCE whisp.wav -V 900 X", {"Play 128"}},
        {"SOUNDSOURCE whisp.wav -V -3 X", {}},
    };
    for (const Case& c : cases)
    {
        sounds.clear();
        std::unique_ptr<So_Addition> script(parseScript(c.script));
        runOnce(script.get());
        EXPECT_EQ(eventsOf("whisp.wav"), c.heard) << c.script;
    }
}

TEST_F(SoundWordsTest, ADistanceSoundIsHeardOnlyWithinRange)
{
    std::unique_ptr<So_Addition> script(parseScript("SOUND whisp.wav -P X"));
    struct Case
    {
        float away;
        Events heard;
    };
    // At 500 units the distance e = 500 + 0.001 * 500^2 = 750 gives 128 - 750 / 2000 * 128 = 80.
    const Case cases[] = {{0, {"Play 128"}}, {500, {"Play 80"}}, {1000, {}}, {1500, {}}};
    for (const Case& c : cases)
    {
        sounds.clear();
        listenAt(crate);
        listenerX += c.away;
        script->update(crate);
        EXPECT_EQ(eventsOf("whisp.wav"), c.heard) << c.away;
    }
}

TEST_F(SoundWordsTest, ASoundSourceBelongsToItsObjectAndStopsWithIt)
{
    crate->addAddition(parseScript("SOUNDSOURCE lap.wav -V 90"));
    steps(3);
    ASSERT_EQ(eventsOf("lap.wav"), (Events{"Play 90", "Volume 90", "Volume 90"}));
    for (const SoundEvent& event : sounds)
        EXPECT_EQ(event.owner, soundOwnerOf(crate)) << "the object owns the loop, not the element";

    auto* source = static_cast<SoundSourceAdd*>(crate->getAddition(SoundSourceAdd::kType));
    ASSERT_NE(source, nullptr);
    source->setVolume(200);
    EXPECT_EQ(source->volume, 128);
    source->setVolume(-40);
    EXPECT_EQ(source->volume, 0);
    source->setVolume(45);
    steps(1);
    EXPECT_EQ(eventsOf("lap.wav").back(), "Volume 45");

    SceneManager::getInstance()->removeObject(crate);
    EXPECT_EQ(eventsOf("lap.wav").back(), "Stop");
    EXPECT_EQ(sounds.back().owner, soundOwnerOf(crate));
}

TEST_F(SoundWordsTest, AMovingSoundIsHeardAboveThirtyUnitsASecond)
{
    std::unique_ptr<So_Addition> script(parseScript("MOVSOUND lap.wav -V 70"));
    struct Case
    {
        float speed;
        Events heard;
    };
    const Case cases[] = {{10, {}}, {30, {}}, {30.5f, {"Play 70"}}, {-80, {"Volume 70"}}, {30, {"Stop"}}, {0, {}}};
    for (const Case& c : cases)
    {
        sounds.clear();
        setVelocity(btVector3(0, c.speed, 0));
        runOnce(script.get());
        EXPECT_EQ(eventsOf("lap.wav"), c.heard) << c.speed;
    }
}

TEST_F(SoundWordsTest, AStaticPlatformIsHeardInTheStepsInWhichItMoved)
{
    SceneObject* platform = addBox(-50, 20, 10, 2, 0);
    std::unique_ptr<So_Addition> script(parseScript("MOVSOUND lap.wav"));
    struct Case
    {
        float dx;
        Events heard;
    };
    // The first update counts as still: there is no earlier place to compare with.
    const Case cases[] = {{0, {}}, {3, {"Play 128"}}, {3, {"Volume 128"}}, {0, {"Stop"}}, {0, {}}};
    for (const Case& c : cases)
    {
        sounds.clear();
        platform->move(c.dx, 0);
        runOnce(script.get(), platform);
        EXPECT_EQ(eventsOf("lap.wav"), c.heard) << c.dx;
    }
}

TEST_F(SoundWordsTest, AVelocitySoundFollowsTheSpeedAndNeverGoesBelowOne)
{
    std::unique_ptr<So_Addition> script(parseScript("VSOUND lap.wav -V 5"));
    struct Case
    {
        btVector3 linear;
        btVector3 angular;
        const char* heard;
    };
    const Case cases[] = {
        {btVector3(0, 0, 0), btVector3(0, 0, 0), "Play 1"},
        {btVector3(0, 0.05f, 0), btVector3(0, 0, 0), "Volume 1"},
        {btVector3(0, 0, 0), btVector3(0, 0, 1.5f), "Volume 75"},
        {btVector3(40.7f, 0, 0), btVector3(0, 0, 0), "Volume 40"},
        {btVector3(0, -900, 0), btVector3(0, 0, 0), "Volume 128"},
    };
    for (const Case& c : cases)
    {
        sounds.clear();
        setVelocity(c.linear, c.angular);
        runOnce(script.get());
        ASSERT_EQ(eventsOf("lap.wav").size(), 1u);
        EXPECT_EQ(eventsOf("lap.wav")[0], c.heard) << c.linear.length() << " " << c.angular.length();
    }
}

TEST_F(SoundWordsTest, ACreakPicksItsSoundByTheDirectionAndFollowsTheSpeed)
{
    std::unique_ptr<So_Addition> script(parseScript("CREAK pebbl1.wav pebbl2.wav"));
    struct Case
    {
        float vy;
        const char* file;
        const char* heard;
    };
    const Case cases[] = {
        {-50, "pebbl1.wav", "Play 50"},
        {-20, "pebbl1.wav", "Volume 20"},
        {300, "pebbl2.wav", "Play 128"},
    };
    for (const Case& c : cases)
    {
        sounds.clear();
        setVelocity(btVector3(0, c.vy, 0));
        runOnce(script.get());
        EXPECT_EQ(eventsOf(c.file), Events{c.heard}) << c.vy;
    }
}

TEST_F(SoundWordsTest, ASqueakSoundsOncePerPassThroughTheMiddleOfItsJoint)
{
    auto* hinge = new myGeneric6DofSpringConstraint(*fixedBody(), *crate->physics->body,
                                                    crate->physics->body->getWorldTransform(), btTransform::getIdentity());
    hinge->setAngularLowerLimit(btVector3(0, 0, -1));
    hinge->setAngularUpperLimit(btVector3(0, 0, 1));
    physicsModule->addJoint(hinge);
    std::unique_ptr<So_Addition> script(parseScript("SQUEAK pebbl1.wav pebbl2.wav"));
    auto turnTo = [&](float angle, float spin) {
        btTransform& t = crate->physics->body->getWorldTransform();
        t.setRotation(btQuaternion(btVector3(0, 0, 1), angle));
        setVelocity(btVector3(0, 0, 0), btVector3(0, 0, spin));
    };
    struct Case
    {
        float angle;
        float spin;
        Events first;
        Events second;
    };
    // Volume 20 x the spin, the first file turning counter-clockwise; silent until the door has
    // left the band of 0.1 around the middle.
    const Case cases[] = {
        {0.05f, 2, {"Play 40"}, {}}, {0.0f, 2, {}, {}}, {0.5f, -3, {}, {}}, {0.02f, -3, {}, {"Play 60"}},
    };
    for (const Case& c : cases)
    {
        sounds.clear();
        turnTo(c.angle, c.spin);
        runOnce(script.get());
        EXPECT_EQ(eventsOf("pebbl1.wav"), c.first) << c.angle;
        EXPECT_EQ(eventsOf("pebbl2.wav"), c.second) << c.angle;
    }
}
