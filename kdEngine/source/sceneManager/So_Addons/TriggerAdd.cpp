/*
 * Opens the chain on contact with the owner. Each update walks the contact list until one body
 * passes every filter; that touch sets the latch, and only a walk that finds none clears it. Both
 * flags are saved, the latch first, and readFields relies on that order.
 */
#include "sceneManager/So_Addons/TriggerAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptContacts.h"

TriggerAdd::TriggerAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.size() < 2)
        return;
    checkKeyword(words, "TRIGGER", "!elems.front().compare(\"TRIGGER\")");
    words.pop_front();
    // -P counts only directly after the keyword; in a later place it is left to the elements
    // behind.
    if (!words.empty() && words.front() == "-P")
    {
        playerOnly = true;
        words.pop_front();
    }
    buildNext(words);
}

TriggerAdd::TriggerAdd(bool latch, bool playerOnly) : CallbackAdd(kType), latch(latch), playerOnly(playerOnly) {}

void TriggerAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::writeBool(out, latch);
    sceneStream::writeBool(out, playerOnly);
    saveRest(out);
}

void TriggerAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    btRigidBody* mine = scriptContacts::bodyOf(owner);
    if (mine)
    {
        SceneObject* player = SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
        for (const btPersistentManifold* manifold : owner->physics->contacts)
        {
            const btCollisionObject* other = scriptContacts::otherBody(manifold, mine);
            // With -P and no current player no touch counts, so the walk runs out and the latch is
            // cleared.
            if (playerOnly && (!player || scriptContacts::objectOf(other) != player))
                continue;
            if (!other->hasContactResponse() || other->isStaticObject())
                continue;
            if (!scriptContacts::pointWithin(manifold, other, kReach))
                continue;
            // The contact list may change under a callback, so the walk ends here either way.
            if (getNext() && !latch)
            {
                // On a refused pass the latch stays clear, so a touch that lasts is offered again
                // at the next update.
                if (!passOn(owner))
                    return;
                latch = true;
            }
            return;
        }
    }
    // Reached also when the owner has no body, which re-arms the trigger.
    latch = false;
}

CallbackAdd* TriggerAdd::readFields(std::istream& in)
{
    bool latch = sceneStream::readBool(in);
    bool playerOnly = sceneStream::readBool(in);
    return new TriggerAdd(latch, playerOnly);
}
