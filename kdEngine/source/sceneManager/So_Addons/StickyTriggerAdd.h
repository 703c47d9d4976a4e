#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

// A switch: passes on when a touch begins (with "switch.wav") and again when it ends (with
// "switchoff.wav"). Its reach is wider than a trigger's and it counts any non-static body.
class StickyTriggerAdd : public CallbackAdd
{
public:
    static constexpr int kType = 5;
    static constexpr float kReach = 10.0f;

    explicit StickyTriggerAdd(ScriptWords& words);
    explicit StickyTriggerAdd(bool latch);

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    bool latch = false;

private:
    bool touched(SceneObject* owner) const;
};
