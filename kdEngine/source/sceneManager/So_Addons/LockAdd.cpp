/*
 * Lets an update through to the next element once and then blocks until the latch is cleared. The
 * latch is saved between the base fields and the rest of the chain, so a loaded gate stays as it
 * was.
 */
#include "sceneManager/So_Addons/LockAdd.h"

#include "sceneManager/SceneStream.h"

LockAdd::LockAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.size() < 2)
        return;
    checkKeyword(words, "LOCK", "!elems.front().compare(\"LOCK\")");
    words.pop_front();
    buildNext(words);
}

LockAdd::LockAdd(bool latch) : CallbackAdd(kType), latch(latch) {}

void LockAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::writeBool(out, latch);
    saveRest(out);
}

void LockAdd::update(SceneObject* owner)
{
    // headRule comes first, so it also runs while the gate is latched.
    if (!headRule(owner) || latch)
        return;
    // Set before passing on: an UNLOCK further down the chain may clear it during passOn, and
    // setting it afterwards would undo that.
    latch = true;
    passOn(owner);
}

void LockAdd::lock()
{
    latch = true;
    CallbackAdd::lock();
}

void LockAdd::unlock()
{
    latch = false;
    CallbackAdd::unlock();
}

CallbackAdd* LockAdd::readFields(std::istream& in)
{
    return new LockAdd(sceneStream::readBool(in));
}
