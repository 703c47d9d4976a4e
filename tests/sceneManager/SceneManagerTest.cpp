/*
 * Exercises the scene manager's lists while objects come and go: all objects, moving objects,
 * debris and pending deletes. Tests add boxes, let additions with a callback change the scene in
 * the middle of a step, run some steps and then look at the lists. Others tear down the physics,
 * graphics and scene singletons in an unusual order, where no object may keep a pointer into a
 * module that is gone. The singletons are shared state, so what a test hooks into them must not
 * outlive it. Tests that need a window are skipped where none can be opened.
 */
#include "sceneManager/SceneTestSupport.h"
#include "sceneManager/TestAdditions.h"

#include "core/Engine.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TestGlWindow.h"
#include "sceneManager/SceneFile.h"

namespace {
class SceneManagerTest : public SceneTest
{
protected:
    // Mass 0 makes the box static, so it stays where it was put. The manager owns it, so callers
    // need not free it.
    SceneObject* named(const std::string& name, float x = 0)
    {
        SceneObject* object = addBox(x, 0, 1, 1, 0);
        object->addAddition(new NameAdd(name));
        return object;
    }

    // Asks for the instance at each call instead of keeping a pointer, as some tests destroy the
    // manager and make a new one.
    SceneManager* scene() { return SceneManager::getInstance(); }
};
} // namespace

TEST_F(SceneManagerTest, LookupsFindTheFirstObjectAddedUnderAName)
{
    SceneObject* first = named("door");
    named("door", 10);
    named("doorway", 20);
    // The whole name has to match, case included: neither the beginning "doo" nor "Door" finds it,
    // and of two doors the older one wins.
    EXPECT_EQ(scene()->getObject("door"), first);
    EXPECT_EQ(scene()->getObject("doo"), nullptr);
    EXPECT_EQ(scene()->getObject("Door"), nullptr);
    // Only the first name addition names an object.
    first->addAddition(new NameAdd("gate"));
    EXPECT_EQ(scene()->getObject("gate"), nullptr);
}

TEST_F(SceneManagerTest, QueuedObjectsLiveUntilTheEndOfTheStep)
{
    SceneObject* doomed = addBox(0, 0, 1, 1, 1);
    SceneObject* watcher = addBox(10, 0, 1, 1, 0);
    int watcherSawDoomed = 0;
    // Queues its owner twice in one update. The second call must not lead to a second removal,
    // which would free the object twice or print a complaint.
    doomed->addAddition(new ProbeAddition(3, [&](ProbeAddition&, SceneObject* owner) {
        scene()->deleteLater(owner);
        scene()->deleteLater(owner);
    }));
    // Adds 1 for a step in which the doomed object is still registered. The total of 1 after one
    // step shows that queueing alone removes nothing.
    watcher->addAddition(
        new ProbeAddition(3, [&](ProbeAddition&, SceneObject*) { watcherSawDoomed += scene()->hasObject(doomed); }));
    testing::internal::CaptureStdout();
    steps(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "removed once, without complaint";
    EXPECT_EQ(watcherSawDoomed, 1);
    EXPECT_FALSE(scene()->hasObject(doomed));
    // With mass 1 only the doomed box was in this list; the watcher has mass 0 and appears in
    // sceneObjects alone.
    EXPECT_TRUE(scene()->movingObjects.empty());
    EXPECT_EQ(scene()->sceneObjects, std::vector<SceneObject*>{watcher});
    EXPECT_TRUE(scene()->pendingDeletes.empty());
}

TEST_F(SceneManagerTest, AnObjectMayRemoveItselfFromItsOwnUpdate)
{
    SceneObject* object = addBox(0, 0, 1, 1, 1);
    bool laterAdditionRan = false;
    bool deleted = false;
    // Unlike deleteLater, removeObject is called here while the object's own additions are being
    // walked. The walk has to stop at this point, since the next addition belongs to an object
    // that is gone.
    auto* remover = new ProbeAddition(3, [&](ProbeAddition&, SceneObject* owner) { scene()->removeObject(owner); });
    // The flag lives in the test, because the addition itself can no longer be asked once it is
    // freed.
    remover->deleted = &deleted;
    object->addAddition(remover);
    object->addAddition(new ProbeAddition(3, [&](ProbeAddition&, SceneObject*) { laterAdditionRan = true; }));
    steps(1);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(laterAdditionRan);
    EXPECT_TRUE(scene()->sceneObjects.empty());
    EXPECT_TRUE(physicsModule->objects.empty());
}

TEST_F(SceneManagerTest, AdditionsRemovedDuringAnUpdateAreFreedAfterIt)
{
    SceneObject* object = addBox(0, 0, 1, 1, 1);
    auto* first = new ProbeAddition();
    auto* third = new ProbeAddition();
    bool firstDeleted = false;
    first->deleted = &firstDeleted;
    object->addAddition(first);
    object->addAddition(new ProbeAddition(3, [&](ProbeAddition& self, SceneObject* owner) {
        // The second step below runs this callback again, when first is already freed. Without
        // this return the dangling pointer would be passed to removeAddition.
        if (self.updates > 1)
            return;
        owner->removeAddition(first);
        EXPECT_FALSE(firstDeleted) << "still in use by the walk";
    }));
    object->addAddition(third);
    steps(1);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(third->updates, 1) << "the walk goes on to the next addition";
    EXPECT_EQ(object->additions.size(), 2u);

    // The harder case: the callback empties the list that is being walked and takes out the very
    // addition it runs in.
    object->addAddition(new ProbeAddition(3, [](ProbeAddition&, SceneObject* owner) { owner->clearAdditions(); }));
    steps(1);
    EXPECT_TRUE(object->additions.empty()) << object->additions.size();
}

TEST_F(SceneManagerTest, DebrisOutlivesTheSceneItCameFrom)
{
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 1);
    // The piece joins the debris list and not sceneObjects, which is why removeAllObjects passes
    // it by.
    spawnDebris({{body, boxDrawing(1, 1, body)}});
    SceneObject* piece = scene()->debris.front();
    scene()->removeAllObjects();
    // The box is freed by now, so hasObject may only compare the address and must not look inside.
    EXPECT_FALSE(scene()->hasObject(box));
    EXPECT_TRUE(scene()->hasObject(piece));
    EXPECT_FALSE(scene()->hasObject(nullptr));
    EXPECT_EQ(physicsModule->objects, std::vector<PhysicsObject*>{body});
    steps(341);
    EXPECT_FALSE(scene()->hasObject(piece));
}

TEST_F(SceneManagerTest, RegistryMisuseIsReportedAndSkipped)
{
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    testing::internal::CaptureStdout();
    scene()->addObject(box);
    // The stranger is never registered, so the manager does not free its body; the test does that
    // at the end.
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 1);
    SceneObject stranger(body, nullptr, 0);
    scene()->removeObject(&stranger);
    // The order of the messages follows the calls: first the double add, then the removal of an
    // unknown object. Neither may change the lists, as the sizes below show.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "jest juz taki obiekt SceneObject\nniema takiego obiektu SceneObject\n");
    EXPECT_EQ(scene()->sceneObjects.size(), 1u);
    EXPECT_EQ(scene()->movingObjects.size(), 1u);
    EXPECT_EQ(getNumberOfSceneObject(box), 0);
    delete body;
}

TEST_F(SceneManagerTest, TheCallbackTableIsFilledWhenTheManagerIsMade)
{
    int calls = 0;
    SceneManager::registerCallbacks = [&] { ++calls; };
    // The hook runs when a manager is made. The one in use has to go first, or getInstance would
    // just return it.
    SceneManager::destroy();
    SceneManager::getInstance();
    // The lambda holds a local variable by reference. Left in place, it would write to a dead
    // variable when the next manager is made.
    SceneManager::registerCallbacks = nullptr;
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneManagerTest, RemovingTheFollowedObjectLeavesTheViewWhereItWas)
{
    if (!openTestWindow())
        GTEST_SKIP() << "no window";
    Engine::getInstance()->addModule(GraphicsModule::getInstance());
    GraphicsModule* graphics = GraphicsModule::getInstance();
    SceneObject* followed = addBox(0, 0, 1, 1, 1);
    auto* camera = new FreeCamera(123, -45, 1.75f);
    // The removal has to clear this pointer, or the camera would go on following a freed object.
    camera->followedObject = followed;
    graphics->setCamera(camera);
    size_t drawn = graphics->worldObjects.size();

    scene()->removeObject(followed);
    // The checks go through graphics->camera and not the local pointer, so they hold whether the
    // camera was kept or replaced.
    ASSERT_NE(graphics->camera, nullptr);
    EXPECT_EQ(graphics->camera->followedObject, nullptr);
    EXPECT_EQ(graphics->camera->getX(), 123);
    EXPECT_EQ(graphics->camera->getY(), -45);
    EXPECT_EQ(graphics->camera->getZoom(), 1.75f);
    EXPECT_EQ(graphics->worldObjects.size(), drawn - 1);
}

TEST_F(SceneManagerTest, TheWorldMayGoBeforeTheScene)
{
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 1);
    spawnDebris({{body, boxDrawing(1, 1, body)}});
    // The bodies go here while the box and the debris piece still exist. Destroying the manager
    // afterwards must not free them a second time.
    PhysicsModule::destroy();
    EXPECT_EQ(box->physics, nullptr) << "no pointer into the freed world";
    SceneManager::destroy();
    EXPECT_FALSE(SceneManager::exists());
}

TEST_F(SceneManagerTest, TheDrawingModuleMayGoBeforeTheScene)
{
    if (!openTestWindow())
        GTEST_SKIP() << "no window";
    GraphicsModule::getInstance();
    SceneObject* box = addBox(0, 0, 1, 1, 1);
    box->addAddition(new ParticleEmiter(ParticleProperties()));
    box->addAddition(new LightAdd(LightProperties()));
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0, 1);
    spawnDebris({{body, boxDrawing(1, 1, body)}});
    ASSERT_NE(box->graphics, nullptr);
    // Frees the drawings under a live scene. Objects and debris have to lose their pointers to
    // them, while the emitter and the light remain with the box.
    delete GraphicsModule::getInstance();
    EXPECT_EQ(box->graphics, nullptr) << "no pointer to a freed drawing";
    for (SceneObject* piece : scene()->debris)
        EXPECT_EQ(piece->graphics, nullptr);
    EXPECT_EQ(box->additions.size(), 2u) << "the object's own lights and emitters stay its own";
    // The object still owns its additions: freeing them here must be the only time.
    SceneManager::destroy();
    EXPECT_FALSE(SceneManager::exists());
}

TEST_F(SceneManagerTest, AnObjectMadeStaticLeavesTheMovingListWhenRemoved)
{
    // Needed for parseScript further down.
    registerScriptReaders();
    SceneObject* lift = addBox(0, 0, 1, 1, 1);
    SceneObject* crate = addBox(10, 0, 1, 1, 1);
    // The level logic pins a body after it joined the scene.
    lift->physics->body->setMassProps(0, btVector3(0, 0, 0));
    // The lift entered the moving list with mass 1 and is static only now. A removal that asked
    // isStatic to decide whether to search that list would leave a dangling entry at its front.
    ASSERT_TRUE(lift->physics->isStatic());
    scene()->removeObject(lift);
    EXPECT_EQ(scene()->movingObjects, std::vector<SceneObject*>{crate});

    // UP turns the first moving object's gravity: the crate's, never the freed lift's.
    SceneObject* holder = addBox(20, 0, 1, 1, 0);
    holder->addAddition(parseScript("UP X"));
    // A copy, so the step cannot change it. The holder has mass 0 and is not in the moving list,
    // which leaves the crate as its first entry.
    btVector3 before = crate->physics->body->getGravity();
    steps(1);
    EXPECT_EQ(crate->physics->body->getGravity(), -before);
}
