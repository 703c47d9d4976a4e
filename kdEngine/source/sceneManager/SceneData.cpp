#include "sceneManager/SceneData.h"

#include "sceneManager/SceneObject.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

void SceneData::discard()
{
    // Joints first: they point at the objects' bodies.
    for (btTypedConstraint* joint : joints)
        delete joint;
    joints.clear();
    for (SceneObject* object : objects)
        SceneObject::discard(object);
    objects.clear();
}
