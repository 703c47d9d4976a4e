#pragma once
#include "sceneManager/So_Addons/DelayAdd.h"

#include <cstdint>

// A DELAY that a press and release of the left mouse button, the space bar or a pad button also
// ends, each on its own: another held all the while (a hand still on the mouse) does not keep it
// waiting. Ended by a key it is spent for good: its counter stands above n, where nothing arms it.
class DelayOrKeyAdd : public DelayAdd
{
public:
    static constexpr int kType = 25;

    explicit DelayOrKeyAdd(ScriptWords& words) : DelayAdd(words, kType) {}
    DelayOrKeyAdd(uint32_t n, uint32_t counter) : DelayAdd(n, counter, kType) {}

    void tick(SceneObject* owner) override;

    static CallbackAdd* readFields(std::istream& in);

    // The sources seen held during the wait, a bit each; the release of any of them ends it. Not
    // saved: a wait read back has seen no press.
    int32_t keyHeld = 0;

private:
    // The sources held now: bit 0 the left button, bit 1 the space bar, then each pad button.
    static int32_t sourcesDown();
};
