#pragma once
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpringConstraint.h>

// The springs of the scene files, always built with the linear reference frame of body A.
class myGeneric6DofSpringConstraint : public btGeneric6DofSpringConstraint
{
public:
    myGeneric6DofSpringConstraint(btRigidBody& bodyA, btRigidBody& bodyB, const btTransform& frameInA,
                                  const btTransform& frameInB);
    ~myGeneric6DofSpringConstraint() override;
};
