/*
 * Asks for the loop anew at each update with the current volume, so a setVolume call is passed on
 * when control next arrives.
 */
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include "sceneManager/So_Addons/ScriptContacts.h"

void SoundSourceAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (const btRigidBody* body = scriptContacts::bodyOf(owner))
    {
        // The destructor stops the loop by this owner.
        lastOwner = owner;
        playLooped(file, body, owner, clampVolume(volume));
    }
    passOn(owner);
}

CallbackAdd* SoundSourceAdd::readFields(std::istream& in)
{
    std::string file;
    int32_t volume = 0;
    readFileAndVolume(in, file, volume);
    return new SoundSourceAdd(file, volume);
}
