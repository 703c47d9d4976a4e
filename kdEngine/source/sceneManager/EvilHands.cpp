/*
 * Turns mouse buttons into commands for the enemy holding these hands, and does nothing for any
 * other owner.
 */
#include "sceneManager/EvilHands.h"

#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"

namespace {
constexpr float kUnusedSpeed = 0.0f;
constexpr float kUnusedMuzzle = 500.0f;
} // namespace

EvilHands::EvilHands() : EqWeapon(kUnusedSpeed, kUnusedMuzzle) {}

Player* EvilHands::enemyOwner() const
{
    Player* holder = owner();
    return holder && holder->kind == SceneObject::kKindEvilPlayer ? holder : nullptr;
}

void EvilHands::onPrimaryPress()
{
    Player* self = enemyOwner();
    if (!self)
        return;
    self->groan();
    // Rebuilds the nearby list, so it has to come before the copy.
    self->searchTarget();
    bool first = true;
    // A copy: a called enemy may search in turn and rebuild its own list, never this one.
    const std::vector<SceneObject*> nearby = self->nearbyObjects();
    for (SceneObject* object : nearby)
    {
        // The copy is not updated when an object leaves the scene, so each pointer is checked
        // before it is followed.
        if (!SceneManager::getInstance()->hasObject(object))
            continue;
        Player* other = object->asPlayer();
        if (!other || other == self || other->kind != SceneObject::kKindEvilPlayer)
            continue;
        // An enemy that is busy or inert is not redirected, but its eyes still light up.
        if (!other->hasTarget() && !other->isInert())
            other->followAlert(self->aimPoint);
        other->eyesOn();
        if (first)
            other->groan();
        // Only the first enemy reached groans back.
        first = false;
    }
    self->eyesOn();
}

void EvilHands::onSecondaryPress()
{
    if (Player* self = enemyOwner())
        self->eyesOn();
}

void EvilHands::onSecondaryRelease()
{
    if (Player* self = enemyOwner(); self && self->eyesLit())
        self->eyesOff();
}
