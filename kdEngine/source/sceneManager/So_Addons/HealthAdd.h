#pragma once
#include "sceneManager/HitPoints.h"
#include "sceneManager/So_Addition.h"

#include <cstdint>

// The hit points of a plain object (type 2), lowered by damage; at 0 or below the owner breaks
// apart at its next update.
class HealthAdd : public So_Addition, public HitPoints
{
public:
    explicit HealthAdd(int hitPoints) : So_Addition(kType), hitPoints(hitPoints) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;
    void loseHitPoints(SceneObject& owner, int amount) override;

    static So_Addition* readRecord(std::istream& in, int type);

    int32_t hitPoints;
};
