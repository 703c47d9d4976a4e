/*
 * Finds an object by name and locks each of its additions, whatever their type, before control
 * goes on down the chain.
 */
#include "sceneManager/So_Addons/SetLockAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

void SetLockAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, argument);
    saveRest(out);
}

void SetLockAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    // With no manager the lookup gives null, which is treated like an unknown name: nothing is
    // locked.
    SceneObject* target = SceneManager::exists() ? SceneManager::getInstance()->getObject(argument) : nullptr;
    if (target)
        for (So_Addition* addition : target->additions)
            addition->lock();
    passOn(owner);
}

CallbackAdd* SetLockAdd::readFields(std::istream& in)
{
    return new SetLockAdd(scriptRecord::readText(in));
}
