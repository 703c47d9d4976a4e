#pragma once
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

// The game's world: every step is exactly one internal step of the given time, never sub-stepped
// or interpolated, and motion states are left alone (bodies are read directly).
class btFixedWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                       btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;
};
