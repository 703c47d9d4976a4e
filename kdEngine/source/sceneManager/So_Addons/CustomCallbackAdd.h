#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"

#include <memory>
#include <string>

// The element of a word that is not a keyword: it calls the callback registered under that word,
// as the registry held it when the element was built, then passes on. A word that names nothing
// only passes on.
class CustomCallbackAdd : public CallbackAdd
{
public:
    static constexpr int kType = 3;

    explicit CustomCallbackAdd(const std::string& name);
    explicit CustomCallbackAdd(ScriptWords& words);

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    const std::string& getName() const { return name; }
    bool hasCallable() const { return callable != nullptr; }

    static CallbackAdd* readFields(std::istream& in);

private:
    void lookUp();

    // Shared with the call in progress, so a callback that deletes its own chain still returns
    // into a live callable.
    std::shared_ptr<ScriptCallback> callable;
    std::string name;
};
