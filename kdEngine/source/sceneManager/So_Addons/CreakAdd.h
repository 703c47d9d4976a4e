#pragma once
#include "sceneManager/So_Addons/TwoSoundAdd.h"

// A creak whose loudness follows its owner's speed: the first file while it moves down, else the
// second; the sound dies away when the body rests.
class CreakAdd : public TwoSoundAdd
{
public:
    static constexpr int kType = 21;

    explicit CreakAdd(ScriptWords& words) : TwoSoundAdd(kType, words, "CREAK", "!elems.front().compare(\"CREAK\")") {}
    CreakAdd(std::string first, std::string second) : TwoSoundAdd(kType, std::move(first), std::move(second)) {}

    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
