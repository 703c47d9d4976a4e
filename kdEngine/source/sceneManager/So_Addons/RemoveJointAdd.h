#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <string>

// Breaks the first joint of the named object's body, then passes on.
class RemoveJointAdd : public OneArgCall<std::string>
{
public:
    static constexpr int kType = 32;

    explicit RemoveJointAdd(ScriptWords& words) : OneArgCall<std::string>(kType, words) {}
    explicit RemoveJointAdd(const std::string& name) : OneArgCall<std::string>(kType, name) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
