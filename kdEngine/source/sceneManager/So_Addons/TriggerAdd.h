#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

// A contact gate: passes on once when something (with -P only the current player) comes within
// reach of its owner, and re-arms in the first step without such a touch.
class TriggerAdd : public CallbackAdd
{
public:
    static constexpr int kType = 4;
    // How far beyond the other shape's margin a contact point still counts.
    static constexpr float kReach = 1.0f;

    explicit TriggerAdd(ScriptWords& words);
    TriggerAdd(bool latch, bool playerOnly);

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    bool latch = false;
    bool playerOnly = false;
};
