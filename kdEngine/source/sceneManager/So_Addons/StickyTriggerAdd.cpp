/*
 * Turns a touch on the owner into two events for the rest of the chain, one at its start and one
 * at its end. The latch remembers between updates, and in the scene record, that a touch is under
 * way. update asks touched for the present state and compares it with the latch.
 */
#include "sceneManager/So_Addons/StickyTriggerAdd.h"

#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sound/SoundManager.h"

namespace {
// Heard as loud as the owner's place allows, and not at all out of hearing range.
void playAt(const char* name, const btRigidBody* body, const btVector3& position)
{
    if (!body || !SoundManager::exists())
        return;
    SoundManager* sound = SoundManager::getInstance();
    int volume = sound->volumeAt(position.x(), position.y(), position.z());
    if (volume > 0)
        sound->play(name, volume);
}
} // namespace

StickyTriggerAdd::StickyTriggerAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.size() < 2)
        return;
    checkKeyword(words, "STRIGGER", "!elems.front().compare(\"STRIGGER\")");
    words.pop_front();
    buildNext(words);
}

StickyTriggerAdd::StickyTriggerAdd(bool latch) : CallbackAdd(kType), latch(latch) {}

void StickyTriggerAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::writeBool(out, latch);
    saveRest(out);
}

bool StickyTriggerAdd::touched(SceneObject* owner) const
{
    btRigidBody* mine = scriptContacts::bodyOf(owner);
    if (!mine)
        return false;
    for (const btPersistentManifold* manifold : owner->physics->contacts)
    {
        const btCollisionObject* other = scriptContacts::otherBody(manifold, mine);
        if (!other->isStaticObject() && scriptContacts::pointWithin(manifold, other, kReach))
            return true;
    }
    return false;
}

void StickyTriggerAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    bool touching = touched(owner);
    if (!touching && !latch)
        return;
    // Taken now: a callback may take the owner's body away.
    const btRigidBody* body = scriptContacts::bodyOf(owner);
    btVector3 position = body ? body->getWorldTransform().getOrigin() : btVector3(0, 0, 0);
    if (touching)
    {
        // With nothing behind this element the latch is not set, so neither event nor sound
        // follows.
        if (getNext() && !latch)
        {
            // A refused pass leaves the latch clear, so the next touching update tries again.
            if (!passOn(owner))
                return;
            // From here on body is only tested for null; the place comes from the copy taken
            // before the callbacks.
            playAt("switch.wav", body, position);
            latch = true;
        }
        return;
    }
    // Cleared before passing on, so the end of a touch is offered once, even if the chain refuses
    // it.
    latch = false;
    if (!passOn(owner))
        return;
    playAt("switchoff.wav", body, position);
}

CallbackAdd* StickyTriggerAdd::readFields(std::istream& in)
{
    return new StickyTriggerAdd(sceneStream::readBool(in));
}
