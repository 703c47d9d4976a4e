#pragma once
#include "sceneManager/NamedAddition.h"
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <string>

// Names its owner for the scene's lookups by name. It does nothing when updated and never has a
// next element; the level logic keeps small state machines in names through setName.
class ObjectNameAdd : public CallbackAdd, public NamedAddition
{
public:
    static constexpr int kType = NamedAddition::kType;

    explicit ObjectNameAdd(const std::string& name);
    explicit ObjectNameAdd(ScriptWords& words);

    void save(std::ostream& out) const override;
    void update(SceneObject*) override {}
    bool hasContinuation() const override { return false; }
    const std::string& objectName() const override { return name; }

    void setName(const std::string& newName) { name = newName; }
    std::string getName() const { return name; }

    static CallbackAdd* readFields(std::istream& in);

private:
    std::string name;
};
