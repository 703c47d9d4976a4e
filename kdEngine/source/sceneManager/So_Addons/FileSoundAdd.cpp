/*
 * Parses, stores and saves the file and volume that the sound words share, and passes looped
 * sounds on to the sound manager. The script constructor takes its own words off the front of the
 * list and leaves the rest to buildNext, while the other constructor takes values that
 * readFileAndVolume got from a record. Starting and stopping a loop use the same file and owner as
 * its key.
 */
#include "sceneManager/So_Addons/FileSoundAdd.h"

#include "sceneManager/So_Addons/OneArgCall.h"
#include "sceneManager/So_Addons/ScriptRecord.h"
#include "sound/SoundManager.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

FileSoundAdd::FileSoundAdd(int type, ScriptWords& words, const char* keyword, const char* expression, bool withDistance)
    : CallbackAdd(type)
{
    // A keyword without a file leaves the file empty and the volume at 128, consumes nothing and
    // builds no next element.
    if (words.size() < 2)
        return;
    checkKeyword(words, keyword, expression);
    words.pop_front();
    file = words.front();
    words.pop_front();
    // Flags only count when at least two words follow the file: a flag that stands last is a word
    // of its own.
    if (words.size() >= 2)
    {
        // With "a.wav -V 64 UP", three words follow the file, so the volume becomes 64 and "UP"
        // goes to buildNext.
        if (words.front() == "-V")
        {
            words.pop_front();
            volume = parseScriptArgument<int32_t>(words.front());
            words.pop_front();
        }
        // The list is checked again because "-V 64" may have used up its last words.
        if (withDistance && !words.empty() && words.front() == "-P")
        {
            words.pop_front();
            volume = kByDistance;
        }
    }
    buildNext(words);
}

FileSoundAdd::FileSoundAdd(int type, std::string file, int32_t volume)
    : CallbackAdd(type), file(std::move(file)), volume(volume)
{
}

void FileSoundAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    // Must keep the order that readFileAndVolume reads: file, then volume.
    scriptRecord::writeWord(out, file);
    sceneStream::write(out, volume);
    saveRest(out);
}

void FileSoundAdd::readFileAndVolume(std::istream& in, std::string& file, int32_t& volume)
{
    file = scriptRecord::readWord(in);
    volume = sceneStream::read<int32_t>(in);
}

int FileSoundAdd::clampVolume(int32_t value)
{
    // 200 becomes 128 and -5 becomes 0. kByDistance would also turn into 0 here, so it has to be
    // told apart before the call.
    return std::max(0, std::min(kDefaultVolume, value));
}

void FileSoundAdd::playLooped(const std::string& file, const btRigidBody* body, SceneObject* owner, int volume)
{
    if (!SoundManager::exists())
        return;
    // The body is used unchecked, so callers must pass one that exists.
    const btVector3& at = body->getWorldTransform().getOrigin();
    SoundManager::getInstance()->playFor(file, at.x(), at.y(), at.z(), soundOwnerOf(owner), volume, false);
}

void FileSoundAdd::stopLooped(const std::string& file, SceneObject* owner)
{
    // The owner is null when an element is deleted before it ever played.
    if (owner && SoundManager::exists())
        SoundManager::getInstance()->stopFor(file, soundOwnerOf(owner));
}
