#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <cstdint>

// Hurts whatever touches its owner by n per contact point per step, then passes on.
class DamageCallAdd : public OneArgCall<int32_t>
{
public:
    static constexpr int kType = 30;

    explicit DamageCallAdd(ScriptWords& words, int type = kType) : OneArgCall<int32_t>(type, words) {}
    explicit DamageCallAdd(int32_t amount, int type = kType) : OneArgCall<int32_t>(type, amount) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

protected:
    virtual bool hurts(const SceneObject&) const { return true; }
};
