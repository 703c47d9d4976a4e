#pragma once
#include "sceneManager/So_Addons/OneArgCall.h"

#include <cstdint>

// A step counter: reaching it arms the count, and n - 1 steps later it updates the rest of its
// chain from inside that step's tick, before the head acts. Updates that arrive while it counts
// are ignored. n must be at least 2 (1 wraps past zero and 0 fires before it is ever reached).
class DelayAdd : public OneArgCall<uint32_t>
{
public:
    static constexpr int kType = 10;

    explicit DelayAdd(ScriptWords& words, int type = kType);
    DelayAdd(uint32_t n, uint32_t counter, int type = kType);

    void save(std::ostream& out) const override;
    void update(SceneObject* owner) override;
    void tick(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    // Equal to the argument while idle.
    uint32_t counter = 0;
};
