#pragma once
#include "core/Module.h"

#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionAlgorithmCreateFunc;
class btConvexPenetrationDepthSolver;
class btDefaultCollisionConfiguration;
class btFixedWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTypedConstraint;
class btVoronoiSimplexSolver;
class myCollisionDispatcher;
class MyDebugDraw;
class PhysicsObject;
class So_Addition;

// The 2D physics world and the game's fixed step: every piece of game logic (objects, their
// additions, global scripts, debris, queued deletions) runs inside update(). A singleton; the
// Engine owns it once main has added it as a module.
class PhysicsModule : public Module
{
public:
    static PhysicsModule* getInstance();
    // Deletes the module if there is one (tests and tools that never hand it to the Engine).
    static void destroy();

    ~PhysicsModule() override;
    void update() override;

    void addObject(PhysicsObject* object);
    void removeObject(PhysicsObject* object);
    // Takes a body out of the world and puts it back with its collision class, which drops its
    // contact pairs (picking up a body does this).
    void reinsertBody(PhysicsObject* object);
    void addJoint(btTypedConstraint* joint);
    void removeJoint(btTypedConstraint* joint);
    void addScript(So_Addition* head);
    void removeScript(So_Addition* element);
    void removeAllScripts();
    // basis: three rows of four floats.
    void setWorldOrientation(const float basis[12]);
    std::vector<btRigidBody*> queryBox(float cx, float cy, float hx, float hy);
    // After a body was moved by hand, so the broadphase sees it where it is.
    void refreshBounds(PhysicsObject* object);
    bool hasObject(const PhysicsObject* object) const;
    btFixedWorld* getWorld() { return world.get(); }

    std::vector<PhysicsObject*> objects;
    std::vector<btTypedConstraint*> joints;
    int stepCount = 0;
    std::vector<So_Addition*> globalScripts;
    std::vector<So_Addition*> scriptRemovals;
    float orientation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    float unitsPerMetre = 64.0f;

private:
    PhysicsModule();
    void collectContacts();
    void playContactSounds(bool& rolling);
    void lateUpdate();
    void removalPass();
    void updateDebris();
    void purgeContactsOf(const btRigidBody* body);
    bool enterWorld(PhysicsObject* object);

    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration;
    std::unique_ptr<myCollisionDispatcher> dispatcher;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btVoronoiSimplexSolver> simplexSolver;
    std::unique_ptr<btConvexPenetrationDepthSolver> penetrationSolver;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> box2dAlgorithm;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> convex2dAlgorithm;
    std::unique_ptr<MyDebugDraw> debugDraw;
    std::unique_ptr<btFixedWorld> world;
};

// The module while it exists, else null.
extern PhysicsModule* physicsModule;
// Cleared by LOCKSIM: the world stands still and objects are not updated, but scripts run on.
extern bool simulationEnabled;
// The body that stands for the world in a joint: static, of no object.
btRigidBody* fixedBody();

// Collision classes of the world, by the kind of a physics object.
struct CollisionClass
{
    short group;
    short dynamicMask;
    short staticMask;
};
// The class of a kind, or null for a kind that is never put into the world.
const CollisionClass* collisionClassOf(int kind);
