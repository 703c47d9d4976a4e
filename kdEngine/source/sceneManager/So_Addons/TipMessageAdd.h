#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <cstdint>

// The line under every tip shown over a white scene: the page waits for a key, and says which.
constexpr unsigned kTipGoOnText = 402;

// Shows language text n as the tip. "TIP -1" holds 4294967295, which names no text and so clears
// the tip.
class TipMessageAdd : public OneArgCall<uint32_t>
{
public:
    static constexpr int kType = 24;

    explicit TipMessageAdd(ScriptWords& words) : OneArgCall<uint32_t>(kType, words) {}
    explicit TipMessageAdd(uint32_t text) : OneArgCall<uint32_t>(kType, text) {}

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);
};
