#pragma once
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

// What the script words read of their owner's body and of the touches it collected last step.
namespace scriptContacts {
inline btRigidBody* bodyOf(const SceneObject* object)
{
    return object && object->physics ? object->physics->body : nullptr;
}

// The body of a manifold that is not the owner's own.
inline const btCollisionObject* otherBody(const btPersistentManifold* manifold, const btRigidBody* mine)
{
    return manifold->getBody0() == mine ? manifold->getBody1() : manifold->getBody0();
}

inline SceneObject* objectOf(const btCollisionObject* body)
{
    return static_cast<SceneObject*>(body->getUserPointer());
}

// Whether some point of the manifold lies within the other body's shape margin plus a tolerance.
inline bool pointWithin(const btPersistentManifold* manifold, const btCollisionObject* other, btScalar tolerance)
{
    btScalar reach = other->getCollisionShape()->getMargin() + tolerance;
    for (int i = 0; i < manifold->getNumContacts(); ++i)
        if (manifold->getContactPoint(i).getDistance() <= reach)
            return true;
    return false;
}
} // namespace scriptContacts
