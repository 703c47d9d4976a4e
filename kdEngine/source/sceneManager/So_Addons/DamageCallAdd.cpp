/*
 * Each step collects the objects touching the owner with their number of close points, then deals
 * the damage one point at a time and passes on. The hurts test lets a subclass narrow the victims.
 * Since damage can remove a victim, the owner or this very chain, both the victim and the chain
 * are checked around each call.
 */
#include "sceneManager/So_Addons/DamageCallAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/So_Addons/ScriptContacts.h"

#include <utility>
#include <vector>

void DamageCallAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    sceneStream::write(out, argument);
    saveRest(out);
}

void DamageCallAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    btRigidBody* mine = scriptContacts::bodyOf(owner);
    if (mine)
    {
        // Counted first and dealt after: damage can break objects, which changes the contact lists.
        std::vector<std::pair<SceneObject*, int>> hits;
        for (const btPersistentManifold* manifold : owner->physics->contacts)
        {
            const btCollisionObject* other = scriptContacts::otherBody(manifold, mine);
            SceneObject* victim = scriptContacts::objectOf(other);
            // Tested before counting, so an object that hurts refuses never enters the list.
            if (!victim || !hurts(*victim))
                continue;
            btScalar reach = other->getCollisionShape()->getMargin();
            int points = 0;
            for (int i = 0; i < manifold->getNumContacts(); ++i)
                if (manifold->getContactPoint(i).getDistance() <= reach)
                    ++points;
            // With argument 10, a manifold with three close points becomes three calls of 10, not
            // one of 30. An object with two manifolds gets two entries.
            if (points > 0)
                hits.emplace_back(victim, points);
        }
        std::shared_ptr<bool> token = alive;
        for (const auto& hit : hits)
        {
            for (int i = 0; i < hit.second; ++i)
            {
                // An earlier hit may have taken this victim out of the scene; its remaining points
                // are skipped and the next entry goes on.
                if (!SceneManager::exists() || !SceneManager::getInstance()->hasObject(hit.first))
                    break;
                hit.first->damage(argument);
                // Past this point argument and next may be gone, so nothing of the element is
                // touched after a failed check.
                if (!stillRunning(token, owner))
                    return;
            }
        }
    }
    passOn(owner);
}

CallbackAdd* DamageCallAdd::readFields(std::istream& in)
{
    return new DamageCallAdd(sceneStream::read<int32_t>(in));
}
