/*
 * Checks chapter 11's word logic step by step: a test builds a few bodies, fires a word or lets
 * the world run, then reads back joints, lights, the plate's count and recorded sounds. The
 * fixture's recorder fills a list of sound events that its helpers search. Tests write the plate's
 * count directly, so a long hold need not be stepped through. Tests that vary joints or contacts
 * tear down the shared scene before each case, so objects and names from the last case cannot
 * answer for the next.
 */
#include "chapters/ChapterObjects.h"

#include "levels/LevelActions.h"
#include "physicsModule/btFixedWorld.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <btBulletDynamicsCommon.h>

// Chapter 11's words one at a time, on hand-built objects: the wheel and the cart, the plate and
// the trapdoor, the power ball and the player's lines.

namespace {
// A reference into the shared level state, not a copy: writing it moves the logic's own counter,
// and reading it shows what the logic made of it.
int32_t& plateCount = levelState[9];
} // namespace

// The lamp and weight pointers are set by pressedPlate() and belong to the current scene, so they
// are stale once SceneManager is destroyed, until pressedPlate() runs again.
class Chapter11LogicTest : public ChapterObjectsTest
{
protected:
    void SetUp() override
    {
        ChapterObjectsTest::SetUp();
        if (IsSkipped())
            return;
        // Every squeak event, with its volume: the plate changes a playing squeak's volume.
        SoundManager::recorder = [this](const SoundEvent& event) {
            // Only starts go into the played list, so a volume change or a stop does not add to
            // timesPlayed().
            if (event.kind == SoundEvent::Play)
                played.push_back(event.name);
            squeaks.push_back(event);
        };
    }

    // Joins the body to the world at its centre, as map joints hold a thing in place.
    static void holdToWorld(SceneObject* object)
    {
        // Each call adds one more joint at the same point, so calling it n times raises the body's
        // joint count by n. Going through physicsModule makes the joint one the module knows and
        // can remove.
        btRigidBody* body = object->physics->body;
        physicsModule->addJoint(new btPoint2PointConstraint(*body, *fixedBody(), btVector3(0, 0, 0),
                                                            body->getWorldTransform().getOrigin()));
    }

    // The plate at the world's origin (heard at full volume wherever the listener is), pressed by a
    // box resting on it, and the lamp above it.
    SceneObject* pressedPlate()
    {
        SceneObject* plate = box("", 0, 0, 40, 0);
        script(plate, "CH11PUSH");
        weight = box("", 0, 20, 9, 1);
        lamp = box("LAT", 0, 200, 5);
        LightProperties light;
        light.size = 100;
        light.red = light.green = light.blue = 0.7f;
        lamp->addAddition(new LightAdd(light));
        // Lets the weight settle into contact. The script is already on the plate and may count
        // during these steps, so tests set plateCount themselves afterwards.
        steps(30);
        return plate;
    }

    // The trapdoor with this many joints.
    SceneObject* trapdoor(int joints)
    {
        SceneObject* door = box("ZAPAD", 500, 0, 40, 1);
        for (int i = 0; i < joints; ++i)
            holdToWorld(door);
        return door;
    }

    // The last volume the squeak was given; -1 when it was never heard.
    int squeakVolume() const
    {
        // The list is read from the oldest event to the newest, so the last match wins.
        int volume = -1;
        for (const SoundEvent& event : squeaks)
            if (event.name == "pisk.wav" && event.kind != SoundEvent::Music)
                volume = event.volume;
        return volume;
    }

    // The last sound event of the owner's channels.
    const SoundEvent* lastEventOf(const SceneObject* owner) const
    {
        // Searched from the newest event back. The pointer goes into the squeaks vector, so it
        // holds only until another event is recorded or the list is cleared.
        for (auto event = squeaks.rbegin(); event != squeaks.rend(); ++event)
            if (event->owner == soundOwnerOf(owner))
                return &*event;
        return nullptr;
    }

    float latBlue() const { return dynamic_cast<LightAdd*>(lamp->getAddition(LightAdd::kType))->properties.blue; }

    SceneObject* lamp = nullptr;
    SceneObject* weight = nullptr;
    std::vector<SoundEvent> squeaks;
};

TEST_F(Chapter11LogicTest, TheSqueakGrowsEveryNineHeldStepsUpToFullVolumeAndLATTurnsBlue)
{
    struct Case
    {
        int count;
        int volume;
        // Blue is the count over 600 with no upper limit: 9 gives 0.015 and 1161 gives 1.935.
        // Volume is the whole part of count / 9, capped at 128: 300 gives 33, while 1161 would
        // give 129 and stays at 128. Below 9 it would be 0, and no sound is started.
        float blue;
    } cases[] = {{1, -1, 1 / 600.0f}, {8, -1, 8 / 600.0f}, {9, 1, 0.015f},      {300, 33, 0.5f},
                 {600, 66, 1.0f},     {1152, 128, 1.92f},  {1161, 128, 1.935f}, {5000, 128, 5000 / 600.0f}};
    // No trapdoor: the count runs on past ten seconds.
    SceneObject* plate = pressedPlate();
    for (const Case& c : cases)
    {
        // With the squeak halted, each case has to start it afresh. That is why a count such as
        // 300, not a multiple of nine, still reports its volume.
        SoundManager::getInstance()->haltOwner(soundOwnerOf(plate));
        squeaks.clear();
        // One less than the case's count, because the firing below adds one.
        plateCount = c.count - 1;
        fire("CH11PUSH", plate, plate->additions.back());
        EXPECT_EQ(plateCount, c.count);
        EXPECT_EQ(squeakVolume(), c.volume) << c.count;
        EXPECT_NEAR(latBlue(), c.blue, 1e-4f) << c.count;
    }
}

TEST_F(Chapter11LogicTest, ReleasingThePlateEndsTheCountTheSqueakAndTheBlue)
{
    SceneObject* plate = pressedPlate();
    // Drops whatever was counted while the weight settled, so 599 steps give exactly 599, and 599
    // / 9 gives volume 66.
    plateCount = 0;
    steps(599);
    EXPECT_EQ(plateCount, 599);
    EXPECT_EQ(squeakVolume(), 66);
    // Gone from the plate: the next step counts it free.
    putAt(weight, 300, 600);
    steps(2);
    EXPECT_EQ(plateCount, 0);
    EXPECT_FLOAT_EQ(latBlue(), 0);
    ASSERT_NE(lastEventOf(plate), nullptr);
    EXPECT_EQ(lastEventOf(plate)->kind, SoundEvent::Stop);
    // Putting the weight back starts again from 1, not from 599, and the plate still has its
    // script since the ten seconds were never reached.
    putAt(weight, 0, 20);
    steps(1);
    EXPECT_EQ(plateCount, 1);
    EXPECT_FALSE(plate->additions.empty());
}

// Two joints are the only count that lets the latch go: one joint is then removed and the plate
// loses its script. With one or three joints the trapdoor is left alone and the plate keeps
// counting.
TEST_F(Chapter11LogicTest, TenSecondsOnThePlateDropTheLatchOfATrapdoorOnTwoJointsOnly)
{
    for (int joints : {1, 2, 3})
    {
        SCOPED_TRACE(joints);
        SceneManager::destroy();
        SceneManager::getInstance();
        physics->removeAllScripts();
        played.clear();
        squeaks.clear();
        SceneObject* plate = pressedPlate();
        SceneObject* door = trapdoor(joints);
        // The first step brings the count to 599, where nothing may happen yet, and the second to
        // 600, where the latch is decided.
        plateCount = 598;
        steps(1);
        EXPECT_EQ(jointCount(door), joints);
        steps(1);
        EXPECT_EQ(plateCount, 600);
        const bool opens = joints == 2;
        EXPECT_EQ(jointCount(door), opens ? 1 : joints);
        EXPECT_EQ(plate->additions.empty(), opens);
        steps(1);
        EXPECT_EQ(timesPlayed("wocreak.wav"), opens ? 1 : 0);
        ASSERT_NE(lastEventOf(plate), nullptr);
        if (opens)
            EXPECT_EQ(lastEventOf(plate)->kind, SoundEvent::Stop) << "the squeak is silenced";
        else
            EXPECT_EQ(plateCount, 601) << "the count goes on past ten seconds";
    }
}

// A free ball at speed 100 or more glows white at speed / 400 and hums at speed / 4, capped at
// 128: 200 gives 0.5 and 50, while 600 gives 1.5 and 128 instead of 150. Slower, touching
// something solid or jointed, it is dull red and silent. Sensors and bodies of kind 2 do not count
// as touching.
TEST_F(Chapter11LogicTest, TheBallGlowsAndHumsWithItsSpeedOnlyWhileFree)
{
    struct Case
    {
        const char* what;
        float speed;
        int touching; // 0 nothing, 1 a solid box, 2 a sensor, 3 a body of physics kind 2
        bool joined;
        float glow[3];
        int hum;
    } cases[] = {
        {"at the threshold", 100, 0, false, {0.25f, 0.25f, 0.25f}, 25},
        {"just below it", 99.9f, 0, false, {0.5f, 0, 0}, 0},
        {"fast", 400, 0, false, {1, 1, 1}, 100},
        {"very fast", 600, 0, false, {1.5f, 1.5f, 1.5f}, 128},
        {"on a solid box", 200, 1, false, {0.5f, 0, 0}, 0},
        {"through a sensor", 200, 2, false, {0.5f, 0.5f, 0.5f}, 50},
        {"past a carried-kind body", 200, 3, false, {0.5f, 0.5f, 0.5f}, 50},
        {"held on a joint", 200, 0, true, {0.5f, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SceneManager::destroy();
        SceneManager::getInstance();
        ObjectParts parts = makeCircleObject(plainDesc(1), 0, 0, 10);
        auto* ball = new SceneObject(parts.physics, parts.graphics, SceneObject::kKindPlain);
        SceneManager::getInstance()->addObject(ball);
        // Without gravity the ball stays where it was put during the step below.
        ball->physics->body->setGravity(btVector3(0, 0, 0));
        LightProperties light;
        light.size = 80;
        light.flicker = 4;
        ball->addAddition(new LightAdd(light));
        script(ball, "SOUNDSOURCE mysteryloop1.wav");
        if (c.touching)
        {
            SceneObject* other = box("", 0, 0, 12, 0, c.touching != 2);
            if (c.touching == 3)
                other->physics->kind = 2;
        }
        if (c.joined)
            holdToWorld(ball);
        // Contacts are found by stepping the world, so one step must pass before the word is
        // fired.
        steps(1);
        // The parts 0.6 and 0.8 make a vector of length 1, so the speed is exactly the case's: 400
        // becomes 240 across and 320 up.
        ball->physics->body->setLinearVelocity(btVector3(c.speed * 0.6f, c.speed * 0.8f, 0));
        fire("CH11POWBALL", ball);
        const LightProperties& seen = dynamic_cast<LightAdd*>(ball->getAddition(LightAdd::kType))->properties;
        EXPECT_NEAR(seen.red, c.glow[0], 1e-4f);
        EXPECT_NEAR(seen.green, c.glow[1], 1e-4f);
        EXPECT_NEAR(seen.blue, c.glow[2], 1e-4f);
        for (So_Addition* addition : ball->additions)
        {
            if (auto* loop = dynamic_cast<SoundSourceAdd*>(addition))
            {
                EXPECT_EQ(loop->volume, c.hum);
            }
        }
    }
}

TEST_F(Chapter11LogicTest, TheWheelGoesOnOnlyWhileTheCartWaitsOnFourJoints)
{
    watch("CH11WAGA");
    for (int joints : {3, 5, 4})
    {
        SCOPED_TRACE(joints);
        SceneManager::destroy();
        SceneManager::getInstance();
        physics->removeAllScripts();
        played.clear();
        fired.clear();
        SceneObject* cart = box("WOZ", 0, 0, 60, 1);
        for (int i = 0; i < joints; ++i)
            holdToWorld(cart);
        // The last argument makes the place a sensor, so the wheel can overlap it without being
        // pushed away.
        SceneObject* place = box("", -60, -12, 4, 0, false);
        script(place, "CH11KOLO");
        SceneObject* wheel = box("KOLO", -60, 60, 8, 1);
        // Keeps the wheel hanging above the place until it is moved there, so the check before
        // that sees no touch.
        wheel->physics->body->setGravity(btVector3(0, 0, 0));
        SceneObject* holder = box("TRZYM", 300, 0, 10, 1);
        holdToWorld(holder);
        holdToWorld(holder);
        SceneObject* spikes = box("KOLCE", 600, 0, 40);
        steps(3);
        EXPECT_FALSE(place->additions.empty()) << "not touching yet";
        putAt(wheel, -60, -12);
        steps(2);
        const bool mounts = joints == 4;
        EXPECT_EQ(place->additions.empty(), mounts);
        EXPECT_EQ(jointCount(cart), mounts ? 5 : joints);
        EXPECT_EQ(timesPlayed("switch.wav"), mounts ? 1 : 0);
        if (!mounts)
            continue;
        // The holder lets go and the spikes arm 59 steps after the click.
        steps(57);
        EXPECT_EQ(timesFired("CH11WAGA"), 0);
        EXPECT_EQ(jointCount(holder), 2);
        steps(1);
        EXPECT_EQ(timesFired("CH11WAGA"), 1);
        EXPECT_EQ(jointCount(holder), 0);
        auto* damage = dynamic_cast<DamageAdd*>(spikes->getAddition(DamageAdd::kType));
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(damage->damage, 1000);
        EXPECT_FLOAT_EQ(damage->minImpulse, 200);
        // The wheel stays at the cart's rear axle.
        const btVector3 axle = cart->physics->body->getWorldTransform() * btVector3(-60, -12, 0);
        EXPECT_LT(positionOf(wheel).distance(axle), 1.0f);
    }
}

// The holder's joints are removed in a loop, which must stop when a pass leaves the count
// unchanged, or the stray joint would keep it running forever.
TEST_F(Chapter11LogicTest, TheHolderLoopEndsWhenARemovalChangesNothing)
{
    SceneObject* holder = box("TRZYM", 0, 0, 10, 1);
    holdToWorld(holder);
    // A joint the physics module does not know: removing it is refused, so the count stays.
    btRigidBody* body = holder->physics->body;
    auto* stray = new btPoint2PointConstraint(*body, *fixedBody(), btVector3(0, 0, 0), btVector3(0, 0, 0));
    physics->getWorld()->addConstraint(stray, true);
    ASSERT_EQ(jointCount(holder), 2);
    fire("CH11WAGA");
    EXPECT_EQ(jointCount(holder), 1);
    // The module never took this joint, so the test itself must take it out of the world and free
    // it.
    physics->getWorld()->removeConstraint(stray);
    delete stray;
    // Missing holder and spikes are skipped.
    SceneManager::destroy();
    SceneManager::getInstance();
    fire("CH11WAGA");
}

TEST_F(Chapter11LogicTest, TheWordsOnOwnersDoNothingWithoutOneOrWithABodilessOne)
{
    // The cart and wheel exist so that a missing name cannot be the reason nothing happens.
    box("WOZ", 0, 0, 60, 1);
    box("KOLO", 0, 0, 8, 1);
    auto* bodiless = new SceneObject(nullptr, nullptr, SceneObject::kKindBodyless);
    SceneManager::getInstance()->addObject(bodiless);
    // An unchanged number of global scripts shows that no delayed action was queued either.
    const size_t scripts = physics->globalScripts.size();
    for (const char* word : {"CH11KOLO", "CH11PUSH", "CH11POWBALL"})
    {
        fire(word);
        fire(word, bodiless);
    }
    EXPECT_EQ(plateCount, 0);
    EXPECT_EQ(physics->globalScripts.size(), scripts);
}

TEST_F(Chapter11LogicTest, ThePlayerSaysItsTwoLinesAfterWhatIsQueued)
{
    // Fired first with no player in the scene, which must be harmless.
    fire("CH11TALKI");
    TestPlayer* who = person(0, 0);
    who->talk("first", 10);
    fire("CH11TALKI");
    EXPECT_EQ(speechOf(who), (std::vector<std::string>{"first", getText(266), " ", getText(267)}));
    // The word appends three entries behind the queued one: the first line for 250, a blank for 30
    // as a pause, and the second line for 200.
    ASSERT_EQ(who->lines.size(), 4u);
    EXPECT_EQ(who->lines[1].second, 250);
    EXPECT_EQ(who->lines[2].second, 30);
    EXPECT_EQ(who->lines[3].second, 200);
}
