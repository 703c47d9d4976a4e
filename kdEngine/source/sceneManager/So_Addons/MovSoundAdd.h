#pragma once
#include "sceneManager/So_Addons/FileSoundAdd.h"

// A looped sound heard while its owner moves: a dynamic body faster than 30 units a second, or a
// static one that the level logic moved since the last update. Deleting it stops the loop.
class MovSoundAdd : public FileSoundAdd
{
public:
    static constexpr int kType = 12;
    static constexpr float kMovingSpeed = 30.0f;

    explicit MovSoundAdd(ScriptWords& words)
        : FileSoundAdd(kType, words, "MOVSOUND", "!elems.front().compare(\"MOVSOUND\")")
    {
    }
    MovSoundAdd(std::string file, int32_t volume) : FileSoundAdd(kType, std::move(file), volume) {}
    ~MovSoundAdd() override { stopLooped(file, lastOwner); }

    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

private:
    SceneObject* lastOwner = nullptr;
    // Not saved: the first update after a load counts as still.
    float lastPosition[4] = {0, 0, 0, 0};
};
