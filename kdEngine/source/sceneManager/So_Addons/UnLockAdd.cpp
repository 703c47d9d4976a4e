/*
 * Walks back from this element towards the head of the chain, clears the first set latch it meets
 * on a LOCK, and then runs the elements behind.
 */
#include "sceneManager/So_Addons/UnLockAdd.h"

#include "sceneManager/So_Addons/LockAdd.h"

UnLockAdd::UnLockAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.empty())
        return;
    checkKeyword(words, "UNLOCK", "!elems.front().compare(\"UNLOCK\")");
    words.pop_front();
    buildNext(words);
}

void UnLockAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    saveRest(out);
}

void UnLockAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    for (CallbackAdd* element = getPrev(); element; element = element->getPrev())
    {
        auto* gate = dynamic_cast<LockAdd*>(element);
        // An open LOCK does not end the search; the walk goes on to an earlier one.
        if (gate && gate->latch)
        {
            gate->latch = false;
            break;
        }
    }
    passOn(owner);
}
