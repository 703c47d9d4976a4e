#pragma once
#include "sceneManager/So_Addons/TwoSoundAdd.h"

// A door on a 6-DOF spring joint: one sound each time it swings through the middle of its angular
// range, the first file turning one way and the second turning back; silent again until it has
// left the middle band.
class SqueakAdd : public TwoSoundAdd
{
public:
    static constexpr int kType = 20;

    explicit SqueakAdd(ScriptWords& words) : TwoSoundAdd(kType, words, "SQUEAK", "!elems.front().compare(\"SQUEAK\")")
    {
    }
    SqueakAdd(std::string first, std::string second) : TwoSoundAdd(kType, std::move(first), std::move(second)) {}

    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    // Not saved: a door read back may squeak at its next pass.
    bool armed = true;
};
