#pragma once
#include "sceneManager/So_Addons/FileSoundAdd.h"

// A looped sound whose loudness follows its owner's speed (its spin when it barely moves); it never
// falls silent while it runs. Its own volume is kept and saved but plays no part.
class VSoundAdd : public FileSoundAdd
{
public:
    static constexpr int kType = 26;

    explicit VSoundAdd(ScriptWords& words) : FileSoundAdd(kType, words, "VSOUND", "!elems.front().compare(\"VSOUND\")")
    {
    }
    VSoundAdd(std::string file, int32_t volume) : FileSoundAdd(kType, std::move(file), volume) {}
    ~VSoundAdd() override { stopLooped(file, lastOwner); }

    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

private:
    SceneObject* lastOwner = nullptr;
};
