#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

// Sets the light level the ambient colour moves toward (grey of that level), then passes on.
class AmbientSetAdd : public OneArgCall<float>
{
public:
    static constexpr int kType = 22;

    explicit AmbientSetAdd(ScriptWords& words) : OneArgCall<float>(kType, words) {}
    explicit AmbientSetAdd(float level) : OneArgCall<float>(kType, level) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
