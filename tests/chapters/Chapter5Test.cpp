/*
 * Checks the chapter 5 callbacks on a bare scene of boxes, joints and emitters rather than in the
 * level itself. For the machine tests, a Machine value says which stages are right; build() turns
 * it into touching or distant bodies, lets the contacts form and only then starts CH5WODA. The
 * tests step the simulation and read the outcome back from the emitters, the wheel's motor, the
 * lamps and the height of WODA. Stages count in order, so the first wrong one decides which
 * streams run. The scare, fade and gas tests need no machine and place their own few objects.
 */
#include "chapters/LevelLogicTest.h"

#include "chapters1to7/Chapter5Callbacks.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/So_Addons/DamageCallAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <bitset>

namespace {
const char* const kStreams[5] = {"TRYSK1", "TRYSK2", "SIK1", "SIK2", "SIK3"};
// Bit i belongs to kStreams[i], as runningStreams() sets it: kS1 | kS2 is 12, the entries at 2 and
// 3.
constexpr unsigned kT1 = 1, kT2 = 2, kS1 = 4, kS2 = 8, kS3 = 16;

// How the machine is set: every stage right unless told.
struct Machine
{
    bool plugged = true;
    // False puts PRZ2 on SSAK; that one blocker is enough to stop the flow.
    bool pumpFree = true;
    bool welded = true;
    // Decides the sign of the RURA2 motor's target velocity: negative counts as open.
    bool valveOpen = true;
    bool funnelIn = true;
    // Right only below -0.5: the stage cases expect -0.5 to fail and -0.51 to pass.
    float secondTilt = -0.6f;
    // Right only below -1: at -1 the water still sinks, at -1.01 it rises.
    float thirdTilt = -1.2f;
    // Hinges instead of 6-DOF joints on the wheel and the turning pipe.
    bool hinges = false;
    float waterY = 0;
};
} // namespace

class Chapter5Test : public LevelLogicTest
{
protected:
    // A static stand for something that must rest on it, and the dynamic thing, on it or far away.
    SceneObject* restOn(const std::string& name, float x, bool on, float halfWidth = 5)
    {
        return box(name, on ? x : x, on ? 9.9f : 400, halfWidth, 5, 1);
    }

    // Hangs a dynamic box on a joint about the z axis. The velocity reaches only the 6-DOF joint;
    // a hinge ignores it.
    SceneObject* jointed(const std::string& name, float x, float y, bool sixDof, float velocity)
    {
        SceneObject* object = box(name, x, y, 10, 10, 1);
        btRigidBody* body = object->physics->body;
        btTypedConstraint* joint;
        if (sixDof)
        {
            auto* spring = new myGeneric6DofSpringConstraint(*fixedBody(), *body,
                                                             btTransform(btMatrix3x3::getIdentity(), btVector3(x, y, 0)),
                                                             btTransform::getIdentity());
            // A lower limit above the upper one leaves that axis free in Bullet, so the body turns
            // about z while x and y stay locked at 0.
            spring->setAngularLowerLimit(btVector3(0, 0, 1));
            spring->setAngularUpperLimit(btVector3(0, 0, -1));
            spring->getRotationalLimitMotor(2)->m_targetVelocity = velocity;
            joint = spring;
        }
        else
            joint = new btHingeConstraint(*body, btVector3(0, 0, 0), btVector3(0, 0, 1));
        physicsModule->addJoint(joint);
        return object;
    }

    // Lays out the stages side by side along x. A part that is in place sits at 9.9 over a base at
    // 0: with half heights of 5 each they overlap by 0.1, which gives a contact from the start. A
    // part that is not in place goes about 1000 away.
    void build(const Machine& m)
    {
        box("PCRYS", 0, 0, 20, 5, 0);
        restOn("SOCK", m.plugged ? 0 : 1000, m.plugged);
        box("SSAK", 100, 0, 20, 5, 0);
        box("PRZ2", m.pumpFree ? 1100 : 100, m.pumpFree ? 400 : 9.9f, 5, 5, 1);
        box("RURA", 200, 0, 20, 5, 0);
        // The piece stays at 300, away from RURA at 200, even when welded: having a joint is what
        // passes the stage, not where the piece is.
        pipePiece = box("PRZER1", 300, 300, 5, 5, 1);
        if (m.welded)
            pin(pipePiece);
        turner = jointed("RURA2", 400, 100, !m.hinges, m.valveOpen ? -1.0f : 1.0f);
        box("LEJ1DEST", 500, 0, 10, 5, 0);
        box("LEJ1DEST2", 540, 0, 10, 5, 0);
        // With a half width of 30 around 520 the funnel spans 490 to 550 and so rests on both
        // marks, at 500 and 540.
        box("LEJ1", m.funnelIn ? 520 : 1500, m.funnelIn ? 9.9f : 400, 30, 5, 1);
        float x = 600;
        for (const char* name : kStreams)
        {
            SceneObject* stream = box(name, x, 50, 5, 5, 0);
            ParticleProperties properties;
            properties.lifetime = 10;
            stream->addAddition(new ParticleEmiter(properties));
            x += 30;
        }
        placeAt(SceneManager::getInstance()->getObject("SIK2"), 630 + 30, 50, m.secondTilt);
        placeAt(SceneManager::getInstance()->getObject("SIK3"), 630 + 60, 50, m.thirdTilt);
        water = box("WODA", 4192, m.waterY, 50, 20, 0);
        wheel = jointed("KOLO", 800, 100, !m.hinges, 0);
        lamp("LIGM1", 850, 100);
        lamp("LIGM2", 900, 100);
        // The contacts are there before the machine first looks.
        steps(10);
        // Sounds from the settling steps must not count, since the tests compare exact numbers of
        // plays.
        heard.clear();
        run("CH5WODA");
    }

    // Gives the running streams as bits and checks on the way that a stream has a sound exactly
    // when it emits. Only a rate of exactly 1 sets the bit, so a stream at some other rate shows
    // up as missing.
    unsigned runningStreams()
    {
        unsigned running = 0;
        for (int i = 0; i < 5; ++i)
        {
            SceneObject* stream = SceneManager::getInstance()->getObject(kStreams[i]);
            auto* emitter = static_cast<ParticleEmiter*>(stream->getAddition(ParticleEmiter::kType));
            const bool sounding = stream->getAddition(SoundSourceAdd::kType) != nullptr;
            EXPECT_EQ(emitter->properties.rate > 0, sounding) << kStreams[i];
            if (emitter->properties.rate == 1)
                running |= 1u << i;
        }
        return running;
    }

    // The cast holds only for bodies made with sixDof, and the joint must be the body's first.
    // Index 2 is the rotation about z.
    btRotationalLimitMotor* motorOf(SceneObject* object)
    {
        auto* joint = static_cast<btGeneric6DofConstraint*>(object->physics->body->getConstraintRef(0));
        return joint->getRotationalLimitMotor(2);
    }

    bool lampsOn()
    {
        return lightOf(SceneManager::getInstance()->getObject("LIGM1"))->on == 1 &&
               lightOf(SceneManager::getInstance()->getObject("LIGM2"))->on == 1;
    }

    // These four are set by build() and stay null in tests that don't call it.
    SceneObject* pipePiece = nullptr;
    SceneObject* turner = nullptr;
    SceneObject* water = nullptr;
    SceneObject* wheel = nullptr;
};

// One setting of the machine and what it must show five steps after the start. The motor flag
// stands for the lamps too, and a false rising means that the water sinks, not that it rests.
struct StageCase
{
    const char* what;
    Machine machine;
    unsigned streams;
    bool motor;
    bool rising;
};

class MachineStageTest : public Chapter5Test, public ::testing::WithParamInterface<StageCase>
{
};

// Starts from a machine with every stage right, so a case names only what differs.
Machine with(std::function<void(Machine&)> change)
{
    Machine m;
    change(m);
    return m;
}

TEST_P(MachineStageTest, TheFirstWrongStageShowsItsStreams)
{
    const StageCase& c = GetParam();
    build(c.machine);
    steps(5);
    EXPECT_EQ(std::bitset<5>(runningStreams()), std::bitset<5>(c.streams));
    // Each stream starts its sound once and doesn't restart it on later steps.
    EXPECT_EQ(stepsOf("waterfall.wav").size(), std::bitset<5>(c.streams).count());
    // On a hinge motorOf() would cast to the wrong joint type, so the motor is read only for 6-DOF
    // joints.
    if (!c.machine.hinges)
        EXPECT_EQ(motorOf(wheel)->m_enableMotor, c.motor);
    EXPECT_EQ(lampsOn(), c.motor);
    // The water moves 0.5 a step, up or down: from 0, five steps give 2.5 or -2.5.
    EXPECT_FLOAT_EQ(originOf(water).y(), c.rising ? 2.5f : -2.5f);
}

// The cases follow the order of the stages, each with the earlier ones right. The last shows that
// a wheel and turning pipe on hinges don't hold the machine up.
INSTANTIATE_TEST_SUITE_P(
    Stages, MachineStageTest,
    ::testing::Values(StageCase{"plug", with([](Machine& m) { m.plugged = false; }), 0, false, false},
                      StageCase{"pump", with([](Machine& m) { m.pumpFree = false; }), 0, true, false},
                      StageCase{"weld", with([](Machine& m) { m.welded = false; }), kT1, true, false},
                      StageCase{"valve", with([](Machine& m) { m.valveOpen = false; }), kT2, true, false},
                      StageCase{"funnel", with([](Machine& m) { m.funnelIn = false; }), kS1, true, false},
                      StageCase{"second spout at -0.5", with([](Machine& m) { m.secondTilt = -0.5f; }), kS1 | kS2,
                                true, false},
                      StageCase{"second spout at -0.51", with([](Machine& m) {
                                    m.secondTilt = -0.51f;
                                    // Keeps the next stage wrong, so that the third stream shows
                                    // the second spout has passed while the water still sinks.
                                    m.thirdTilt = 0;
                                }),
                                kS1 | kS2 | kS3, true, false},
                      StageCase{"third spout at -1", with([](Machine& m) { m.thirdTilt = -1.0f; }), kS1 | kS2 | kS3,
                                true, false},
                      StageCase{"third spout at -1.01", with([](Machine& m) { m.thirdTilt = -1.01f; }),
                                kS1 | kS2 | kS3, true, true},
                      StageCase{"other joints count as none", with([](Machine& m) { m.hinges = true; }),
                                kS1 | kS2 | kS3, true, true}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(Chapter5Test, SetRightTheMachineRunsItsWheelAndRaisesTheWaterIn798Steps)
{
    Machine m;
    // From -226 to 173 is 399, which at 0.5 a step takes 798 steps. After 797 the water is at
    // 172.5, below the 172.75 checked.
    m.waterY = -226;
    build(m);
    steps(797);
    EXPECT_LT(originOf(water).y(), 173 - 0.25f);
    steps(1);
    EXPECT_NEAR(originOf(water).y(), 173, 1e-3);
    btRotationalLimitMotor* motor = motorOf(wheel);
    EXPECT_TRUE(motor->m_enableMotor);
    EXPECT_FLOAT_EQ(motor->m_targetVelocity, 5);
    EXPECT_FLOAT_EQ(motor->m_maxMotorForce, 10000);
    EXPECT_TRUE(lampsOn());
    EXPECT_EQ(runningStreams(), kS1 | kS2 | kS3);
}

// With the plug out, the machine alone would run no stream and let the water sink. A player at
// 4100 overrides the stages for the streams and the water, but not for the wheel.
TEST_F(Chapter5Test, BeyondTheMachineThePlayerFindsTheWaterRising)
{
    Machine m;
    m.welded = false;
    m.plugged = false;
    build(m);
    addPlayer(4100, 400);
    steps(4);
    EXPECT_EQ(runningStreams(), kS1 | kS2 | kS3);
    EXPECT_GT(originOf(water).y(), 0);
    EXPECT_FALSE(motorOf(wheel)->m_enableMotor) << "the wheel still follows the plug";
}

// The pipe stays solid all through the weld, so nothing that walks on meanwhile ends up inside it.
TEST_F(Chapter5Test, ThePipePieceIsWeldedAndThePipeStaysSolid)
{
    Machine m;
    m.welded = false;
    // Leaves the valve as the next wrong stage, so the weld shows as a change from kT1 to kT2.
    m.valveOpen = false;
    build(m);
    box("", -300, -10, 50, 10, 0);
    TestPlayer* player = addPlayer(-300, 15.5f);
    SceneObject* pipe = SceneManager::getInstance()->getObject("RURA");
    auto noResponse = [pipe] {
        return (pipe->physics->body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    };
    placeAt(pipePiece, 200, 9.9f);
    // The step limit makes a weld that never comes fail at the assertion below instead of looping
    // forever.
    while (pipePiece->physics->body->getNumConstraintRefs() == 0 && physics->stepCount < 100)
        steps(1);
    ASSERT_EQ(pipePiece->physics->body->getNumConstraintRefs(), 1);
    EXPECT_FALSE(noResponse());
    EXPECT_EQ(runningStreams(), kT1) << "the weld shows from the next step";
    steps(1);
    EXPECT_EQ(runningStreams(), kT2);
    // With the step before, this makes 58 since the weld, and nothing may have happened yet; the
    // line and the save come on the 59th.
    steps(57);
    EXPECT_EQ(queued(player, 146), 0);
    EXPECT_TRUE(simulationEnabled);
    steps(1);
    EXPECT_FALSE(noResponse());
    EXPECT_EQ(queued(player, 146), 1);
    EXPECT_FALSE(simulationEnabled) << "the save sequence has begun";
}

TEST_F(Chapter5Test, TheTurningPipeAtItsStopReversesOnce)
{
    Machine m;
    m.valveOpen = false;
    build(m);
    // Its top, at 90.1, reaches just into the pipe's underside at 90, so the two touch from the
    // start. They keep touching for all ten steps, yet the switch may sound only once.
    box("PRZER2", 400, 100 - 14.9f, 20, 5, 0);
    steps(10);
    EXPECT_FLOAT_EQ(motorOf(turner)->m_targetVelocity, -1);
    EXPECT_EQ(stepsOf("switchoff.wav").size(), 1u);
    EXPECT_EQ(runningStreams(), kS1 | kS2 | kS3);
}

TEST_F(Chapter5Test, AScareComesFadesAndGoesWithTheHuntersButNotThePatrol)
{
    box("", 0, -10, 1000, 10, 0);
    TestPlayer* player = addPlayer(-600, 15.5f);
    box("SCARY", 200, 60, 5, 5, 0);
    auto* patrol = new EvilPlayer();
    patrol->state = EvilPlayer::kPatrolling;
    SceneManager::getInstance()->addObject(patrol);
    placeAt(patrol, -300, 10.5f);
    auto* hunter = new EvilPlayer();
    SceneManager::getInstance()->addObject(hunter);
    placeAt(hunter, 600, 10.5f);
    steps(2);
    run("LOCK CH5SC REMOVESCRIPT");
    steps(1);
    // The step just run, in which the scare must already have been heard.
    const int t = nextStep() - 1;
    EXPECT_EQ(stepsOf("stomp1.wav"), (std::vector<int>{t}));
    EXPECT_EQ(queued(player, 139) + queued(player, 140), 2);
    ASSERT_EQ(enemyCount(), 3);
    // The newest moving object is the scare. Its previous transform still holds the spot of SCARY,
    // whatever the step did to it since.
    SceneObject* scare = SceneManager::getInstance()->movingObjects.back();
    EXPECT_EQ(scare->physics->previousTransform.getOrigin(), btVector3(200, 60, 0));
    // One step short of the end: the scare is almost transparent but still there. The next step
    // takes it and the hunter away together, leaving the patrol.
    steps(58);
    float r, g, b, a;
    scare->graphics->getColor(r, g, b, a);
    EXPECT_LT(a, 0.1f);
    EXPECT_EQ(enemyCount(), 3);
    steps(1);
    ASSERT_EQ(enemyCount(), 1);
    EXPECT_TRUE(SceneManager::getInstance()->hasObject(patrol));
}

TEST_F(Chapter5Test, MakeInvisibleStopsAtZero)
{
    SceneObject* ghost = box("GHOST", 0, 0, 5, 5, 0);
    ghost->graphics->setColor(1, 1, 1, 0.5f);
    // Calls add up from one check to the next, as the ghost is never reset.
    auto alphaAfter = [ghost](int calls) {
        for (int i = 0; i < calls; ++i)
            onMAKEINVISIBLE(ghost, nullptr);
        float r, g, b, a;
        ghost->graphics->getColor(r, g, b, a);
        return a;
    };
    // Each call takes 0.0166: 0.5 - 30 * 0.0166 = 0.002. The 31st may end slightly below zero;
    // from the 32nd on the value must be exactly 0.
    EXPECT_NEAR(alphaAfter(30), 0.002f, 1e-4);
    EXPECT_LE(alphaAfter(1), 0.0f);
    EXPECT_EQ(alphaAfter(1), 0.0f);
    EXPECT_EQ(alphaAfter(20), 0.0f);
}

TEST_F(Chapter5Test, TheGasIsDisarmedOnlyWithBothPartsAndThePlayerSpeaksAnyway)
{
    for (bool withHiss : {true, false})
    {
        SCOPED_TRACE(withHiss ? "both" : "no hiss");
        // Without this the second round would still find GAS1 from the first.
        SceneManager::getInstance()->removeAllObjects();
        TestPlayer* player = addPlayer(-600, 15.5f);
        SceneObject* hiss = withHiss ? box("GAS1", 0, 100, 5, 5, 0) : nullptr;
        if (hiss)
            hiss->addAddition(parseScript("LOCK SOUND kick.wav"));
        SceneObject* gas = box("GAS2", 100, 100, 5, 5, 0);
        gas->addAddition(parseScript("DAMAGE 5"));
        onCH5ANGAS(nullptr, nullptr);
        if (hiss)
            EXPECT_EQ(hiss->getAddition(LockAdd::kType), nullptr);
        // Without GAS1 the damage on GAS2 must stay, while the three lines are queued in both
        // rounds.
        EXPECT_EQ(gas->getAddition(DamageCallAdd::kType) == nullptr, withHiss);
        for (unsigned line : {136u, 137u, 138u})
            EXPECT_EQ(queued(player, line), 1);
    }
}
