/*
 * Plays a sound from the chain each time control arrives, either at its stored volume or at the
 * loudness measured at the owner's body.
 */
#include "sceneManager/So_Addons/SoundAdd.h"

#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sound/SoundManager.h"

SoundAdd::SoundAdd(ScriptWords& words) : FileSoundAdd(kType, words, "SOUND", "!elems.front().compare(\"SOUND\")", true)
{
}

void SoundAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (SoundManager::exists())
    {
        SoundManager* sound = SoundManager::getInstance();
        // kByDistance is a marker and not a loudness, so it is tested before clampVolume can touch
        // the value.
        if (volume != kByDistance)
            sound->play(file, clampVolume(volume));
        else if (const btRigidBody* body = scriptContacts::bodyOf(owner))
        {
            const btVector3& at = body->getWorldTransform().getOrigin();
            int heard = sound->volumeAt(at.x(), at.y(), at.z());
            if (heard > 0)
                sound->play(file, heard);
        }
    }
    passOn(owner);
}

CallbackAdd* SoundAdd::readFields(std::istream& in)
{
    std::string file;
    int32_t volume = 0;
    readFileAndVolume(in, file, volume);
    return new SoundAdd(file, volume);
}
