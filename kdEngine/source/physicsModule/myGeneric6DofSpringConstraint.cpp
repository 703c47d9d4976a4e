/*
 * Passes bodies and frames through to Bullet's spring constraint and fixes its last flag, so
 * callers cannot choose frame B.
 */
#include "physicsModule/myGeneric6DofSpringConstraint.h"

myGeneric6DofSpringConstraint::myGeneric6DofSpringConstraint(btRigidBody& bodyA, btRigidBody& bodyB,
                                                             const btTransform& frameInA, const btTransform& frameInB)
    : btGeneric6DofSpringConstraint(bodyA, bodyB, frameInA, frameInB, true)
{
}

myGeneric6DofSpringConstraint::~myGeneric6DofSpringConstraint() = default;
