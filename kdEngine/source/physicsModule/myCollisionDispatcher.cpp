/*
 * Withholds contact response from some body pairs, judged by the kind reached through each body's
 * user pointer, once Bullet's own test has agreed to respond.
 */
#include "physicsModule/myCollisionDispatcher.h"

#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace {
constexpr int kPassThroughKind = 2;
constexpr int kPusherKind = 3;

int kindOf(const btCollisionObject* body)
{
    // The cast is unchecked, so a body's user pointer must be null or a SceneObject.
    auto* owner = static_cast<const SceneObject*>(body->getUserPointer());
    return owner && owner->physics ? owner->physics->kind : -1;
}

bool passesThrough(const btCollisionObject* passer, const btCollisionObject* other)
{
    return kindOf(passer) == kPassThroughKind && kindOf(other) != kPusherKind && !other->isStaticObject();
}
} // namespace

bool myCollisionDispatcher::needsResponse(const btCollisionObject* body0, const btCollisionObject* body1)
{
    if (!btCollisionDispatcher::needsResponse(body0, body1))
        return false;
    // Either body may be the passer, so both orders are tested.
    return !passesThrough(body0, body1) && !passesThrough(body1, body0);
}
