/*
 * Saves kinematic state and applies gravity before the step, then clears forces after it.
 */
#include "physicsModule/btFixedWorld.h"

int btFixedWorld::stepSimulation(btScalar timeStep, int, btScalar)
{
    saveKinematicState(timeStep);
    applyGravity();
    internalSingleStepSimulation(timeStep);
    clearForces();
    return 1;
}
