// The GUI in a real window under Xvfb: xdotool moves the system pointer and presses real keys and
// buttons, the real input and graphics modules take them, and the picture is read back.
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/LambdaButton.h"
#include "platform/Glfw2.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include "DesktopWindow.h"

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using namespace desktop;
// runUntil sleeps 5 ms after each frame that has not met the condition, so 300 frames give an
// event at least 1.5 seconds to arrive before the wait counts as failed.
constexpr int kMaxFrames = 300;
constexpr float kLetterSize = 20.0f;

// The game's controls, reduced to a list of the key events they get.
class KeyRecorder : public InputObject
{
public:
    // Keeps a reference to the fixture's list rather than a copy, so a test can clear the list
    // between cases and the recorder goes on filling the same one.
    explicit KeyRecorder(std::vector<std::string>& keys) : keys(keys) {}
    // An entry is the key code and the action joined by a space, so Enter going down is recorded
    // as "294 1" and coming up as "294 0".
    void onKey(int key, int action) override { keys.push_back(std::to_string(key) + " " + std::to_string(action)); }
    std::vector<std::string>& keys;
};

// Pixels of a rectangle of the finished picture, counted by colour.
struct PixelCount
{
    int hover = 0;
    int white = 0;
};

// x1 and y1 are exclusive and must not be smaller than x0 and y0, because the differences size the
// buffer. Rows count from the bottom, as OpenGL does. The back buffer is undefined after a swap,
// so this has to run from the beforeSwap hook.
PixelCount countPixels(int x0, int y0, int x1, int y1)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    PixelCount count;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        // The two bands do not overlap. A glyph's edge pixels, blended with what lies behind them,
        // can fall in neither, so a count may be lower than the area of the letters.
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        // The hover colour (0.5, 0, 0.2) is (127, 0, 51) where a glyph is solid.
        if (r > 100 && r < 150 && g < 25 && b > 35 && b < 70)
            ++count.hover;
        if (r > 220 && g > 220 && b > 220)
            ++count.white;
    }
    return count;
}
} // namespace

class GuiWindowTest : public testing::Test
{
protected:
    // A skip returns from here at once: the test body does not run but TearDown still does, and
    // ready stays false.
    void SetUp() override
    {
        TestEnvironment::reset(kDefaultConfigText);
        if (!std::filesystem::exists(TestEnvironment::gameFolder() + "sound/click.wav") ||
            !std::filesystem::exists(TestEnvironment::gameFolder() + "data/text2.tga"))
            GTEST_SKIP() << "the generated data is missing";
        // The result of the first attempt is remembered for the whole program, so after one
        // failure the later tests skip too instead of trying again.
        if (!openWindowOnce())
            GTEST_SKIP() << "no window";
        if (!xdotool("search --name '^" + windowTitle() + "$'"))
            GTEST_SKIP() << "xdotool cannot reach the window";
        dataPath = TestEnvironment::gameFolder();
        // The lambda captures this fixture, so it must be taken out again before the fixture is
        // destroyed; TearDown does that.
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
                sounds.push_back(event.name);
        };
        SoundManager::getInstance();
        input = InputModule::getInstance();
        InputModule::installCallbacks();
        Engine::getInstance()->addModule(input);
        graphics = GraphicsModule::getInstance();
        Engine::getInstance()->addModule(graphics);
        // Nothing fades here: the picture shows the GUI from the first frame.
        graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
        graphics->sceneOverlay->setColor(0, 0, 0, 0);
        // The targets go to zero along with the present colours, which leaves no difference to
        // fade across.
        std::fill(graphics->fullScreenFadeTarget, graphics->fullScreenFadeTarget + 4, 0.0f);
        std::fill(graphics->sceneFadeTarget, graphics->sceneFadeTarget + 4, 0.0f);
        input->setDefaultObject(new KeyRecorder(keys));
        ready = true;
    }
    // The window outlives the test, so the pointer is moved to the corner of the screen; otherwise
    // the next test could start with it resting on a button. The recorder is cleared after both
    // managers are gone, so sounds played during their shutdown still find it in place.
    void TearDown() override
    {
        if (ready)
            xdotool("mousemove 0 0");
        Engine::destroy();
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        dataPath = "";
    }

    // One frame as the loop runs it: input (which polls the window) then the picture.
    void frame()
    {
        input->update();
        graphics->update();
    }

    // This member hides the function of the same name in the desktop namespace, so the call inside
    // has to be qualified.
    bool runUntil(const std::function<bool()>& done)
    {
        return desktop::runUntil([this] { frame(); }, done, kMaxFrames);
    }

    void runFrames(int count)
    {
        desktop::runFrames([this] { frame(); }, count);
    }

    // The pixels of a label's letters, read just before the buffers are swapped.
    PixelCount pixelsOf(GraphicsObject* label)
    {
        PixelCount count;
        // Label coordinates serve directly as window pixels. No vertical flip is needed, unlike in
        // windowPoint, because glReadPixels also counts from the bottom.
        const int x0 = static_cast<int>(label->left()), x1 = static_cast<int>(label->right());
        const int y0 = static_cast<int>(label->bottom()), y1 = static_cast<int>(label->top());
        graphics->beforeSwap = [&] { count = countPixels(x0, y0, x1, y1); };
        frame();
        // The hook refers to local variables of this call, so it must not stay installed after the
        // return.
        graphics->beforeSwap = nullptr;
        return count;
    }

    bool heard(const std::string& name) const { return std::find(sounds.begin(), sounds.end(), name) != sounds.end(); }

    // True once SetUp has run to its end.
    bool ready = false;
    InputModule* input = nullptr;
    GraphicsModule* graphics = nullptr;
    // Names of the sounds played since SetUp, in order; other kinds of sound event are not stored.
    std::vector<std::string> sounds;
    std::vector<std::string> keys;
};

TEST_F(GuiWindowTest, ButtonHoversUnderTheMouseAndActsOnRelease)
{
    InputFrame* menu = makePanelFrame(0, 0, 500, 200);
    int plays = 0;
    auto* play = new LambdaButton(new Text("PLAY", 0, 0, kLetterSize, 1, 1, 1), [&] { ++plays; });
    menu->addObject(50, 120, play);
    input->addFrame(menu, 390, 300);
    // The bounds are read after the menu was added at 390, 300, so they describe the label where
    // it is drawn.
    GraphicsObject* label = play->graphics;
    const float centreX = (label->left() + label->right()) / 2;
    const float centreY = (label->bottom() + label->top()) / 2;

    runFrames(3);
    PixelCount before = pixelsOf(label);
    EXPECT_GT(before.white, 20) << "a white label is drawn";
    EXPECT_EQ(before.hover, 0);

    // windowPoint turns the height over for the pointer: a centre at height 420 becomes 800 - 420
    // = 380 from the top.
    ASSERT_TRUE(moveTo(windowPoint(centreX, centreY)));
    auto hovering = [&] {
        float r = 0, g = 0, b = 0, a = 0;
        label->getColor(r, g, b, a);
        return r == 0.5f && g == 0.0f && b == 0.2f;
    };
    ASSERT_TRUE(runUntil(hovering)) << "the pointer never reached the button";
    PixelCount over = pixelsOf(label);
    // pixelsOf uses the same hook and clears it, so the screenshot needs a frame of its own.
    graphics->beforeSwap = [] { saveScreenshot("gui_button_hover"); };
    frame();
    graphics->beforeSwap = nullptr;
    EXPECT_GT(over.hover, 20) << "the label is drawn in the hover colour";
    EXPECT_EQ(over.white, 0);

    // Pressed: nothing yet. Released over the button: the click, then the action.
    ASSERT_TRUE(xdotool("mousedown 1"));
    // Waiting until the press is visible to GLFW gives the next two checks meaning: without it
    // they would also pass when the event had simply not arrived yet.
    ASSERT_TRUE(runUntil([] { return glfw().getMouseButton(GLFW2_MOUSE_BUTTON_LEFT) == GLFW2_PRESS; }));
    runFrames(2);
    EXPECT_EQ(plays, 0);
    EXPECT_FALSE(heard("click.wav"));
    ASSERT_TRUE(xdotool("mouseup 1"));
    ASSERT_TRUE(runUntil([&] { return plays > 0; }));
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(heard("click.wav"));
}

TEST_F(GuiWindowTest, ButtonThatClosesItsOwnFrameRunsClean)
{
    InputFrame* dialog = makePanelFrame(0, 0, 400, 120);
    auto* word = new InputObject(new Text("LEAVE?", 0, 0, kLetterSize, 1, 1, 1));
    dialog->addObject(20, 70, word);
    auto* close = new LambdaButton(new Text("CLOSE", 0, 0, kLetterSize, 1, 1, 1), nullptr);
    // The action removes the frame that holds the button while the button's own click is still
    // being handled.
    close->action = [this, dialog] { input->removeFrame(dialog); };
    dialog->addObject(20, 20, close);
    input->addFrame(dialog, 440, 340);
    GraphicsObject* label = close->graphics;
    const std::string at = windowPoint((label->left() + label->right()) / 2, (label->bottom() + label->top()) / 2);
    // Bounds are copied to plain integers now, because the word must not be touched once the
    // dialog has been removed.
    const int wordLeft = static_cast<int>(word->graphics->left());
    const int wordRight = static_cast<int>(word->graphics->right());
    const int wordBottom = static_cast<int>(word->graphics->bottom());
    const int wordTop = static_cast<int>(word->graphics->top());
    runFrames(3);
    EXPECT_EQ(graphics->interfaceObjects.size(), 3u);

    // Move, press and release go out in one xdotool command, so all three may arrive between two
    // frames.
    ASSERT_TRUE(moveTo(at, "click 1"));
    ASSERT_TRUE(runUntil([&] { return input->frames.empty(); }));
    EXPECT_TRUE(heard("click.wav"));
    EXPECT_TRUE(graphics->interfaceObjects.empty());
    PixelCount gone;
    graphics->beforeSwap = [&] { gone = countPixels(wordLeft, wordBottom, wordRight, wordTop); };
    frame();
    graphics->beforeSwap = nullptr;
    EXPECT_EQ(gone.white, 0) << "the closed frame's words are off the screen";
    runFrames(3);
}

TEST_F(GuiWindowTest, EnterIsNotEscapeAndHeldKeysDoNotRepeat)
{
    // Without a window manager to give out focus, X sends keys to the window under the pointer,
    // here at the centre of 1280 by 800.
    ASSERT_TRUE(moveTo("640 400"));
    runFrames(3);
    struct Case
    {
        const char* keys;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"key Return", {"294 1", "294 0"}},
        {"key Escape", {"257 1", "257 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        keys.clear();
        ASSERT_TRUE(xdotool(c.keys));
        ASSERT_TRUE(runUntil([&] { return keys.size() >= c.events.size(); }));
        // The wait ends at the expected count; these extra frames let a surplus event turn up and
        // break the comparison.
        runFrames(3);
        EXPECT_EQ(keys, c.events);
    }

    // Held for longer than the X server's repeat delay: still one press and one release.
    keys.clear();
    ASSERT_TRUE(xdotool("keydown a"));
    ASSERT_TRUE(runUntil([&] { return !keys.empty(); }));
    const auto heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    // Frames keep running while the key is held, so that any repeats would be polled and recorded.
    while (std::chrono::steady_clock::now() < heldUntil)
        runFrames(1);
    ASSERT_TRUE(xdotool("keyup a"));
    ASSERT_TRUE(runUntil([&] { return keys.size() >= 2; }));
    runFrames(3);
    // Letter keys are reported by their capital's code, so "a" arrives as 65.
    EXPECT_EQ(keys, (std::vector<std::string>{"65 1", "65 0"}));
}

// The callback is called directly with 0 by 0, the size a minimised window reports. The stored
// size must survive that, and the picture resumes with the next real size.
TEST_F(GuiWindowTest, MinimisedWindowStopsThePictureUntilItComesBack)
{
    testing::internal::CaptureStdout();
    InputModule::windowSizeCallback(0, 0);
    EXPECT_FALSE(graphics->enabled);
    EXPECT_EQ(windowWidth, kWindowWidth);
    EXPECT_EQ(windowHeight, kWindowHeight);
    InputModule::windowSizeCallback(kWindowWidth, kWindowHeight);
    EXPECT_TRUE(graphics->enabled);
    // The callback's two outputs, "0 0" and "1280 800", carry no separator and so run together.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 01280 800");
}
