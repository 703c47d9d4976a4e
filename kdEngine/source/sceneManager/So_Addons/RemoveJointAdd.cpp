/*
 * Finds an object by name, removes one joint from its body and passes on whether or not there was
 * anything to remove. The name is the argument and is saved as a counted text.
 */
#include "sceneManager/So_Addons/RemoveJointAdd.h"

#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

void RemoveJointAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, argument);
    saveRest(out);
}

void RemoveJointAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    SceneObject* target = SceneManager::exists() ? SceneManager::getInstance()->getObject(argument) : nullptr;
    btRigidBody* body = scriptContacts::bodyOf(target);
    // The count is checked first because reference 0 exists only on a body with constraints. One
    // update removes one joint at most.
    if (body && body->getNumConstraintRefs() > 0 && physicsModule)
        physicsModule->removeJoint(body->getConstraintRef(0));
    passOn(owner);
}

CallbackAdd* RemoveJointAdd::readFields(std::istream& in)
{
    return new RemoveJointAdd(scriptRecord::readText(in));
}
