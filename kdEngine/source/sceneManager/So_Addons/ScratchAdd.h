#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <string>

// "SCRATCH NULL" silences its owner's impacts. It ends the update: the words behind it are ticked
// but never updated.
class ScratchAdd : public OneArgCall<std::string>
{
public:
    static constexpr int kType = 27;
    static constexpr const char* kSilence = "NULL";

    explicit ScratchAdd(ScriptWords& words) : OneArgCall<std::string>(kType, words) {}
    explicit ScratchAdd(const std::string& word) : OneArgCall<std::string>(kType, word) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
