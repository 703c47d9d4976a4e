#pragma once
#include "sceneManager/So_Addons/FileSoundAdd.h"

// Plays its file once each time the update reaches it, at its volume, or with -P at the volume
// its owner's place gives (not at all out of hearing range, nor without an owner).
class SoundAdd : public FileSoundAdd
{
public:
    static constexpr int kType = 19;

    explicit SoundAdd(ScriptWords& words);
    SoundAdd(std::string file, int32_t volume) : FileSoundAdd(kType, std::move(file), volume) {}

    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
