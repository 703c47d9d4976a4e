#pragma once
#include "sceneManager/So_Addition.h"

// Pushes whatever touches its owner along the owner's up axis (type 15), with the same
// acceleration for every body: strength 1 is as strong as gravity.
class ForcefieldAdd : public So_Addition
{
public:
    static constexpr int kType = 15;

    explicit ForcefieldAdd(float strength) : So_Addition(kType), strength(strength) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static So_Addition* readRecord(std::istream& in, int type);

    float strength;
};
