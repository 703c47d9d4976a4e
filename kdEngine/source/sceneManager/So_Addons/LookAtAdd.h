#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <string>

// Points a camera that follows an object at the named object. It ends the update: the words
// behind it are ticked but never updated.
class LookAtAdd : public OneArgCall<std::string>
{
public:
    static constexpr int kType = 28;

    explicit LookAtAdd(ScriptWords& words) : OneArgCall<std::string>(kType, words) {}
    explicit LookAtAdd(const std::string& name) : OneArgCall<std::string>(kType, name) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
