/*
 * Applies a push along its owner's local up axis at each update and stores the strength as its one
 * saved field. An owner without physics is skipped.
 */
#include "sceneManager/So_Addons/ForcefieldAdd.h"

#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Forcefield.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"

#include <btBulletDynamicsCommon.h>

void ForcefieldAdd::save(std::ostream& out) const
{
    So_Addition::save(out);
    sceneStream::write(out, strength);
}

void ForcefieldAdd::update(SceneObject* owner)
{
    if (!owner || !owner->physics)
        return;
    // Only the rotation is applied, not the position, so up keeps length 1 and strength alone sets
    // the size of the push.
    const btVector3 up = owner->physics->body->getWorldTransform().getBasis() * btVector3(0, 1, 0);
    Forcefield::pushTouching(*owner->physics, 0.0f, up * strength);
}

So_Addition* ForcefieldAdd::readRecord(std::istream& in, int)
{
    return new ForcefieldAdd(sceneStream::readFloat(in));
}
