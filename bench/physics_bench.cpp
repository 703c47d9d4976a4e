// The cost of the game's physics step against a bare physics world stepping the same bodies in
// the same run: boxes and circles dropped in a grid onto a floor, 100, 500 and 2000 of them.
// Prints milliseconds per step of each and their ratio.
#include "core/Engine.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btBox2dBox2dCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvex2dConvex2dAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// At 1/60 second a step, 240 steps simulate 4 seconds of falling and settling.
constexpr int kSteps = 240;
constexpr int kRounds = 3;
// Bodies are 16 across (twice kHalfSize), so neighbours start with a gap of 8 and none overlap.
constexpr float kSpacing = 24;
constexpr float kHalfSize = 8;

struct Placement
{
    float x, y;
    bool round;
};

// Fills rows of 50 from the bottom up. Body 0 stands at (-600, 40), body 49 at (576, 40), body 50
// at (-600, 64); 2000 bodies reach y = 976. This stays within the floor, which spans -1000 to
// 1000. As 50 is even, boxes and circles form alternating columns.
std::vector<Placement> layout(int count)
{
    std::vector<Placement> places;
    int columns = 50;
    for (int i = 0; i < count; ++i)
        places.push_back({(i % columns - columns / 2) * kSpacing, 40 + (i / columns) * kSpacing, (i % 2) == 1});
    return places;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Builds the scene through the game's own singletons, but times only the update loop. Both
// singletons are destroyed at the end so that the next call starts without this call's bodies.
double timeGameStep(int count)
{
    PhysicsModule* physics = PhysicsModule::getInstance();
    SceneManager* scene = SceneManager::getInstance();
    // The drawing gets the body's half extents, and both are handed over to one scene object.
    auto add = [&](PhysicsObject* body, float hw, float hh) {
        auto* drawing = new PhysicsGraphicsObject(makeRectPolygon(hw, hh, -1, 0, 1, 1, 1, 1, 1, 1), body);
        scene->addObject(new SceneObject(body, drawing, 0));
    };
    add(PhysicsObject::makeBoxBody(0, 0, 1000, 10, 0, 0.5f, 0), 1000, 10);
    for (const Placement& p : layout(count))
        add(p.round ? PhysicsObject::makeCircleBody(p.x, p.y, kHalfSize, 0, 0.5f, 1)
                    : PhysicsObject::makeBoxBody(p.x, p.y, kHalfSize, kHalfSize, 0, 0.5f, 1),
            kHalfSize, kHalfSize);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i)
        physics->update();
    double elapsed = seconds(std::chrono::steady_clock::now() - start);
    SceneManager::destroy();
    PhysicsModule::destroy();
    return elapsed;
}

double timeBareWorld(int count)
{
    btDefaultCollisionConstructionInfo info;
    // Bullet's default is 4096. A pile of 2000 bodies can have more touching pairs than that, and
    // pairs beyond the pool would each cost a heap allocation.
    info.m_defaultMaxPersistentManifoldPoolSize = 32768;
    btDefaultCollisionConfiguration configuration(info);
    btCollisionDispatcher dispatcher(&configuration);
    btVoronoiSimplexSolver simplex;
    btMinkowskiPenetrationDepthSolver penetration;
    btConvex2dConvex2dAlgorithm::CreateFunc convex(&simplex, &penetration);
    btBox2dBox2dCollisionAlgorithm::CreateFunc boxes;
    // Bullet picks the algorithm by the ordered pair of shape types, so the mixed case is
    // registered both ways round. Only box against box gets the special box algorithm. The
    // dispatcher keeps the addresses of the two create functions, so they must live as long as the
    // world steps.
    dispatcher.registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE, CONVEX_2D_SHAPE_PROXYTYPE, &convex);
    dispatcher.registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE, CONVEX_2D_SHAPE_PROXYTYPE, &convex);
    dispatcher.registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE, &convex);
    dispatcher.registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE, &boxes);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -640, 0));
    // With split impulse on, Bullet pushes overlapping bodies apart through separate velocities
    // that add no momentum; m_erp2 is the share of the overlap corrected per step.
    world.getSolverInfo().m_erp2 = 0.8f;
    world.getSolverInfo().m_splitImpulse = true;

    // The same bodies as the game builds them, owned here.
    std::vector<std::unique_ptr<PhysicsObject>> bodies;
    bodies.emplace_back(PhysicsObject::makeBoxBody(0, 0, 1000, 10, 0, 0.5f, 0));
    for (const Placement& p : layout(count))
        bodies.emplace_back(p.round ? PhysicsObject::makeCircleBody(p.x, p.y, kHalfSize, 0, 0.5f, 1)
                                    : PhysicsObject::makeBoxBody(p.x, p.y, kHalfSize, kHalfSize, 0, 0.5f, 1));
    for (auto& body : bodies)
        world.addRigidBody(body->body);
    auto start = std::chrono::steady_clock::now();
    // The elapsed time equals the fixed step, so a call runs exactly one substep and nothing is
    // interpolated or carried over.
    for (int i = 0; i < kSteps; ++i)
        world.stepSimulation(1.0f / 60, 1, 1.0f / 60);
    double elapsed = seconds(std::chrono::steady_clock::now() - start);
    // The bodies are declared after the world and so are destroyed before it. They have to leave
    // the world first, or it would be left with pointers to dead bodies.
    for (auto& body : bodies)
        world.removeRigidBody(body->body);
    return elapsed;
}
} // namespace

int main()
{
    Engine::createWithConfig("RENDER_MODE 0\r\n");
    // Bullet would otherwise put resting bodies to sleep, and the later steps would get cheaper as
    // the pile settles. The flag is global, so it holds for the game's world and the bare one
    // alike.
    gDisableDeactivation = true;
    std::printf("%8s %14s %14s %8s\n", "bodies", "game ms/step", "bare ms/step", "ratio");
    for (int count : {100, 500, 2000})
    {
        // The smallest of the rounds is kept, and the two sides take turns within a round.
        double game = 1e30, bare = 1e30;
        for (int round = 0; round < kRounds; ++round)
        {
            game = std::min(game, timeGameStep(count));
            bare = std::min(bare, timeBareWorld(count));
        }
        // Both sides run kSteps steps, so the ratio of the totals is also the ratio per step. A
        // total of 0.48 s prints as 2.000 ms.
        std::printf("%8d %14.3f %14.3f %8.3f\n", count, game * 1000 / kSteps, bare * 1000 / kSteps, game / bare);
    }
    Engine::destroy();
    return 0;
}
