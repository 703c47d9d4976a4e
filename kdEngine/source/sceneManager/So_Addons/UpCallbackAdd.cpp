/*
 * Reverses the gravity of a single body, that of the first moving object, which need not be the
 * owner, and then passes on.
 */
#include "sceneManager/So_Addons/UpCallbackAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

UpCallbackAdd::UpCallbackAdd(ScriptWords& words) : CallbackAdd(kType)
{
    // The word is required: a lone UP stores nothing and builds nothing behind it.
    if (words.size() < 2)
        return;
    checkKeyword(words, "UP", "!elems.front().compare(\"UP\")");
    words.pop_front();
    word = words.front();
    words.pop_front();
    buildNext(words);
}

void UpCallbackAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, word);
    saveRest(out);
}

void UpCallbackAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (SceneManager::exists() && !SceneManager::getInstance()->movingObjects.empty())
    {
        if (btRigidBody* body = scriptContacts::bodyOf(SceneManager::getInstance()->movingObjects.front()))
        {
            // A gravity of (0, -640, 0) becomes (0, 640, 0), and the next update turns it back.
            btVector3 turned = -body->getGravity();
            turned.setW(0);
            body->setGravity(turned);
        }
    }
    passOn(owner);
}

CallbackAdd* UpCallbackAdd::readFields(std::istream& in)
{
    return new UpCallbackAdd(scriptRecord::readText(in));
}
