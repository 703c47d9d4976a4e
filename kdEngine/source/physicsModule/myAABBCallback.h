#pragma once
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include <vector>

class btRigidBody;

// Collects the rigid bodies whose broadphase boxes overlap a query box (null for other objects).
class myAABBCallback : public btBroadphaseAabbCallback
{
public:
    bool process(const btBroadphaseProxy* proxy) override;

    std::vector<btRigidBody*> results;
};
