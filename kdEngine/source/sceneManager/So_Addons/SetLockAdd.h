#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <string>

// Latches every LOCK in every script of the named object, then passes on (found or not).
class SetLockAdd : public OneArgCall<std::string>
{
public:
    static constexpr int kType = 29;

    explicit SetLockAdd(ScriptWords& words) : OneArgCall<std::string>(kType, words) {}
    explicit SetLockAdd(const std::string& name) : OneArgCall<std::string>(kType, name) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
