#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <string>

// Turns the world's gravity around (as the first moving object's body has it) at every update.
// The word after UP is kept and saved only.
class UpCallbackAdd : public CallbackAdd
{
public:
    static constexpr int kType = 7;

    explicit UpCallbackAdd(ScriptWords& words);
    explicit UpCallbackAdd(std::string word) : CallbackAdd(kType), word(std::move(word)) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    std::string word;
};
