#pragma once
#include "sceneManager/So_Addition.h"

#include <cstdint>

// Hurts whatever hits its owner hard enough (type 1): each contact point that touches the other
// body and carries at least the minimum impulse deals the damage once, so one step may hurt twice.
class DamageAdd : public So_Addition
{
public:
    static constexpr int kType = 1;

    DamageAdd(int damage, float minImpulse) : So_Addition(kType), damage(damage), minImpulse(minImpulse) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static So_Addition* readRecord(std::istream& in, int type);

    int32_t damage;
    float minImpulse;
};
