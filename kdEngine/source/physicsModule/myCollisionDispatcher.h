#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

// The world's dispatcher: bodies of collision class 2 only rest on static bodies and are only
// pushed by class 3; every other body passes through them (their contacts are still recorded).
class myCollisionDispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override;
};
