#pragma once
#include "sceneManager/So_Addons/FileSoundAdd.h"

// A looped sound bound to its owner, started once and then kept at the volume its owner's place
// gives. The level logic turns machines up and down with setVolume; deleting it stops the loop.
class SoundSourceAdd : public FileSoundAdd
{
public:
    static constexpr int kType = 13;

    explicit SoundSourceAdd(ScriptWords& words)
        : FileSoundAdd(kType, words, "SOUNDSOURCE", "!elems.front().compare(\"SOUNDSOURCE\")")
    {
    }
    SoundSourceAdd(std::string file, int32_t volume) : FileSoundAdd(kType, std::move(file), volume) {}
    ~SoundSourceAdd() override { stopLooped(file, lastOwner); }

    void update(SceneObject* owner) override;
    void setVolume(int newVolume) { volume = clampVolume(newVolume); }

    static CallbackAdd* readFields(std::istream& in);

private:
    // Compared only, to stop the loop; never followed.
    SceneObject* lastOwner = nullptr;
};
