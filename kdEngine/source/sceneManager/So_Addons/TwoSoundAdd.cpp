/*
 * Holds the parsing, record and playback shared by elements with two sound files. Scripts name one
 * or two files, but records carry both, so a chain read from a scene needs no fallback.
 */
#include "sceneManager/So_Addons/TwoSoundAdd.h"

#include "sceneManager/So_Addons/ScriptRecord.h"
#include "sound/SoundManager.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

TwoSoundAdd::TwoSoundAdd(int type, ScriptWords& words, const char* keyword, const char* expression) : CallbackAdd(type)
{
    if (words.size() < 2)
        return;
    checkKeyword(words, keyword, expression);
    words.pop_front();
    first = words.front();
    words.pop_front();
    // A lone a.wav fills both fields. Any further word is taken as the second file, so other
    // elements can follow only when both files are named.
    second = first;
    if (!words.empty())
    {
        second = words.front();
        words.pop_front();
    }
    buildNext(words);
}

TwoSoundAdd::TwoSoundAdd(int type, std::string first, std::string second)
    : CallbackAdd(type), first(std::move(first)), second(std::move(second))
{
}

void TwoSoundAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeWord(out, first);
    scriptRecord::writeWord(out, second);
    saveRest(out);
}

void TwoSoundAdd::readFiles(std::istream& in, std::string& first, std::string& second)
{
    // Must match the order in save.
    first = scriptRecord::readWord(in);
    second = scriptRecord::readWord(in);
}

void TwoSoundAdd::playOnce(const std::string& file, const btRigidBody* body, SceneObject* owner, int volume)
{
    if (!SoundManager::exists())
        return;
    // body is followed without a test, so callers must pass one that exists.
    const btVector3& at = body->getWorldTransform().getOrigin();
    SoundManager::getInstance()->playFor(file, at.x(), at.y(), at.z(), soundOwnerOf(owner), volume, true);
}
