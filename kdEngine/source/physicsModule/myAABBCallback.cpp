/*
 * Appends one entry per reported proxy, so results keeps growing until its owner clears it.
 */
#include "physicsModule/myAABBCallback.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

bool myAABBCallback::process(const btBroadphaseProxy* proxy)
{
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    results.push_back(object ? btRigidBody::upcast(object) : nullptr);
    return true;
}
