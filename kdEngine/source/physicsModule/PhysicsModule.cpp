/*
 * Steps a Bullet world and runs the game's logic around that step. Objects, joints and global
 * scripts handed to the module are listed and deleted by it. An update records old transforms,
 * steps the world, rebuilds the contact lists, plays contact sounds, then runs object steps,
 * scripts, debris and queued deletions, in that order. Contact lists hold plain pointers to
 * manifolds that Bullet owns, so a body is purged from them before it leaves the world. Joints go
 * before the bodies they link, for the same reason.
 */
#include "physicsModule/PhysicsModule.h"

#include "core/Config.h"
#include "core/EngineError.h"
#include "graphicsModule/GraphicsObject.h"
#include "physicsModule/MyDebugDraw.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/SpringSettings.h"
#include "physicsModule/btFixedWorld.h"
#include "physicsModule/myAABBCallback.h"
#include "physicsModule/myCollisionDispatcher.h"
#include "sceneManager/Hands.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addition.h"
#include "sceneManager/SpeechLayout.h"
#include "sound/SoundManager.h"

#include <BulletCollision/CollisionDispatch/btBox2dBox2dCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvex2dConvex2dAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>

PhysicsModule* physicsModule = nullptr;
bool simulationEnabled = true;

namespace {
constexpr int kManifoldPoolSize = 32768;
constexpr int kAlgorithmPoolSize = 4096;
constexpr int kDebugDrawMode = 0x3fff;
constexpr float kGravityInMetres = -10.0f;

// An impact is a deep, new contact that took a strong push.
constexpr float kImpactDepth = -0.5f;
constexpr float kImpactImpulse = 100.0f;
constexpr unsigned kImpulsePerDustParticle = 100;
constexpr float kImpactVolumePerImpulse = 0.5f;
constexpr SoundOwner kImpactOwner = 1;
// Rolling is a point sliding faster than this while (nearly) touching.
constexpr float kRollingSpeed = 4.0f;
constexpr float kRollingReach = 3.5f;

// Fading covers ages 241 to 340, which is 100 steps of 0.01 and takes an opaque piece from alpha 1
// to 0. At age 341 the piece is removed.
constexpr unsigned kDebrisFadeAge = 240;
constexpr unsigned kDebrisLifetime = 340;
constexpr float kDebrisFadePerStep = 0.01f;

constexpr int kSpringConstraintType = 9;
// Damping of the springs of the two linear axes and of the turn about z.
constexpr float kLinearDamping = 0.1f;
constexpr float kAngularDamping = 0.00003f;

// Indexed by the kind of a physics object: group, mask while dynamic, mask while static. Bullet
// pairs two bodies when each one's group is in the other's mask. Kind 2, for instance, has group
// 0x0020 and a mask of 0xFFCF without that bit, so two of them do not meet. No row has group
// 0x0010, so kind 0 meets none of the others. The casts are needed because 0xFFF7 does not fit a
// signed short without narrowing.
const CollisionClass kCollisionClasses[] = {
    {0x0008, 0x0010, 0x0010},
    {0x0001, static_cast<short>(0xFFF7), static_cast<short>(0xFFF5)},
    {0x0020, static_cast<short>(0xFFCF), static_cast<short>(0xFFCD)},
    {0x0040, static_cast<short>(0xFFEF), static_cast<short>(0xFFED)},
    {0x0001, static_cast<short>(0xFFF7), static_cast<short>(0xFFF7)},
};
// Static bodies of the ordinary class sit in their own group, so that they never meet each other.
constexpr short kStaticOrdinaryGroup = 0x0002;

int clampVolume(int volume)
{
    return std::max(0, std::min(128, volume));
}

// The user pointer of a body must be a SceneObject or null, since the cast is unchecked. Callers
// have to test for null: a body may belong to no scene object.
SceneObject* ownerOf(const btCollisionObject* body)
{
    return static_cast<SceneObject*>(body->getUserPointer());
}
} // namespace

// Valid kinds are 0 to 4. The result points into the static table and is not to be freed; both
// entering the world and loading a body rely on null for the other kinds.
const CollisionClass* collisionClassOf(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(sizeof(kCollisionClasses) / sizeof(kCollisionClasses[0])))
        return nullptr;
    return &kCollisionClasses[kind];
}

// Built on the first call and shared by the joints that use it. Mass 0 makes it immovable, and as
// a static local it must not be deleted along with a joint.
btRigidBody* fixedBody()
{
    static btRigidBody body(0, nullptr, nullptr);
    return &body;
}

PhysicsModule* PhysicsModule::getInstance()
{
    // The result of new is not stored here because the constructor sets the global itself.
    if (!physicsModule)
        new PhysicsModule();
    return physicsModule;
}

// The destructor resets the global, so a second call deletes null and does nothing.
void PhysicsModule::destroy()
{
    delete physicsModule;
}

PhysicsModule::PhysicsModule()
{
    // Set before anything else, so that code reached from this constructor gets this module from
    // getInstance() rather than starting a second one.
    physicsModule = this;
    // A setting that cannot be read is not fatal: the message is printed and renderMode keeps the
    // value it had.
    try
    {
        renderMode = getModifierInt("RENDER_MODE");
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
    }
    if (renderMode < 0 || renderMode > 3)
        renderMode = 0;
    // A Bullet global, not a setting of this world: bodies do not fall asleep when they come to
    // rest.
    gDisableDeactivation = true;

    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    info.m_useEpaPenetrationAlgorithm = true;
    collisionConfiguration.reset(new btDefaultCollisionConfiguration(info));
    dispatcher.reset(new myCollisionDispatcher(collisionConfiguration.get()));
    broadphase.reset(new btDbvtBroadphase());
    solver.reset(new btSequentialImpulseConstraintSolver());
    world.reset(new btFixedWorld(dispatcher.get(), broadphase.get(), solver.get(), collisionConfiguration.get()));
    // With split impulse, overlap is pushed apart by a separate correction that does not stay in
    // the bodies' velocity, so deep overlaps do not fling them away. The factor is the share of
    // the overlap corrected in a step.
    world->getSolverInfo().m_erp2 = 0.8f;
    world->getSolverInfo().m_splitImpulse = true;

    // The 2D algorithm keeps plain pointers to these two solvers, and the dispatcher keeps plain
    // pointers to the algorithms, so the members have to outlive their use by the world.
    simplexSolver.reset(new btVoronoiSimplexSolver());
    penetrationSolver.reset(new btMinkowskiPenetrationDepthSolver());
    convex2dAlgorithm.reset(new btConvex2dConvex2dAlgorithm::CreateFunc(simplexSolver.get(), penetrationSolver.get()));
    box2dAlgorithm.reset(new btBox2dBox2dCollisionAlgorithm::CreateFunc());
    // The dispatcher looks up algorithms by the ordered pair of shape types, which is why box
    // against convex is registered both ways round. Circles and polygons arrive as convex 2D
    // shapes, boxes as 2D boxes.
    dispatcher->registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE, CONVEX_2D_SHAPE_PROXYTYPE,
                                            convex2dAlgorithm.get());
    dispatcher->registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE, CONVEX_2D_SHAPE_PROXYTYPE, convex2dAlgorithm.get());
    dispatcher->registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE, convex2dAlgorithm.get());
    dispatcher->registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE, box2dAlgorithm.get());
    dispatcher->registerCollisionCreateFunc(CUSTOM_CONVEX_SHAPE_TYPE, CUSTOM_CONVEX_SHAPE_TYPE,
                                            convex2dAlgorithm.get());

    // This is the scene manager's first use: its creation fills the callback table.
    static const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    setWorldOrientation(identity);

    debugDraw.reset(new MyDebugDraw());
    debugDraw->setDebugMode(kDebugDrawMode);
    world->setDebugDrawer(debugDraw.get());
}

// Takes things down in the order of their dependencies: joints point at bodies, and bodies are
// registered in the world.
PhysicsModule::~PhysicsModule()
{
    for (btTypedConstraint* joint : joints)
    {
        Hands::forgetJoint(joint);
        world->removeConstraint(joint);
        delete joint;
    }
    joints.clear();
    // Objects still in a scene lose their bodies here rather than keep pointers to freed ones.
    for (PhysicsObject* object : objects)
        if (SceneObject* owner = ownerOf(object->body))
            owner->physics = nullptr;
    // removeObject erases the entry it is given, so taking the front one repeatedly ends with an
    // empty list.
    while (!objects.empty())
        removeObject(objects.front());
    for (So_Addition* script : globalScripts)
        delete script;
    // Pending removals are dropped unread, because they may point into the scripts just deleted.
    globalScripts.clear();
    scriptRemovals.clear();
    // The world goes before the drawer, dispatcher, broadphase and solver that it points at.
    world->setDebugDrawer(nullptr);
    world.reset();
    if (physicsModule == this)
        physicsModule = nullptr;
}

// Compares addresses without following the pointer, so it can also be asked about an object that
// may already be gone.
bool PhysicsModule::hasObject(const PhysicsObject* object) const
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Once listed, the object belongs to the module, which deletes it in removeObject or in the
// destructor. A null, a duplicate or a kind without a collision class adds nothing to the list.
void PhysicsModule::addObject(PhysicsObject* object)
{
    if (!object)
        return;
    if (hasObject(object))
    {
        std::printf("jest juz taki obiekt PhysicsObject\n");
        return;
    }
    if (!enterWorld(object))
        return;
    objects.push_back(object);
}

// A static body of kind 1 gets group 0x0002 and mask 0xFFF5, which lacks that bit, so two of them
// are not paired. A dynamic one has group 0x0001 and mask 0xFFF7, and the pair passes both ways.
// Whether a body is static is read here, so a later change of mass or kind counts after
// reinsertion.
bool PhysicsModule::enterWorld(PhysicsObject* object)
{
    const CollisionClass* collision = collisionClassOf(object->kind);
    if (!collision)
        return false;
    bool isStatic = object->isStatic();
    short group = collision->group;
    if (object->kind == 1 && isStatic)
        group = kStaticOrdinaryGroup;
    world->addRigidBody(object->body, group, isStatic ? collision->staticMask : collision->dynamicMask);
    return true;
}

// The object keeps its place in the list and its joints; a pointer that is null or unlisted is
// ignored.
void PhysicsModule::reinsertBody(PhysicsObject* object)
{
    if (!object || !hasObject(object))
        return;
    // The world frees the body's contact pairs; no contact list may keep pointing at them.
    purgeContactsOf(object->body);
    world->removeRigidBody(object->body);
    enterWorld(object);
}

void PhysicsModule::purgeContactsOf(const btRigidBody* body)
{
    // A manifold can be listed by both of its bodies, so the lists of all objects are searched,
    // not just that of the body's owner.
    for (PhysicsObject* object : objects)
    {
        auto& list = object->contacts;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [body](const btPersistentManifold* manifold) {
                                      return manifold->getBody0() == body || manifold->getBody1() == body;
                                  }),
                   list.end());
    }
}

// Ends the life of the object and of every listed joint on its body. The body pointer is taken
// first and stays valid until the object is deleted at the end, after all who refer to the body
// have let go.
void PhysicsModule::removeObject(PhysicsObject* object)
{
    if (!object)
        return;
    auto found = std::find(objects.begin(), objects.end(), object);
    if (found == objects.end())
    {
        std::printf("niema takiego obiektu PhysicsObject\n");
        return;
    }
    btRigidBody* body = object->body;
    // The index advances only past joints that stay, because an erase moves the next joint into
    // the current slot.
    for (size_t i = 0; i < joints.size();)
    {
        btTypedConstraint* joint = joints[i];
        if (&joint->getRigidBodyA() == body || &joint->getRigidBodyB() == body)
        {
            Hands::forgetJoint(joint);
            world->removeConstraint(joint);
            delete joint;
            joints.erase(joints.begin() + static_cast<long>(i));
        }
        else
            ++i;
    }
    // The world frees the body's manifolds; no contact list may keep pointing at them.
    purgeContactsOf(body);
    Hands::forgetBody(body);
    world->removeRigidBody(body);
    // Searched afresh, so the erase does not depend on an iterator taken before the calls above.
    objects.erase(std::find(objects.begin(), objects.end(), object));
    // Frees the body, its motion state and its shapes, which is why the world had to release the
    // body first.
    delete object;
}

// Takes ownership. There is no duplicate check, so a joint must be added once, or it would be
// listed and deleted twice.
void PhysicsModule::addJoint(btTypedConstraint* joint)
{
    joints.push_back(joint);
    // The type tag is what makes the static_cast below valid. Axes 0 and 1 are movement along x
    // and y, axis 5 is the turn about z; the module's own values replace whatever spring settings
    // the joint came with.
    if (joint->getConstraintType() == kSpringConstraintType)
    {
        auto* spring = static_cast<btGeneric6DofSpringConstraint*>(joint);
        for (int axis : {1, 0, 5})
            spring->setParam(BT_CONSTRAINT_STOP_CFM, kSpringStopCfm, axis);
        spring->setStiffness(1, kSpringLinearStiffness);
        spring->setDamping(1, kLinearDamping);
        spring->setStiffness(kSpringAngularAxis, kSpringAngularStiffness);
        spring->setDamping(kSpringAngularAxis, kAngularDamping);
        spring->setStiffness(0, kSpringLinearStiffness);
        spring->setDamping(0, kLinearDamping);
    }
    // The flag turns off collisions between the two linked bodies, so they can overlap at the
    // joint.
    world->addConstraint(joint, true);
}

// A joint that is not listed, for example one that went with its body, is ignored. Hands is told
// while the pointer is still valid.
void PhysicsModule::removeJoint(btTypedConstraint* joint)
{
    auto found = std::find(joints.begin(), joints.end(), joint);
    if (found == joints.end())
        return;
    Hands::forgetJoint(joint);
    world->removeConstraint(joint);
    delete joint;
    joints.erase(found);
}

void PhysicsModule::addScript(So_Addition* head)
{
    if (std::find(globalScripts.begin(), globalScripts.end(), head) == globalScripts.end())
        globalScripts.push_back(head);
}

// Only queues the request. A script may ask for a removal while it is running, and deleting it
// there would free the object whose method is still on the stack. removalPass does the deletion.
void PhysicsModule::removeScript(So_Addition* element)
{
    if (std::find(scriptRemovals.begin(), scriptRemovals.end(), element) == scriptRemovals.end())
        scriptRemovals.push_back(element);
}

void PhysicsModule::removeAllScripts()
{
    for (So_Addition* script : globalScripts)
        removeScript(script);
}

// Besides storing the basis, this turns gravity and sets the rotation of the current player's
// body, replacing the one it had; the body's position stays.
void PhysicsModule::setWorldOrientation(const float basis[12])
{
    std::copy(basis, basis + 12, orientation);
    // The basis applied to gravity straight down.
    float g = kGravityInMetres * unitsPerMetre;
    // With the identity basis and 64 units to the metre g is -640, so gravity is (0, -640, 0).
    // With basis[1] = 1 and basis[5] = 0 it becomes (-640, 0, 0).
    world->setGravity(btVector3(basis[1] * g, basis[5] * g, basis[9] * g));
    SceneObject* player = SceneManager::getInstance()->currentPlayer;
    if (player && player->physics)
    {
        btTransform& t = player->physics->body->getWorldTransform();
        t.setBasis(
            btMatrix3x3(basis[0], basis[1], basis[2], basis[4], basis[5], basis[6], basis[8], basis[9], basis[10]));
    }
}

// Takes a centre and half sizes. The broadphase compares bounding boxes, not shapes, so a body may
// be reported although its outline misses the box.
std::vector<btRigidBody*> PhysicsModule::queryBox(float cx, float cy, float hx, float hy)
{
    myAABBCallback callback;
    world->getBroadphase()->aabbTest(btVector3(cx - hx, cy - hy, 0), btVector3(cx + hx, cy + hy, 0), callback);
    return callback.results;
}

void PhysicsModule::refreshBounds(PhysicsObject* object)
{
    if (hasObject(object))
        world->updateSingleAabb(object->body);
}

// Runs whether or not the world was stepped. A manifold can exist for a pair whose boxes overlap
// without touching, so readers of the lists must check its number of contacts.
void PhysicsModule::collectContacts()
{
    for (PhysicsObject* object : objects)
        object->contacts.clear();
    int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        for (const btCollisionObject* body : {manifold->getBody0(), manifold->getBody1()})
        {
            SceneObject* owner = ownerOf(body);
            if (owner && owner->physics && owner->physics->collectContacts)
                owner->physics->contacts.push_back(manifold);
        }
    }
}

// Reports through the parameter whether at least one point is rolling, which update() uses to stop
// the looping sound. A pair counts only if both bodies have owners with contact sounds on, respond
// to contact and are of kind 1.
void PhysicsModule::playContactSounds(bool& rolling)
{
    rolling = false;
    int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* bodyA = manifold->getBody0();
        const btCollisionObject* bodyB = manifold->getBody1();
        SceneObject* ownerA = ownerOf(bodyA);
        SceneObject* ownerB = ownerOf(bodyB);
        if (!ownerA || !ownerB || !ownerA->physics || !ownerB->physics)
            continue;
        if (!ownerA->contactSounds || !ownerB->contactSounds)
            continue;
        if (!bodyA->hasContactResponse() || !bodyB->hasContactResponse())
            continue;
        if (ownerA->physics->kind != 1 || ownerB->physics->kind != 1 || manifold->getNumContacts() == 0)
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Distance is negative when the shapes overlap. The lifetime test confines the thud to
            // one step of a point's life, so a body resting under heavy load does not thud on
            // every step.
            if (point.getDistance() < kImpactDepth && point.getLifeTime() == 1 &&
                point.getAppliedImpulse() > kImpactImpulse)
            {
                const btVector3& at = point.getPositionWorldOnA();
                // An impulse of 250 gives 2 particles and volume 125; 300 gives 3 particles and a
                // volume of 150, cut to 128. The threshold of 100 means there is at least one
                // particle.
                unsigned particles = static_cast<unsigned>(point.getAppliedImpulse()) / kImpulsePerDustParticle;
                sceneGraphics::emitDust(at, particles);
                int volume = clampVolume(static_cast<int>(point.getAppliedImpulse() * kImpactVolumePerImpulse));
                if (SoundManager::exists())
                    SoundManager::getInstance()->playFor("thud.wav", at.x(), at.y(), at.z(), kImpactOwner, volume,
                                                         true);
                // One thud per pair in a step: the remaining points of this manifold are skipped,
                // for rolling too.
                break;
            }
            auto* rigidA = btRigidBody::upcast(bodyA);
            auto* rigidB = btRigidBody::upcast(bodyB);
            btVector3 velocityA = rigidA->getLinearVelocity() + rigidA->getAngularVelocity().cross(point.m_localPointA);
            btVector3 velocityB = rigidB->getLinearVelocity() + rigidB->getAngularVelocity().cross(point.m_localPointB);
            // Relative speed, so two bodies moving along together without spin give 0 and make no
            // sound.
            float speed = (velocityB - velocityA).length();
            if (speed > kRollingSpeed && point.getDistance() < kRollingReach)
            {
                const btVector3& at = point.getPositionWorldOnA();
                if (SoundManager::exists())
                    SoundManager::getInstance()->playFor("roll.wav", at.x(), at.y(), at.z(), soundOwnerOf(ownerA),
                                                         clampVolume(static_cast<int>(speed)), true);
                rolling = true;
            }
        }
    }
}

void PhysicsModule::update()
{
    // Taken before the step. interpolate() blends from it, and keepStorable() falls back on it.
    // While the simulation is off it equals the current transform, so a blended body stands still.
    for (PhysicsObject* object : objects)
        object->previousTransform = object->body->getWorldTransform();
    if (simulationEnabled)
    {
        // With 0 as the maximum of substeps Bullet makes a single step of exactly physicsStep and
        // does not use the third argument.
        world->stepSimulation(physicsStep, 0, 1.0f / 60.0f);
        // Whatever the solver made of absurd masses or joints, the world holds only what a save can.
        for (PhysicsObject* object : objects)
            if (object->keepStorable())
                refreshBounds(object);
    }

    // Contacts are rebuilt before objects update, so triggers see this step's touches.
    collectContacts();
    bool rolling = false;
    playContactSounds(rolling);
    if (!rolling && SoundManager::exists())
        SoundManager::getInstance()->stop("roll.wav");

    // Age also grows while the simulation is off, so debris goes on fading then.
    for (PhysicsObject* object : objects)
        if (SceneObject* owner = ownerOf(object->body))
            ++owner->age;

    SceneManager* scene = SceneManager::getInstance();
    if (simulationEnabled)
    {
        if (SoundManager::exists())
            SoundManager::getInstance()->heartbeatSources = 0;
        // By index: objects added during the pass are updated in it too.
        for (size_t i = 0; i < scene->sceneObjects.size(); ++i)
            scene->sceneObjects[i]->step();
        SpeechLayout::arrangeScene(*scene);
    }
    if (SoundManager::exists())
        SoundManager::getInstance()->update();
    // Scripts run after the object steps, and deletions queued by either are flushed once both are
    // done.
    lateUpdate();
    updateDebris();
    scene->flushDeleted();
    ++stepCount;
}

// The first removal pass drops scripts that were queued for removal earlier, so they do not run
// again; the second drops those queued while the scripts ran.
void PhysicsModule::lateUpdate()
{
    sceneGraphics::stepAmbientAndFades();
    removalPass();
    // By index: a script may start others, which run in this same pass.
    for (size_t i = 0; i < globalScripts.size(); ++i)
        globalScripts[i]->update(nullptr);
    removalPass();
}

// The queued element may be any member of a chain, and the whole chain it belongs to is deleted. A
// script's destructor must not queue removals, because that would grow the vector being walked
// here.
void PhysicsModule::removalPass()
{
    for (So_Addition* element : scriptRemovals)
    {
        for (auto script = globalScripts.begin(); script != globalScripts.end(); ++script)
        {
            if ((*script)->contains(element))
            {
                // The head is copied before the erase, which invalidates the iterator; for that
                // reason the loop must also end here.
                So_Addition* head = *script;
                globalScripts.erase(script);
                delete head;
                break;
            }
        }
    }
    scriptRemovals.clear();
}

void PhysicsModule::updateDebris()
{
    SceneManager* scene = SceneManager::getInstance();
    auto& debris = scene->debris;
    for (size_t i = 0; i < debris.size();)
    {
        SceneObject* piece = debris[i];
        if (piece->age > kDebrisLifetime)
        {
            debris.erase(debris.begin() + static_cast<long>(i));
            // The removal is announced while the piece still has its parts. Then graphics and
            // physics are freed and their pointers cleared, so the piece holds nothing freed when
            // it is deleted itself.
            SceneManager::tellRemoved(piece);
            sceneGraphics::remove(piece->graphics);
            piece->graphics = nullptr;
            removeObject(piece->physics);
            piece->physics = nullptr;
            delete piece;
            // The next piece has moved into this slot, so the index stays.
            continue;
        }
        if (piece->age > kDebrisFadeAge && piece->graphics)
        {
            float r, g, b, a;
            piece->graphics->getColor(r, g, b, a);
            piece->graphics->setColor(r, g, b, a - kDebrisFadePerStep);
        }
        ++i;
    }
}
