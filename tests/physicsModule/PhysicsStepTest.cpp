/*
 * Runs the physics module step by step on small scenes and checks what a step does to bodies,
 * scripts, joints and debris. Scenes are built with the fixture's helpers, advanced by a counted
 * number of steps and then read back through positions, counters and the module's own lists.
 * Several tests change the scene from inside a running step or between two steps, where the order
 * of adding, updating and removing decides the result.
 */
#include "sceneManager/SceneTestSupport.h"

#include "graphicsModule/GraphicsObject.h"

namespace {
struct KindCase
{
    int fallingKind;
    int obstacleKind;
    bool obstacleStatic;
    bool restsOnObstacle;
};

// The collision classes as a player sees them: what a falling body lands on.
const KindCase kKindCases[] = {
    {1, 1, true, true},   {1, 1, false, true}, {2, 1, false, false}, {2, 1, true, true},
    {2, 2, false, false}, {2, 3, false, true}, {0, 1, true, false},  {3, 1, true, true},
    {1, 4, true, true},   {4, 1, true, true},  {3, 2, false, true},  {1, 0, true, false},
};
} // namespace

TEST_F(SceneTest, FallingBodiesRestOrPassPerCollisionClass)
{
    for (const KindCase& c : kKindCases)
    {
        // Bullet gives a dynamic body the world's gravity when it is added, so the zero gravity
        // below has to be set after addBox.
        SceneObject* obstacle = addBox(0, 0, 20, 5, c.obstacleStatic ? 0 : 1000, c.obstacleKind);
        // A dynamic obstacle floats, so only the falling body can move it.
        obstacle->physics->body->setGravity(btVector3(0, 0, 0));
        SceneObject* falling = addBox(0, 30, 5, 5, 1, c.fallingKind);
        steps(120);
        // Half heights of 5 and 5 put a resting centre near y 10, inside the window, while a body
        // that passed through is far below 5 by now.
        bool rests = yOf(falling) > 5 && yOf(falling) < 12;
        EXPECT_EQ(rests, c.restsOnObstacle) << "kind " << c.fallingKind << " onto kind " << c.obstacleKind
                                            << (c.obstacleStatic ? " static" : " dynamic") << ", y " << yOf(falling);
        // Each case needs an empty world, or the next falling body could land on what this one
        // left behind.
        SceneManager::getInstance()->removeAllObjects();
    }
}

TEST_F(SceneTest, PassThroughBodyFallsThroughMovingOnesAndRestsOnTheGround)
{
    // The ground's top is at -45, so a ghost of half height 5 rests at -40. The crate starts at
    // its own resting height, -45 + 10 = -35, so a push from the falling ghosts would show as a
    // change.
    addBox(0, -50, 100, 5, 0);
    SceneObject* crate = addBox(0, -35, 10, 10, 1);
    SceneObject* ghost = addBox(0, 20, 5, 5, 1, 2);
    SceneObject* ghost2 = addBox(0, 40, 5, 5, 1, 2);
    steps(180);
    EXPECT_NEAR(yOf(ghost), -40, 1);
    // Two pass-through bodies never meet: both sink to the ground.
    EXPECT_NEAR(yOf(ghost2), -40, 1);
    EXPECT_NEAR(yOf(crate), -35, 1);
}

TEST_F(SceneTest, SimulationLockFreezesTheWorldButNotTheClockOrScripts)
{
    SceneObject* box = addBox(0, 100, 5, 5, 1);
    auto* objectProbe = new ProbeAddition();
    box->addAddition(objectProbe);
    auto* script = new ProbeAddition();
    physicsModule->addScript(script);
    SoundManager* sound = nullptr;
    startSounds();
    sound = SoundManager::getInstance();

    simulationEnabled = false;
    // Set by hand to a value that the locked steps have to leave as it is.
    sound->heartbeatSources = 3;
    steps(10);
    // Step count, global scripts and object ages go on during locked steps; the object's addition
    // and the body's movement wait for the lock to lift.
    EXPECT_EQ(physicsModule->stepCount, 10);
    EXPECT_EQ(script->updates, 10);
    EXPECT_EQ(objectProbe->updates, 0);
    EXPECT_EQ(yOf(box), 100.0f);
    EXPECT_EQ(box->age, 10u);
    EXPECT_EQ(sound->heartbeatSources, 3);

    simulationEnabled = true;
    steps(1);
    EXPECT_EQ(objectProbe->updates, 1);
    EXPECT_LT(yOf(box), 100.0f);
    EXPECT_EQ(physicsModule->stepCount, 11);
}

TEST_F(SceneTest, WorkAddedDuringAStepRunsInThatStep)
{
    // The step has to reach entries appended while it is going through its lists. Both callbacks
    // act only when their own count is 1, so each adds a single newcomer, and that newcomer must
    // have been updated once by the end of the same step.
    SceneObject* spawner = addBox(0, 0, 1, 1, 0);
    ProbeAddition* spawnedProbe = nullptr;
    spawner->addAddition(new ProbeAddition(3, [&](ProbeAddition& self, SceneObject*) {
        if (self.updates != 1)
            return;
        SceneObject* spawned = addBox(10, 0, 1, 1, 0);
        spawnedProbe = new ProbeAddition();
        spawned->addAddition(spawnedProbe);
    }));
    ProbeAddition* startedScript = nullptr;
    physicsModule->addScript(new ProbeAddition(3, [&](ProbeAddition& self, SceneObject* owner) {
        // A global script belongs to no object, so its owner is null.
        EXPECT_EQ(owner, nullptr);
        if (self.updates == 1)
            physicsModule->addScript(startedScript = new ProbeAddition());
    }));
    steps(1);
    ASSERT_NE(spawnedProbe, nullptr);
    EXPECT_EQ(spawnedProbe->updates, 1);
    ASSERT_NE(startedScript, nullptr);
    EXPECT_EQ(startedScript->updates, 1);
}

TEST_F(SceneTest, AScriptThatRemovesItselfFinishesAndGoesInTheSameStep)
{
    bool deleted = false;
    bool finished = false;
    // The callback keeps running after it asks for its own removal, so deletion has to wait until
    // it returns. Asking twice must still delete only once.
    auto* script = new ProbeAddition(3, [&](ProbeAddition& self, SceneObject*) {
        physicsModule->removeScript(&self);
        physicsModule->removeScript(&self);
        finished = true;
    });
    script->deleted = &deleted;
    physicsModule->addScript(script);
    int otherUpdates = 0;
    auto* other = new ProbeAddition(3, [&](ProbeAddition&, SceneObject*) { ++otherUpdates; });
    physicsModule->addScript(other);
    steps(1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(physicsModule->globalScripts, std::vector<So_Addition*>{other});
    EXPECT_TRUE(physicsModule->scriptRemovals.empty());

    // This removal is carried out before scripts run in the next step, so the count stays at the 1
    // from the first step.
    physicsModule->removeAllScripts();
    steps(1);
    EXPECT_TRUE(physicsModule->globalScripts.empty());
    EXPECT_EQ(otherUpdates, 1) << "queued before the step, removed before it runs";
}

TEST_F(SceneTest, RemovingABodyTakesItsJointsAndContactsWithIt)
{
    SceneObject* ground = addBox(0, 0, 50, 5, 0);
    SceneObject* box = addBox(0, 10, 5, 5, 1);
    box->physics->collectContacts = true;
    ground->physics->collectContacts = true;
    // This hinge ties the box's centre to the world at y 10, exactly where it touches the ground
    // (5 + 5), so contacts keep being collected.
    auto* hinge = new btHingeConstraint(*box->physics->body, btVector3(0, 0, 0), btVector3(0, 0, 1), true);
    physicsModule->addJoint(hinge);
    SceneObject* far = addBox(300, 0, 1, 1, 0);
    // Neither end of this joint is the box or the ground, so it has to outlast both removals.
    auto* spring = new btGeneric6DofSpringConstraint(*far->physics->body, *fixedBody(), btTransform::getIdentity(),
                                                     btTransform::getIdentity(), true);
    physicsModule->addJoint(spring);
    steps(30);
    ASSERT_FALSE(box->physics->contacts.empty());

    // The box's contact list must drop the ground with it, or it would go on naming a removed
    // body. Neither joint uses the ground, so both stay.
    SceneManager::getInstance()->removeObject(ground);
    EXPECT_TRUE(box->physics->contacts.empty());
    EXPECT_EQ(physicsModule->joints.size(), 2u);
    SceneManager::getInstance()->removeObject(box);
    EXPECT_EQ(physicsModule->joints, std::vector<btTypedConstraint*>{spring});
    EXPECT_EQ(physicsModule->getWorld()->getNumConstraints(), 1);
    // One more step runs the world after the removals, where a leftover joint or contact would be
    // used.
    steps(1);
}

TEST_F(SceneTest, SpringJointsGetTheWorldsOwnStiffness)
{
    SceneObject* a = addBox(0, 0, 1, 1, 1);
    SceneObject* b = addBox(5, 0, 1, 1, 1);
    auto* spring = new btGeneric6DofSpringConstraint(*a->physics->body, *b->physics->body, btTransform::getIdentity(),
                                                     btTransform::getIdentity(), true);
    // Set before addJoint, so that the 0.1 read back below shows the world's value replacing the
    // caller's.
    spring->setDamping(0, 0.5f);
    physicsModule->addJoint(spring);
    EXPECT_FLOAT_EQ(spring->getStiffness(0), 39.478f);
    EXPECT_FLOAT_EQ(spring->getStiffness(1), 39.478f);
    // In Bullet's six axes, 0 and 1 are movement along x and y, and 5 is rotation about z.
    EXPECT_FLOAT_EQ(spring->getStiffness(5), 80000.0f);
    EXPECT_FLOAT_EQ(spring->getDamping(0), 0.1f);
    EXPECT_FLOAT_EQ(spring->getDamping(5), 0.00003f);
    for (int axis : {0, 1, 5})
        EXPECT_FLOAT_EQ(spring->getParam(BT_CONSTRAINT_STOP_CFM, axis), -0.001f) << axis;
    // addJoint sets the spring values but does not switch the spring on; that is left to the
    // caller.
    EXPECT_FALSE(spring->isSpringEnabled(0));
}

TEST_F(SceneTest, DebrisFadesFromAge240AndIsGoneAfter340)
{
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 1);
    GraphicsObject* drawing = boxDrawing(1, 1, body);
    spawnDebris({{body, drawing}});
    SceneManager* scene = SceneManager::getInstance();
    ASSERT_EQ(scene->debris.size(), 1u);
    SceneObject* piece = scene->debris.front();
    EXPECT_FALSE(piece->contactSounds);
    EXPECT_FALSE(body->collides());
    EXPECT_TRUE(scene->hasObject(piece));

    float r, g, b, a;
    steps(240);
    drawing->getColor(r, g, b, a);
    EXPECT_EQ(a, 1.0f);
    // Each step past 240 takes off a hundredth, so age 241 gives 0.99.
    steps(1);
    drawing->getColor(r, g, b, a);
    EXPECT_FLOAT_EQ(a, 0.99f);
    // 240 + 1 + 99 = 340, the last age at which the piece still exists. The next step removes it,
    // and its pointers are not used after that.
    steps(99);
    EXPECT_EQ(piece->age, 340u);
    ASSERT_EQ(scene->debris.size(), 1u);
    steps(1);
    EXPECT_TRUE(scene->debris.empty());
    EXPECT_TRUE(physicsModule->objects.empty());
}

TEST_F(SceneTest, WorldOrientationTurnsGravity)
{
    btVector3 down = physicsModule->getWorld()->getGravity();
    EXPECT_EQ(down, btVector3(0, -640, 0));
    // A quarter turn: the world's up now points along -x.
    const float turned[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // The second number in each row of four shows where up goes: (-1, 0, 0). Gravity is 640 the
    // opposite way, hence (640, 0, 0).
    physicsModule->setWorldOrientation(turned);
    EXPECT_EQ(physicsModule->getWorld()->getGravity(), btVector3(640, 0, 0));
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    steps(10);
    EXPECT_GT(xOf(box), 0);
    EXPECT_EQ(yOf(box), 0);
}

TEST_F(SceneTest, DuplicateAndMissingBodiesAreReportedAndSkipped)
{
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    testing::internal::CaptureStdout();
    physicsModule->addObject(box->physics);
    std::unique_ptr<PhysicsObject> stray(PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 1));
    physicsModule->removeObject(stray.get());
    physicsModule->addObject(nullptr);
    physicsModule->removeObject(nullptr);
    // Exactly two lines: one for the body added twice and one for removing a body that was never
    // added. The null calls print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "jest juz taki obiekt PhysicsObject\nniema takiego obiektu PhysicsObject\n");
    EXPECT_EQ(physicsModule->objects.size(), 1u);
    // A class outside the table stays out of the world.
    stray->kind = 7;
    physicsModule->addObject(stray.get());
    EXPECT_EQ(physicsModule->objects.size(), 1u);
}
