/*
 * Decides at each update whether its owner moves and replays the loop at the matching volume, then
 * passes on. The owner is remembered because the destructor needs it to stop the loop.
 */
#include "sceneManager/So_Addons/MovSoundAdd.h"

#include "sceneManager/So_Addons/ScriptContacts.h"

#include <algorithm>

void MovSoundAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (const btRigidBody* body = scriptContacts::bodyOf(owner))
    {
        lastOwner = owner;
        bool moving = false;
        if (body->isStaticObject())
        {
            const btScalar* at = body->getWorldTransform().getOrigin().m_floats;
            bool wasAtOrigin = lastPosition[0] == 0 && lastPosition[1] == 0 && lastPosition[2] == 0;
            // The zeros of a new element mean "no position yet", so going from (0,0,0) to (5,0,0)
            // counts as still, and from (5,0,0) to (6,0,0) as moving.
            moving = !std::equal(at, at + 4, lastPosition) && !wasAtOrigin;
            // Stored after the comparison, which needs the previous position.
            std::copy(at, at + 4, lastPosition);
        }
        else
            moving = body->getLinearVelocity().length() > kMovingSpeed;
        // Volume 0 halts the loop when it plays.
        playLooped(file, body, owner, moving ? clampVolume(volume) : 0);
    }
    passOn(owner);
}

CallbackAdd* MovSoundAdd::readFields(std::istream& in)
{
    std::string file;
    int32_t volume = 0;
    readFileAndVolume(in, file, volume);
    return new MovSoundAdd(file, volume);
}
