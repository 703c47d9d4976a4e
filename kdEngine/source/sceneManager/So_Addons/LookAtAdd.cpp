/*
 * Looks up an object by the name in its argument and moves the camera to that object's position.
 * It acts only while the camera already follows something, and it does not call passOn.
 */
#include "sceneManager/So_Addons/LookAtAdd.h"

#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

void LookAtAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, argument);
    saveRest(out);
}

void LookAtAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    Camera* camera = GraphicsModule::exists() ? GraphicsModule::getInstance()->camera : nullptr;
    if (!camera || !camera->followedObject || !SceneManager::exists())
        return;
    // An unknown name or an object without a body gives null here, and the camera stays where it
    // is.
    if (btRigidBody* body = scriptContacts::bodyOf(SceneManager::getInstance()->getObject(argument)))
    {
        const btVector3& at = body->getWorldTransform().getOrigin();
        // Only x and y are set, so this leaves the camera's z alone.
        camera->setX(at.x());
        camera->setY(at.y());
    }
}

CallbackAdd* LookAtAdd::readFields(std::istream& in)
{
    return new LookAtAdd(scriptRecord::readText(in));
}
