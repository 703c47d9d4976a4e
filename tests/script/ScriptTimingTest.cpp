#include "script/ScriptTestSupport.h"

#include <utility>

namespace {
enum class Input
{
    None,
    Space,
    LeftMouse,
    PadButton,
};

// A key held from the first step up to (not including) the second.
using Press = std::pair<int, int>;

struct TimingCase
{
    const char* script;
    int steps;
    const char* fired;
    // The step at whose end the script is gone; 0 when it keeps running.
    int goneAfter = 0;
    Input input = Input::None;
    std::vector<Press> presses = {};
    // Held down all through the case besides.
    Input alsoHeld = Input::None;
};

const TimingCase kTimingCases[] = {
    {"A", 6, "A@1 A@2 A@3 A@4 A@5 A@6"},
    {"LOCK A", 6, "A@1"},
    {"DELAY 2 A", 6, "A@2 A@3 A@4 A@5 A@6"},
    {"DELAY 3 A", 10, "A@3 A@5 A@7 A@9"},
    {"LOCK DELAY 100 A REMOVESCRIPT", 103, "A@100", 100},
    {"LOCK A DELAY 3 B DELAY 3 C", 12, "A@1 B@3 C@5"},
    {"LOCK A UNLOCK B", 3, "A@1 B@1 A@2 B@2 A@3 B@3"},
    {"A REMOVESCRIPT B", 4, "A@1 B@1", 1},
    {"LOCK DELAYORKEY 10 A", 30, "A@10"},
    {"LOCK DELAYORKEY 10 A", 30, "A@6", 0, Input::Space, {{4, 6}}},
    {"LOCK DELAYORKEY 10 A", 30, "A@6", 0, Input::PadButton, {{4, 6}}},
    // Held before the wait is reached: it ends at that key's release.
    {"LOCK DELAYORKEY 10 A", 30, "A@4", 0, Input::Space, {{1, 4}}},
    // A key ends it for good: the second press finds it spent.
    {"DELAYORKEY 60000 INTRO DELAY 150 INTRO1", 200, "INTRO@11 INTRO1@160", 0, Input::LeftMouse, {{10, 11}, {50, 52}}},
    // Ended by time, the wait arms again: a head DELAYORKEY repeats like a DELAY.
    {"DELAYORKEY 3 A", 7, "A@3 A@5 A@7"},
    // Each source ends it on its own, whatever else a hand keeps held.
    {"LOCK DELAYORKEY 10 A", 30, "A@6", 0, Input::Space, {{4, 6}}, Input::LeftMouse},
    {"LOCK DELAYORKEY 10 A", 30, "A@6", 0, Input::LeftMouse, {{4, 6}}, Input::Space},
    {"LOCK DELAYORKEY 10 A", 30, "A@6", 0, Input::Space, {{4, 6}}, Input::PadButton},
    // A key held as time ran out is no press when the wait comes round again.
    {"DELAYORKEY 3 A", 7, "A@3 A@5 A@7", 0, Input::Space, {{2, 4}}},
};

std::string describe(const TimingCase& c)
{
    std::string text = std::string("\"") + c.script + "\"";
    for (const Press& press : c.presses)
        text += " pressed " + std::to_string(press.first) + "-" + std::to_string(press.second - 1);
    if (c.alsoHeld != Input::None)
        text += " with another held all along";
    return text;
}

class ScriptTimingTest : public ScriptTest
{
protected:
    void hold(Input input, bool down, Input alsoHeld = Input::None)
    {
        const auto held = [&](Input which) { return (down && input == which) || alsoHeld == which; };
        window.keys[GLFW2_KEY_SPACE] = held(Input::Space);
        window.buttons[GLFW2_MOUSE_BUTTON_LEFT] = held(Input::LeftMouse);
        window.joystickPresent = true;
        std::fill(window.joyButtons, window.joyButtons + kJoystickButtons, GLFW2_RELEASE);
        if (held(Input::PadButton))
            window.joyButtons[kJoystickButtons - 1] = GLFW2_PRESS;
    }
};
} // namespace

TEST_F(ScriptTimingTest, GlobalScriptsFireAtTheirSteps)
{
    for (const TimingCase& c : kTimingCases)
    {
        SCOPED_TRACE(describe(c));
        firedLog().clear();
        physicsModule->stepCount = 0;
        physicsModule->addScript(parseScript(c.script));
        for (int step = 1; step <= c.steps; ++step)
        {
            bool down = std::any_of(c.presses.begin(), c.presses.end(),
                                    [step](const Press& p) { return step >= p.first && step < p.second; });
            hold(c.input, down, c.alsoHeld);
            physicsModule->update();
            bool gone = c.goneAfter != 0 && step >= c.goneAfter;
            ASSERT_EQ(physicsModule->globalScripts.size(), gone ? 0u : 1u) << "after step " << step;
        }
        EXPECT_EQ(firedText(), c.fired);
        physicsModule->removeAllScripts();
        hold(Input::None, false);
        physicsModule->update();
    }
}

TEST_F(ScriptTimingTest, AScriptStartedByACallbackRunsInTheSameStep)
{
    physicsModule->addScript(parseScript("LOCK SPAWN"));
    steps(3);
    EXPECT_EQ(firedText(), "SPAWN@1 B@1 B@2 B@3");
    EXPECT_EQ(physicsModule->globalScripts.size(), 2u);
}

TEST_F(ScriptTimingTest, ObjectScriptsStandStillWhileTheSimulationIsLocked)
{
    SceneObject* crate = addBox(0, 0, 5, 5, 0);
    crate->addAddition(parseScript("DELAY 3 A"));
    physicsModule->addScript(parseScript("LOCK LOCKSIM DELAY 5 UNLOCKSIM"));
    steps(10);
    // Global scripts run after the objects: locked at the end of step 1, unlocked at the end of step 5,
    // so the object's count stands still from step 2 to step 5.
    EXPECT_EQ(firedText(), "A@7 A@9");
}
