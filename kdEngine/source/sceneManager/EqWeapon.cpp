/*
 * Turns a use into a shot: fire checks the cooldown, works out muzzle and velocity, lets the
 * subclass build the projectile and puts it in the scene.
 */
#include "sceneManager/EqWeapon.h"

#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

EqWeapon::EqWeapon(float projectileSpeed, float muzzleOffset)
    : lastUseTick(Player::now()), projectileSpeed(projectileSpeed), muzzleOffset(muzzleOffset)
{
}

Player* EqWeapon::owner() const
{
    return inventory ? inventory->owner : nullptr;
}

bool EqWeapon::coolingDown() const
{
    return Player::now() < lastUseTick + cooldown;
}

void EqWeapon::select()
{
    if (!inventory || inventory->current == this)
        return;
    // The current item is kept outside items, so the two swap places: with B current and A, C
    // listed, selecting C leaves A, B.
    auto entry = std::find(inventory->items.begin(), inventory->items.end(), this);
    if (entry == inventory->items.end())
        return;
    *entry = inventory->current;
    inventory->current = this;
}

void EqWeapon::use(float x, float y, float angle)
{
    fire(x, y, angle);
}

SceneObject* EqWeapon::fire(float x, float y, float angle)
{
    if (coolingDown())
        return nullptr;
    // Angle 0 puts the muzzle straight above, a quarter turn straight to the left.
    const float mx = -muzzleOffset * std::sin(angle);
    const float my = muzzleOffset * std::cos(angle);
    const float length = std::sqrt(mx * mx + my * my);
    btVector3 base(0, 0, 0);
    if (Player* holder = owner(); holder && holder->physics)
        base = holder->physics->body->getLinearVelocity();
    // Without an offset there is no direction, so the projectile gets only the holder's velocity.
    const float vx = base.x() + (length > 1e-6f ? projectileSpeed * mx / length : 0.0f);
    const float vy = base.y() + (length > 1e-6f ? projectileSpeed * my / length : 0.0f);
    SceneObject* projectile = createProjectile(x + mx, y + my, angle, vx, vy);
    if (projectile)
        SceneManager::getInstance()->addObject(projectile);
    // The cooldown restarts even when no projectile was made.
    lastUseTick = Player::now();
    return projectile;
}
