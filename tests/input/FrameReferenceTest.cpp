/*
 * Registers the address of one frame pointer with InputModule and checks that it becomes null when
 * the frame it points to goes away. The first test goes through several ways of removing a frame.
 * The second covers a removal from inside the frame's own event, and then the end of the whole
 * engine.
 */
#include "InputTestSupport.h"

#include "input/FrameBuilders.h"

namespace {
// Its address is handed to the module, so it lives outside the tests; a local variable would leave
// that address dangling.
InputFrame* kept = nullptr;

// A tracked reference into frames that go away in each of the ways a frame can go.
TEST_F(InputTest, TrackedReferenceBecomesNullWhenItsFrameGoes)
{
    InputModule::trackFrameReference(&kept);
    InputModule::trackFrameReference(&kept);
    const struct
    {
        const char* how;
        std::function<void(InputModule*, InputFrame* outer, InputFrame* inner)> remove;
        bool keepInner;
    } cases[] = {
        {"its own removal", [](InputModule* m, InputFrame* outer, InputFrame*) { m->removeFrame(outer); }, false},
        {"all frames", [](InputModule* m, InputFrame*, InputFrame*) { m->removeAllFrames(); }, false},
        {"its parent's removal", [](InputModule* m, InputFrame* outer, InputFrame*) { m->removeFrame(outer); }, true},
        {"another frame's removal",
         [](InputModule* m, InputFrame*, InputFrame*) {
             InputFrame* other = makePanelFrame(0, 0, 10, 10);
             m->addFrame(other, 0, 0);
             m->removeFrame(other);
         },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        InputFrame* outer = makePanelFrame(0, 0, 100, 100);
        InputFrame* inner = makePanelFrame(0, 0, 50, 50);
        outer->addFrame(10, 10, inner);
        module->addFrame(outer, 0, 0);
        // The inner frame is deleted along with its parent without being removed itself, and the
        // reference must still clear.
        kept = c.keepInner ? inner : outer;
        c.remove(module, outer, inner);
        if (std::string(c.how) == "another frame's removal")
        {
            // Removing a stranger leaves the reference alone; outer is then removed by hand so
            // that the check after it holds for every case.
            EXPECT_EQ(kept, outer);
            module->removeFrame(outer);
        }
        EXPECT_EQ(kept, nullptr);
    }
}

TEST_F(InputTest, TrackedReferenceClearsAtOnceWhenAButtonRemovesItsOwnFrame)
{
    InputModule::trackFrameReference(&kept);
    auto* frame = new RecordingFrame(log, "menu ", 0, 0, 200, 200);
    bool clearedDuringEvent = false;
    frame->afterEvent = [&](int action) {
        if (action != GLFW2_RELEASE)
            return;
        module->removeFrame(frame);
        // Read inside the event, while the frame is still handling it, since a check after the
        // event would not show a late clearing.
        clearedDuringEvent = kept == nullptr;
    };
    module->addFrame(frame, 0, 0);
    kept = frame;
    module->dispatchMouse(50, 50, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    module->dispatchMouse(50, 50, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_RELEASE);
    EXPECT_TRUE(clearedDuringEvent);
    EXPECT_TRUE(module->frames.empty());

    InputFrame* last = makePanelFrame(0, 0, 10, 10);
    module->addFrame(last, 0, 0);
    kept = last;
    Engine::destroy();
    EXPECT_EQ(kept, nullptr) << "the module's end deletes every frame";
}
} // namespace
