/*
 * Each step picks one of two sounds by the sign of the body's vertical velocity and plays it with
 * a level taken from the speed.
 */
#include "sceneManager/So_Addons/CreakAdd.h"

#include "sceneManager/So_Addons/ScriptContacts.h"

#include <algorithm>

void CreakAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (const btRigidBody* body = scriptContacts::bodyOf(owner))
    {
        const btVector3& velocity = body->getLinearVelocity();
        // Capped at 128 and truncated below: speed 200 gives 128, 3.7 gives 3.
        float v = std::min(128.0f, velocity.length());
        playOnce(velocity.y() < 0 ? first : second, body, owner, static_cast<int>(v));
    }
    passOn(owner);
}

CallbackAdd* CreakAdd::readFields(std::istream& in)
{
    std::string first, second;
    readFiles(in, first, second);
    return new CreakAdd(first, second);
}
