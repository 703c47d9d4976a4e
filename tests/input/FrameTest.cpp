/*
 * Covers frames as containers and as targets of mouse events. The first tests build panels and
 * check row layout, word splitting, depth and duplicate handling without sending events. The
 * others call dispatchMouse() and mostly compare the log lines of recording frames: a release goes
 * to the pressed frame first, then to the frame under the pointer, and the game's default object
 * takes what lands beside the frames. The last ones remove frames while an event runs or while the
 * module still points into them, which must neither delete a frame in use nor leave a pointer
 * behind.
 */
#include "InputTestSupport.h"

#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"
#include "input/LambdaButton.h"

namespace {
constexpr float kRowHeight = 20.0f;

float colorOf(GraphicsObject* graphics, int channel)
{
    // A channel that getColor() does not write stays at -1, which no expected colour contains.
    float c[4] = {-1, -1, -1, -1};
    graphics->getColor(c[0], c[1], c[2], c[3]);
    return c[channel];
}

bool isHoverColor(GraphicsObject* graphics)
{
    return colorOf(graphics, 0) == 0.5f && colorOf(graphics, 1) == 0.0f && colorOf(graphics, 2) == 0.2f;
}

bool isWhite(GraphicsObject* graphics)
{
    return colorOf(graphics, 0) == 1.0f && colorOf(graphics, 1) == 1.0f && colorOf(graphics, 2) == 1.0f;
}
} // namespace

TEST_F(InputTest, LayoutFlowsObjectsIntoRowsFromTheTop)
{
    struct Case
    {
        std::vector<float> widths;
        float maxWidth;
        // Each object's place from the panel's lower left corner.
        std::vector<std::pair<float, float>> places;
        float panelWidth, panelHeight;
    };
    // Places are measured from the lower left, so the first row has the largest y. With a limit of
    // 800 the third 300 would reach 900 and starts a new row at 0, while 400 + 400 fills 800
    // exactly and still fits. The panel is as wide as its widest row and 20 high for each row.
    const Case cases[] = {
        {{300, 300, 300}, 800, {{0, 20}, {300, 20}, {0, 0}}, 600, 40},
        {{120}, 800, {{0, 0}}, 120, 20},
        {{500, 400}, 800, {{0, 20}, {0, 0}}, 500, 40},
        // Too wide for any row: alone on its own, and the panel is as wide as it.
        {{100, 900, 100}, 800, {{0, 40}, {0, 20}, {0, 0}}, 900, 60},
        {{400, 400}, 800, {{0, 0}, {400, 0}}, 800, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.widths.size() << " objects, first " << c.widths[0]);
        std::vector<InputObject*> objects;
        for (float w : c.widths)
            objects.push_back(new RecordingObject(log, "", w, kRowHeight));
        InputFrame* frame = layoutFrame(objects, c.maxWidth, 0);
        EXPECT_EQ(frame->graphics->left(), 0);
        EXPECT_EQ(frame->graphics->bottom(), 0);
        EXPECT_EQ(frame->graphics->width(), c.panelWidth);
        EXPECT_EQ(frame->graphics->height(), c.panelHeight);
        ASSERT_EQ(frame->children, objects);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            EXPECT_EQ(objects[i]->graphics->left(), c.places[i].first) << "object " << i;
            EXPECT_EQ(objects[i]->graphics->bottom(), c.places[i].second) << "object " << i;
            EXPECT_EQ(objects[i]->parent, frame);
        }
        delete frame;
    }
}

TEST_F(InputTest, TextFrameMakesAWordOfEveryPieceBetweenBlanks)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
    };
    // Every word carries one blank behind it, even the last. Two blanks in a row leave an empty
    // piece, which becomes a word of just a blank, but a blank at the very end adds no further
    // word.
    const Case cases[] = {
        {"a  b", {"a ", " ", "b "}},
        {"one word", {"one ", "word "}},
        {"trailing ", {"trailing "}},
        {"single", {"single "}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        InputFrame* frame = makeTextFrame(c.text, 1000, 0, 5, 1, 0.5f, 0);
        std::vector<std::string> words;
        for (InputObject* child : frame->children)
            words.push_back(static_cast<Text*>(child->graphics)->text);
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(colorOf(frame->children[0]->graphics, 1), 0.5f);
        delete frame;
    }
}

TEST_F(InputTest, FrameDepthsStepUpThroughNesting)
{
    InputFrame* outer = makePanelFrame(0, 0, 100, 100);
    auto* word = new RecordingObject(log, "", 10, 10);
    InputFrame* inner = makePanelFrame(0, 0, 50, 50);
    auto* innerWord = new RecordingObject(log, "", 10, 10);
    inner->addObject(5, 5, innerWord);
    outer->addObject(1, 2, word);
    outer->addFrame(10, 10, inner);
    // setDepth() passes down through both levels and adds 0.1 at each, so a word and a nested
    // frame in the same parent share 120.1, and the nested frame's own word gets 120.2.
    outer->setDepth(120);
    EXPECT_FLOAT_EQ(outer->graphics->getDepth(), 120.0f);
    EXPECT_FLOAT_EQ(word->graphics->getDepth(), 120.1f);
    EXPECT_FLOAT_EQ(inner->graphics->getDepth(), 120.1f);
    EXPECT_FLOAT_EQ(innerWord->graphics->getDepth(), 120.2f);
    // Nested frames move with their parent.
    EXPECT_EQ(innerWord->graphics->left(), 15);
    outer->move(100, 0);
    EXPECT_EQ(innerWord->graphics->left(), 115);
    EXPECT_EQ(word->graphics->left(), 101);
    delete outer;
}

TEST_F(InputTest, NewFramesLieAboveTheOnesShown)
{
    InputFrame* first = makePanelFrame(0, 0, 10, 10);
    EXPECT_EQ(first->depth, 100);
    module->addFrame(first, 0, 0);
    // The depth is set at creation, one above the frame already shown, so first has to be added
    // before second is made; the list keeps the newer one in front.
    InputFrame* second = makePanelFrame(0, 0, 10, 10);
    EXPECT_EQ(second->depth, 101);
    module->addFrame(second, 0, 0);
    EXPECT_EQ(module->frames, (std::vector<InputFrame*>{second, first}));
}

TEST_F(InputTest, AddingTwiceIsReportedAndKeepsOne)
{
    InputFrame* frame = makePanelFrame(0, 0, 10, 10);
    auto* word = new RecordingObject(log, "", 10, 10);
    InputFrame* nested = makePanelFrame(0, 0, 5, 5);
    testing::internal::CaptureStdout();
    frame->addObject(0, 0, word);
    frame->addObject(0, 0, word);
    frame->addFrame(0, 0, nested);
    frame->addFrame(0, 0, nested);
    // A frame given itself must not become its own child, so the count of two below is the word
    // and the nested frame.
    frame->addFrame(0, 0, frame);
    module->addFrame(frame, 0, 0);
    module->addFrame(frame, 0, 0);
    // nested sits inside frame and is not in the module's own list, so its removal is reported as
    // unknown and it stays where it is.
    module->removeFrame(nested);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "jest juz taki obiekt InputObject\njest juz taki obiekt InputFrame\n"
              "jest juz taki obiekt InputFrame\nniema takiego obiektu InputFrame\n");
    EXPECT_EQ(frame->children.size(), 2u);
    EXPECT_EQ(module->frames.size(), 1u);
}

TEST_F(InputTest, PressedFrameSeesTheReleaseWhereverItHappens)
{
    auto* left = new RecordingFrame(log, "left ", 0, 0, 100, 100);
    auto* right = new RecordingFrame(log, "right ", 200, 0, 100, 100);
    module->addFrame(left, 0, 0);
    module->addFrame(right, 0, 0);

    module->dispatchMouse(50, 50, 0, GLFW2_PRESS);
    module->dispatchMouse(250, 50, 0, kMouseActionMove);
    module->dispatchMouse(250, 50, 0, GLFW2_RELEASE);
    module->dispatchMouse(50, 50, 0, GLFW2_PRESS);
    module->dispatchMouse(500, 500, 0, GLFW2_RELEASE);
    module->dispatchMouse(500, 500, 1, GLFW2_PRESS);
    module->dispatchMouse(500, 500, 1, GLFW2_RELEASE);
    // The release over the other frame goes to the pressed one first; beside every frame the
    // game gets it after the pressed frame.
    const std::vector<std::string> expected = {
        "left mouse 0 1 at 50 50",   "left mouse 0 0 at 250 50",  "right mouse 0 0 at 250 50",
        "left mouse 0 1 at 50 50",   "left mouse 0 0 at 500 500", "game mouse 0 0 at 500 500",
        "game mouse 1 1 at 500 500", "game mouse 1 0 at 500 500",
    };
    std::vector<std::string> lines;
    for (const std::string& line : log.lines)
        if (line.find("loses focus") == std::string::npos)
            lines.push_back(line);
    EXPECT_EQ(lines, expected);
}

TEST_F(InputTest, TheFrontFrameTakesTheEventAndAPressBringsAFrameForward)
{
    auto* below = new RecordingFrame(log, "below ", 0, 0, 100, 100);
    module->addFrame(below, 0, 0);
    auto* above = new RecordingFrame(log, "above ", 50, 0, 100, 100);
    module->addFrame(above, 0, 0);
    // x 75 lies in both frames, and the later one, with depth 101, is in front.
    module->dispatchMouse(75, 50, 9, kMouseActionWheelUp);
    EXPECT_EQ(log.lines.back(), "above mouse 9 9 at 75 50");

    // x 25 lies in the lower frame alone. The press lifts it to 102, one above the other's 101,
    // and after update() the list is in that order.
    module->dispatchMouse(25, 50, 0, GLFW2_PRESS);
    EXPECT_EQ(below->depth, 102);
    EXPECT_EQ(above->depth, 101);
    EXPECT_EQ(module->pressedObject, below);
    module->update();
    EXPECT_EQ(module->frames, (std::vector<InputFrame*>{below, above}));
    log.lines.clear();
    module->dispatchMouse(75, 50, 0, GLFW2_RELEASE);
    // below is both the pressed frame and the front one under the pointer, yet it gets the release
    // once.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"below mouse 0 0 at 75 50", "game loses focus"}));
}

TEST_F(InputTest, ADraggedSliderTakesTheMovesUntilARelease)
{
    auto* frame = new RecordingFrame(log, "frame ", 0, 0, 100, 100);
    module->addFrame(frame, 0, 0);
    RecordingObject slider(log, "slider ");
    log.recordMoves = true;
    // The slider belongs to no frame and lives on the stack, so the release has to drop
    // captureObject before the test ends.
    module->captureObject = &slider;
    module->dragState = 1;
    module->dispatchMouse(50, 50, 0, kMouseActionMove);
    module->dispatchMouse(500, 50, 0, GLFW2_RELEASE);
    module->dispatchMouse(50, 50, 0, kMouseActionMove);
    // The first move lies over the frame but goes to the slider. The release ends the drag with a
    // loss of focus and goes on to the game because no frame lies at x 500, and the next move
    // reaches the frame again.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"slider mouse 0 3 at 50 50", "slider loses focus", "game mouse 0 0 at 500 50",
                                        "frame mouse 0 3 at 50 50", "game loses focus"}));
    EXPECT_EQ(module->captureObject, nullptr);
    EXPECT_EQ(module->dragState, 0);
}

TEST_F(InputTest, ButtonHoversRunsItsActionOnReleaseAndTurnsWhiteWhenLeft)
{
    InputFrame* frame = makePanelFrame(0, 0, 400, 100);
    int runs = 0;
    auto* button = new LambdaButton(new Text("PLAY", 0, 0, 10, 1, 1, 1), [&] { ++runs; });
    auto* chosen = new LambdaButton(new Text("ON", 0, 0, 10, 0, 0, 1), [] {});
    auto* black = new LambdaButton(new Text("INFO", 0, 0, 10, 0, 0, 0), [] {});
    frame->addObject(10, 10, button);
    frame->addObject(200, 10, chosen);
    frame->addObject(300, 10, black);
    module->addFrame(frame, 0, 0);

    module->dispatchMouse(20, 20, kMouseButtonNone, kMouseActionMove);
    EXPECT_TRUE(isHoverColor(button->graphics));
    module->dispatchMouse(20, 20, 0, GLFW2_PRESS);
    // The press alone must not start the action; it runs once, on the release.
    EXPECT_EQ(runs, 0);
    module->dispatchMouse(20, 20, 0, GLFW2_RELEASE);
    EXPECT_EQ(runs, 1);

    // Over a label that is not white: no hover colour, and leaving keeps black labels black.
    module->dispatchMouse(210, 20, kMouseButtonNone, kMouseActionMove);
    EXPECT_TRUE(isWhite(button->graphics));
    EXPECT_EQ(colorOf(chosen->graphics, 2), 1.0f);
    EXPECT_EQ(colorOf(chosen->graphics, 0), 0.0f);
    module->dispatchMouse(310, 20, kMouseButtonNone, kMouseActionMove);
    // Going back to the first button leaves the black label and brings the hover colour back, so
    // the later click starts from a button that is not white.
    module->dispatchMouse(20, 20, kMouseButtonNone, kMouseActionMove);
    EXPECT_EQ(colorOf(black->graphics, 0), 0.0f);
    EXPECT_TRUE(isHoverColor(button->graphics));

    // A click beside every frame gives the focus to the game, and the button turns white again.
    module->dispatchMouse(900, 700, 0, GLFW2_PRESS);
    EXPECT_TRUE(isWhite(button->graphics));
    EXPECT_EQ(module->focus, module->defaultObject.get());
    // Letters a later text adds match the colour the label has now.
    static_cast<Text*>(button->graphics)->setText("PLAY NOW");
    EXPECT_TRUE(isWhite(static_cast<Text*>(button->graphics)->children.back()));
}

// Actions a click can run that take away the very frame being clicked.
TEST_F(InputTest, AnActionMayRemoveItsOwnFrameOrEveryFrame)
{
    struct Case
    {
        const char* name;
        std::function<void(InputModule*, InputFrame*)> action;
        size_t framesLeft;
    };
    // The panel at (600, 600) is the second frame on the screen, so one frame is left when just
    // the clicked one goes and none when all go; a tip shown afterwards counts as one.
    const Case cases[] = {
        {"own frame", [](InputModule* m, InputFrame* f) { m->removeFrame(f); }, 1},
        {"all frames", [](InputModule* m, InputFrame*) { m->removeAllFrames(); }, 0},
        {"all frames, then a tip",
         [](InputModule* m, InputFrame*) {
             m->removeAllFrames();
             m->showTip("next screen");
         },
         1},
        {"a new game object",
         [](InputModule* m, InputFrame* f) {
             m->removeFrame(f);
             m->setDefaultObject(new InputObject());
         },
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        module->removeAllFrames();
        module->addFrame(makePanelFrame(600, 600, 50, 50), 0, 0);
        InputFrame* frame = makePanelFrame(0, 0, 400, 100);
        bool wordDeleted = false;
        auto* word = new RecordingObject(log, "word ", 10, 10, &wordDeleted);
        frame->addObject(300, 10, word);
        auto* button = new LambdaButton(new Text("QUIT", 0, 0, 10, 1, 1, 1), nullptr);
        button->action = [&] {
            // The running function is stored in the button, which the frame holds, so deleting the
            // frame now would destroy the function in mid-call. The frame leaves the list at once
            // and is deleted when the event is over.
            c.action(module, frame);
            // Still alive until the event is done, and no longer on the screen or in the list.
            EXPECT_FALSE(wordDeleted);
            EXPECT_FALSE(module->hasFrame(frame));
        };
        frame->addObject(10, 10, button);
        module->addFrame(frame, 0, 0);
        module->dispatchMouse(20, 20, 0, GLFW2_PRESS);
        module->dispatchMouse(20, 20, 0, GLFW2_RELEASE);
        EXPECT_TRUE(wordDeleted);
        EXPECT_EQ(module->frames.size(), c.framesLeft);
        EXPECT_EQ(module->focus, nullptr);
        EXPECT_EQ(module->pressedObject, nullptr);
        module->update();
    }
}

TEST_F(InputTest, ReleaseGoesOnlyToFramesStillShown)
{
    auto* pressed = new RecordingFrame(log, "pressed ", 0, 0, 100, 100);
    auto* other = new RecordingFrame(log, "other ", 200, 0, 100, 100);
    // The release would go to the pressed frame and then to other, which lies at x 250; removing
    // every frame in between must stop that second delivery, and the game gets none in its place.
    pressed->afterEvent = [this](int action) {
        if (action == GLFW2_RELEASE)
            module->removeAllFrames();
    };
    module->addFrame(pressed, 0, 0);
    module->addFrame(other, 0, 0);
    module->dispatchMouse(50, 50, 0, GLFW2_PRESS);
    module->dispatchMouse(250, 50, 0, GLFW2_RELEASE);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"pressed mouse 0 1 at 50 50", "pressed mouse 0 0 at 250 50"}));
    EXPECT_TRUE(module->frames.empty());
}

TEST_F(InputTest, RemovingAFrameClearsWhatPointedIntoIt)
{
    InputFrame* keys = makePanelFrame(0, 0, 300, 100);
    auto* label = new InputObject(new Text("W press", 0, 0, 5, 1, 1, 1));
    // The label sits two levels down, so clearing has to reach into nested frames and not just the
    // direct children of the removed one.
    InputFrame* row = makePanelFrame(0, 0, 100, 50);
    row->addObject(0, 0, label);
    keys->addFrame(0, 0, row);
    module->addFrame(keys, 0, 0);
    InputFrame* other = makePanelFrame(500, 0, 100, 100);
    module->addFrame(other, 0, 0);

    module->startRebinding(2, static_cast<Text*>(label->graphics));
    module->removeFrame(other);
    EXPECT_EQ(module->rebindMode, 2) << "another frame's removal leaves the screen waiting";
    module->dispatchMouse(10, 10, 0, GLFW2_PRESS);
    module->captureObject = label;
    module->removeFrame(keys);
    EXPECT_EQ(module->rebindMode, 0);
    EXPECT_EQ(module->rebindLabel, nullptr);
    EXPECT_EQ(module->pressedObject, nullptr);
    EXPECT_EQ(module->captureObject, nullptr);
    EXPECT_EQ(module->focus, nullptr);
    // The key that would have been taken for the binding goes to the game.
    module->onKey('K', GLFW2_PRESS);
    // With the rebinding cancelled, 'K' (75) is an ordinary key press: keyDown keeps 'S' and the
    // game receives the key.
    EXPECT_EQ(module->keyDown, 'S');
    EXPECT_EQ(log.lines.back(), "game key 75 1");
}
