#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

// Reopens the nearest latched LOCK in front of it, then passes on: LOCK A UNLOCK B runs A and B
// at every update.
class UnLockAdd : public CallbackAdd
{
public:
    static constexpr int kType = 11;

    explicit UnLockAdd(ScriptWords& words);
    UnLockAdd() : CallbackAdd(kType) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream&) { return new UnLockAdd(); }
};
