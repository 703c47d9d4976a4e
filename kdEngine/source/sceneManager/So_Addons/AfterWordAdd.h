#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <string>

// Waits for a word: passes on at every update from the first one at which the named word has
// fired in this scene, in any script, the owner's or another's or a global one. Heard once, it
// stays heard and is saved so, since the scene forgets what fired when it is loaded again.
class AfterWordAdd : public CallbackAdd
{
public:
    static constexpr int kType = 33;

    explicit AfterWordAdd(ScriptWords& words);
    AfterWordAdd(std::string word, bool heard) : CallbackAdd(kType), word(std::move(word)), heard(heard) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    std::string word;
    bool heard = false;
};
