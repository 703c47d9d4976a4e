#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <string>

// Runs the motors of the named object's 6-DOF spring joint back the way they came, then passes
// on (also when nothing was found).
class ReverseMotorAdd : public OneArgCall<std::string>
{
public:
    static constexpr int kType = 8;

    explicit ReverseMotorAdd(ScriptWords& words) : OneArgCall<std::string>(kType, words) {}
    explicit ReverseMotorAdd(const std::string& name) : OneArgCall<std::string>(kType, name) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
