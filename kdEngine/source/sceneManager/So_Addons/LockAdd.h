#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

// A one-shot gate: passes on once, then stays latched until an UNLOCK behind it, an unlock call
// or a SETLOCK's lock changes that.
class LockAdd : public CallbackAdd
{
public:
    static constexpr int kType = 9;

    explicit LockAdd(ScriptWords& words);
    explicit LockAdd(bool latch);

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;
    void lock() override;
    void unlock() override;

    static CallbackAdd* readFields(std::istream& in);

    bool latch = false;
};
