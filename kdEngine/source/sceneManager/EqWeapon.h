#pragma once
#include "sceneManager/EqItem.h"

#include <cstdint>

class Player;
class SceneObject;

// An item used with a cooldown between uses, which may fire a projectile from a muzzle ahead of
// the character. Both kinds of hands are weapons that fire nothing.
class EqWeapon : public EqItem
{
public:
    static constexpr int kKind = 0;
    static constexpr int kCooldownSteps = 20;

    EqWeapon(float projectileSpeed, float muzzleOffset);

    void select() override;
    int getKind() override { return kKind; }
    void use(float x, float y, float angle) override;
    // Fires when the cooldown has passed: the new object joins the scene and is returned.
    SceneObject* fire(float x, float y, float angle);
    virtual SceneObject* createProjectile(float x, float y, float angle, float vx, float vy) = 0;

    // The character whose inventory holds this, or null.
    Player* owner() const;
    bool coolingDown() const;

    int32_t cooldown = kCooldownSteps;
    int32_t lastUseTick = 0;
    float projectileSpeed = 0.0f;
    float muzzleOffset = 0.0f;
};
