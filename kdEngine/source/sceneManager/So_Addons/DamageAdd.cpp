/*
 * Goes through the contacts of the owner's body each step and damages the object on the other side
 * for every point that is close and strong enough. The record holds the damage, then the minimum
 * impulse, with no continuation flag because this is no chain element.
 */
#include "sceneManager/So_Addons/DamageAdd.h"

#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptContacts.h"

#include <vector>

void DamageAdd::save(std::ostream& out) const
{
    So_Addition::save(out);
    sceneStream::write(out, damage);
    sceneStream::write(out, minImpulse);
}

void DamageAdd::update(SceneObject* owner)
{
    btRigidBody* mine = scriptContacts::bodyOf(owner);
    if (!mine)
        return;
    // A copy: the damage may end a character, and its death may change the contact lists.
    const std::vector<btPersistentManifold*> manifolds = owner->physics->contacts;
    for (const btPersistentManifold* manifold : manifolds)
    {
        const btCollisionObject* other = scriptContacts::otherBody(manifold, mine);
        SceneObject* victim = scriptContacts::objectOf(other);
        if (!victim)
            continue;
        // Bullet distances are positive while shapes are apart, so points up to the other shape's
        // margin still count as touching.
        const btScalar reach = other->getCollisionShape()->getMargin();
        for (int i = 0; i < manifold->getNumContacts(); ++i)
        {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // Each point counts by itself: with damage 5, two points that pass both tests cost the
            // victim 10.
            if (point.getDistance() <= reach && point.getAppliedImpulse() >= minImpulse)
                victim->damage(damage);
        }
    }
}

So_Addition* DamageAdd::readRecord(std::istream& in, int)
{
    int damage = sceneStream::read<int>(in);
    float minImpulse = sceneStream::readFloat(in);
    return new DamageAdd(damage, minImpulse);
}
