/*
 * Resolves a word to its callback once, when the element is built, and keeps only the name in the
 * record, so reading looks it up again. An update reports the word to the scene, runs the callback
 * and then passes on.
 */
#include "sceneManager/So_Addons/CustomCallbackAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

CustomCallbackAdd::CustomCallbackAdd(const std::string& name) : CallbackAdd(kType), name(name)
{
    lookUp();
}

CustomCallbackAdd::CustomCallbackAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.empty())
        return;
    name = words.front();
    words.pop_front();
    lookUp();
    buildNext(words);
}

void CustomCallbackAdd::lookUp()
{
    auto found = callbackRegistry.find(name);
    // An entry holding an empty function counts as missing, since calling it would throw.
    if (found != callbackRegistry.end() && found->second)
        callable = std::make_shared<ScriptCallback>(found->second);
}

void CustomCallbackAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, name);
    saveRest(out);
}

void CustomCallbackAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    // Noted before the call, so a next element that the callback links here does not run in this
    // step.
    bool hadNext = getNext() != nullptr;
    // Reported even without a callable, so AFTER can wait for a word that names nothing.
    if (SceneManager::exists())
        SceneManager::getInstance()->noteFired(name);
    if (callable)
    {
        std::shared_ptr<bool> token = alive;
        std::shared_ptr<ScriptCallback> call = callable;
        (*call)(owner, this);
        if (!stillRunning(token, owner))
            return;
    }
    if (hadNext)
        passOn(owner);
}

CallbackAdd* CustomCallbackAdd::readFields(std::istream& in)
{
    return new CustomCallbackAdd(scriptRecord::readText(in));
}
