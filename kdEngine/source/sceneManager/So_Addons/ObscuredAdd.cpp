/*
 * Fades its owner's drawing by steps of alpha, driven by whether the player touches it. Each
 * update first moves the fade on, then looks for the player among the body's contacts and changes
 * touched, so a new direction takes effect at the next update. The settled flag stops the fade at
 * either end and has to be cleared whenever touched changes.
 */
#include "sceneManager/So_Addons/ObscuredAdd.h"

#include "graphicsModule/GraphicsObject.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptContacts.h"

ObscuredAdd::ObscuredAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.empty())
        return;
    checkKeyword(words, "OBSCURED", "!elems.front().compare(\"OBSCURED\")");
    words.pop_front();
    if (!words.empty() && words.front() == "-O")
    {
        sticky = true;
        words.pop_front();
    }
    buildNext(words);
}

ObscuredAdd::ObscuredAdd(bool touched, bool sticky) : CallbackAdd(kType), touched(touched), sticky(sticky) {}

void ObscuredAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::writeBool(out, touched);
    sceneStream::writeBool(out, sticky);
    saveRest(out);
}

void ObscuredAdd::unlock()
{
    // Without -O nothing needs resetting, as update clears touched itself once the player leaves.
    if (sticky)
    {
        settled = false;
        touched = false;
    }
    CallbackAdd::unlock();
}

void ObscuredAdd::stepFade(SceneObject& owner)
{
    // Once settled, the color is left alone, so other code may change it without being overruled.
    if (settled || !owner.graphics)
        return;
    float r, g, b, a;
    owner.graphics->getColor(r, g, b, a);
    if (touched)
    {
        // From alpha 1 with steps of 0.01 the fade takes about 100 updates. A last step that lands
        // slightly below 0 is put right here one update later.
        if (a <= 0)
        {
            a = 0;
            settled = true;
        }
        else
            a -= kFadeStep;
    }
    else if (a >= 1)
    {
        a = 1;
        settled = true;
    }
    else
        a += kFadeStep;
    owner.graphics->setColor(r, g, b, a);
}

bool ObscuredAdd::playerTouches(SceneObject& owner) const
{
    btRigidBody* mine = scriptContacts::bodyOf(&owner);
    if (!mine || !SceneManager::exists())
        return false;
    SceneManager* scene = SceneManager::getInstance();
    for (const btPersistentManifold* manifold : owner.physics->contacts)
    {
        SceneObject* other = scriptContacts::objectOf(scriptContacts::otherBody(manifold, mine));
        // Compared by pointer with the current player, then checked to be still in the scene.
        if (!other || other != scene->currentPlayer || !scene->hasObject(other))
            continue;
        // Without -O the manifold alone is enough, even if it holds no contact points.
        if (!sticky)
            return true;
        // Bullet gives a negative distance for points that overlap, so merely being near does not
        // count with -O.
        for (int i = 0; i < manifold->getNumContacts(); ++i)
            if (manifold->getContactPoint(i).getDistance() < 0)
                return true;
    }
    return false;
}

void ObscuredAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (!owner)
        return;
    stepFade(*owner);
    if (playerTouches(*owner))
    {
        if (!touched)
        {
            // When passOn returns false, touched stays false and no field is written after the
            // call.
            if (!passOn(owner))
                return;
            touched = true;
            settled = false;
        }
        return;
    }
    if (touched && !sticky)
    {
        touched = false;
        settled = false;
    }
}

CallbackAdd* ObscuredAdd::readFields(std::istream& in)
{
    // Read into locals because C++ does not fix the order in which constructor arguments are
    // evaluated.
    bool touched = sceneStream::readBool(in);
    bool sticky = sceneStream::readBool(in);
    return new ObscuredAdd(touched, sticky);
}
