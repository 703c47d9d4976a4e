#include "InputTestSupport.h"

#include "core/Language.h"
#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"

#include <cmath>

namespace {
constexpr double kSixtiethSecond = 1.0 / 60.0;
} // namespace

TEST_F(InputTest, PointerIsMappedThroughTheLetterboxWithYUp)
{
    struct Case
    {
        int windowX, windowY;
        bool focused;
        float x, y;
        // Where the system pointer is afterwards: put back on the border only while focused.
        int pointerX, pointerY;
    };
    const Case cases[] = {
        {80, 0, true, 0, 800, 80, 0},     {1360, 800, true, 1280, 0, 1360, 800}, {720, 400, true, 640, 400, 720, 400},
        {-50, 900, true, -80, 0, 0, 800}, {2000, -7, true, 1360, 800, 1440, 0},  {-50, 900, false, -80, 0, -50, 900},
    };
    windowWidth = 1440;
    windowHeight = 800;
    letterboxX = 80;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.windowX << ", " << c.windowY << (c.focused ? "" : " unfocused"));
        log.lines.clear();
        window.focused = c.focused;
        window.mouseX = c.windowX;
        window.mouseY = c.windowY;
        InputModule::mouseButtonCallback(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], mouseLine("game ", c.x, c.y, 0, 1));
        EXPECT_EQ(window.mouseX, c.pointerX);
        EXPECT_EQ(window.mouseY, c.pointerY);
    }
}

TEST_F(InputTest, RightStickMovesThePointerByFrameTime)
{
    struct Case
    {
        int axis;
        float value;
        int dx, dy;
    };
    // 700 x 1/60 x 0.67 is about 7.8: 7 whole pixels plus the one every step takes.
    const Case cases[] = {
        {4, 1.0f, 8, 0},   {4, 0.31f, 1, 0},  {4, 0.3f, 1, 0}, {4, 0.29f, 0, 0},
        {4, -1.0f, -8, 0}, {3, -1.0f, 0, -8}, {3, 0.5f, 0, 2},
    };
    window.joystickPresent = true;
    log.recordMoves = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " at " << c.value);
        std::fill(window.axes, window.axes + kJoystickAxes, 0.0f);
        window.axes[c.axis] = c.value;
        window.mouseX = 640;
        window.mouseY = 400;
        Engine::getInstance()->frameTime = kSixtiethSecond;
        log.lines.clear();
        module->update();
        EXPECT_EQ(window.mouseX, 640 + c.dx);
        EXPECT_EQ(window.mouseY, 400 + c.dy);
        // The per-frame refresh, and one more move at the new place when the stick is out.
        const bool moved = c.dx || c.dy;
        ASSERT_EQ(log.lines.size(), moved ? 2u : 1u);
        EXPECT_EQ(log.lines.back(),
                  mouseLine("game ", 640.0f + c.dx, 400.0f - c.dy, moved ? 0 : kMouseButtonNone, kMouseActionMove));
    }
}

TEST_F(InputTest, StickWhileAnotherWindowIsFocusedLeavesTheDesktopPointerAlone)
{
    window.joystickPresent = true;
    window.focused = false;
    window.axes[4] = 1.0f;
    window.mouseX = 640;
    Engine::getInstance()->frameTime = kSixtiethSecond;
    module->update();
    EXPECT_EQ(window.mouseX, 640);
    EXPECT_EQ(window.warps, 0);
}

TEST_F(InputTest, JoystickChangesBecomeKeyAndButtonEvents)
{
    struct Frame
    {
        float axes[kJoystickAxes];
        unsigned char buttons[kJoystickButtons];
        std::vector<std::string> events;
    };
    // KEYLEFT j in the config binds J (74); mouse events land at the pointer, (0, 800) here.
    const Frame frames[] = {
        {{0, 0, 0, 0, 0}, {}, {}},
        {{-0.5f, 0, 0, 0, 0}, {}, {"game key 74 1"}},
        {{0, 0, 0, 0, 0}, {}, {"game key 74 0"}},
        // A swing across the rest point in one frame lets go of one side and takes the other.
        {{-0.5f, 0, 0, 0, 0}, {}, {"game key 74 1"}},
        {{0.5f, 0, 0, 0, 0}, {}, {"game key 74 0", "game key 68 1"}},
        {{0.29f, 0, 0, 0, 0}, {}, {"game key 68 0"}},
        // The left stick's y has no upward key.
        {{0, 0.9f, 0, 0, 0}, {}, {}},
        {{0, -0.9f, 0, 0, 0}, {}, {"game key 83 1"}},
        {{0, 0, -1.0f, 0, 0}, {}, {"game key 83 0", "game mouse 0 1 at 0 800"}},
        {{0, 0, 1.0f, 0, 0}, {}, {"game mouse 0 0 at 0 800", "game mouse 0 1 at 0 800"}},
        // Two buttons on one key send two presses; Start is Escape.
        {{0, 0, 0, 0, 0},
         {1, 1, 0, 0, 0, 0, 0, 1},
         {"game mouse 0 0 at 0 800", "game key 87 1", "game key 87 1", "game key 257 1"}},
        {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1}, {"game mouse 1 1 at 0 800", "game key 87 0", "game key 257 0"}},
        // A pad pulled out lets go of what it held.
        {{0, 0, 0, 0, 0}, {}, {"game mouse 1 0 at 0 800", "game key 87 0"}},
    };
    std::string config = kDefaultConfigText;
    config.replace(config.find("KEYLEFT A"), 9, "KEYLEFT j");
    TestEnvironment::reset(config);
    module = InputModule::getInstance();
    InputModule::installCallbacks();
    module->setDefaultObject(new RecordingObject(log, "game "));
    Engine::getInstance()->addModule(module);
    ASSERT_EQ(module->keyLeft, 'J');

    int index = 0;
    for (const Frame& f : frames)
    {
        SCOPED_TRACE(testing::Message() << "frame " << index);
        window.joystickPresent = index + 1 < static_cast<int>(std::size(frames));
        std::copy(f.axes, f.axes + kJoystickAxes, window.axes);
        std::copy(f.buttons, f.buttons + kJoystickButtons, window.joyButtons);
        log.lines.clear();
        module->update();
        EXPECT_EQ(log.lines, f.events);
        ++index;
    }
}

TEST_F(InputTest, WheelPositionsGiveOneEventPerChange)
{
    for (int position : {0, -1, -1, 2})
        window.queueWheel(position);
    module->update();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"game mouse 9 8 at 0 800", "game mouse 9 9 at 0 800"}));
    EXPECT_EQ(module->lastWheel, 2);
}

TEST_F(InputTest, KeysGoToTheCapturingObjectBeforeTheGame)
{
    RecordingObject slider(log, "slider ");
    window.queueKey('W', GLFW2_PRESS);
    module->update();
    module->captureObject = &slider;
    window.queueKey('W', GLFW2_RELEASE);
    module->update();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"game key 87 1", "slider key 87 0"}));
    module->captureObject = nullptr;
}

TEST_F(InputTest, RebindingTakesOnlyLettersAndSavesThem)
{
    struct Case
    {
        int mode;
        int key;
        unsigned char InputModule::*binding;
        unsigned char bound;
        const char* label;
        const char* saved;
    };
    const Case cases[] = {
        {1, '5', &InputModule::keyUp, 'W', "W press a key", nullptr},
        {1, 'K', &InputModule::keyUp, 'K', "K press a key", "KEYUP K"},
        {3, GLFW2_KEY_ESC, &InputModule::keyLeft, 'A', "A press a key", nullptr},
        {4, 'Q', &InputModule::keyRight, 'Q', "Q press a key", "KEYRIGHT Q"},
    };
    languageTexts.assign(kRebindHintText, "other");
    languageTexts[kRebindHintText - 1] = "press a key";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
        TestEnvironment::writeFile("config.txt", "");
        Text label("?", 0, 0, 5, 1, 1, 1);
        module->startRebinding(c.mode, &label);
        log.lines.clear();
        // The mouse is ignored while waiting; the key is taken by the screen alone.
        InputModule::mouseButtonCallback(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
        module->onKey(c.key, GLFW2_PRESS);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(module->rebindMode, 0);
        EXPECT_EQ(module->*c.binding, c.bound);
        EXPECT_EQ(label.text, c.label);
        const std::string config = TestEnvironment::readFile("config.txt");
        if (c.saved)
            EXPECT_NE(config.find(c.saved), std::string::npos) << config;
        else
            EXPECT_EQ(config, "");
        module->rebindLabel = nullptr;
        module->onKey(c.key, GLFW2_RELEASE);
        EXPECT_EQ(log.lines.size(), 1u) << "the next key goes to the game again";
    }
    languageTexts.clear();
}

TEST_F(InputTest, ShowTipKeepsOneTipAndABlankClearsIt)
{
    module->showTip("first words");
    module->showTip("second words");
    ASSERT_EQ(module->frames.size(), 1u);
    EXPECT_EQ(module->tipFrame, module->frames[0]);
    module->showTip(" ");
    EXPECT_TRUE(module->frames.empty());
    EXPECT_EQ(module->tipFrame, nullptr);

    module->showTip("again");
    module->showTip("");
    EXPECT_TRUE(module->frames.empty());
}

// A pointer moved over a tip still aims in the game; a press there is the tip's, as over any frame.
TEST_F(InputTest, APointerMovingOverATipReachesTheGame)
{
    module->showTip("a tip text");
    GraphicsObject* panel = module->tipFrame->graphics;
    const int x = static_cast<int>((panel->left() + panel->right()) / 2);
    const int y = 800 - static_cast<int>((panel->top() + panel->bottom()) / 2);
    log.recordMoves = true;
    window.mouseX = x;
    window.mouseY = y;
    InputModule::mousePosCallback(x, y);
    InputModule::mouseButtonCallback(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], mouseLine("game ", x, 800 - y, GLFW2_MOUSE_BUTTON_LEFT, kMouseActionMove));
    const std::string press = mouseLine("game ", x, 800 - y, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), press), 0) << "the press is the tip's";
}

TEST_F(InputTest, TipHangsFromTheTopCentredOnItsOffset)
{
    struct Case
    {
        float dx, dy;
        bool noBackground, blackText;
        float panelAlpha, letterColor;
    };
    const Case cases[] = {
        {0, 0, false, false, 1, 1},
        {100, -400, true, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        module->showTip("a tip text", c.dx, c.dy, c.noBackground, c.blackText);
        InputFrame* tip = module->tipFrame;
        ASSERT_NE(tip, nullptr);
        GraphicsObject* panel = tip->graphics;
        EXPECT_FLOAT_EQ((panel->left() + panel->right()) / 2, 640 + c.dx);
        EXPECT_FLOAT_EQ(panel->top(), 800 + c.dy);
        float r, g, b, a;
        panel->getColor(r, g, b, a);
        EXPECT_EQ(r + g + b, 0);
        EXPECT_EQ(a, c.panelAlpha);
        ASSERT_EQ(tip->children.size(), 3u);
        tip->children[0]->graphics->getColor(r, g, b, a);
        EXPECT_EQ(r, c.letterColor);
        EXPECT_EQ(static_cast<Text*>(tip->children[0]->graphics)->letterSize, 5);
    }
    module->removeAllFrames();
    EXPECT_EQ(module->tipFrame, nullptr);
}

TEST_F(InputTest, WindowSizeIsPrintedAndAZeroSizeKeepsTheLastOne)
{
    testing::internal::CaptureStdout();
    window.queueResize(1440, 900);
    window.queueResize(0, 0);
    module->update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1440 9000 0");
    EXPECT_EQ(windowWidth, 1440);
    EXPECT_EQ(windowHeight, 900);
}
