/*
 * Checks the options menu from the player's side: what each row shows, what a click changes and
 * what reaches config.txt. A value display and a slider are first tried alone on a local float,
 * then the whole panel is built over a fake window. Texts come from a generated language file, so
 * expected strings are text numbers with a prefix, and their leading and trailing spaces count.
 * Blue marks the setting in force, which makes the list of blue words a summary of the panel's
 * state. Words are looked up afresh after a click.
 */
#include "MenuTestSupport.h"

#include "core/Language.h"
#include "menus/Display.h"
#include "menus/MainMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/SliderSetButton.h"

namespace {
// What a display of four characters shows for a value.
TEST(DisplayTest, ShowsTheShortStreamFormCutToItsWidth)
{
    // The width counts characters, the point included: 1.45 and 12.5 just fit in four, while
    // 1.2345 loses its last two digits. Trailing zeros do not appear, so 1.5 stays "1.5".
    const struct
    {
        float value;
        const char* shown;
    } cases[] = {
        {1.0f, "1"}, {1.45f, "1.45"}, {1.2345f, "1.23"}, {1.5f, "1.5"}, {1.9f, "1.9"}, {0.0f, "0"}, {12.5f, "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Display<float>::format(c.value, 4), c.shown) << c.value;
}

// The display keeps the address of the value, not a copy, but forms its text only on construction
// and in update(). The float must therefore outlive it.
TEST_F(MenuTest, DisplayFollowsItsValue)
{
    float value = 1.0f;
    Display<float> display(&value, 4, 10);
    auto* text = static_cast<Text*>(display.graphics);
    EXPECT_EQ(text->text, "1");
    value = 1.2345f;
    EXPECT_EQ(text->text, "1") << "the text changes only when the display updates";
    display.update();
    EXPECT_EQ(text->text, "1.23");
}

// A slider over brightness in a frame at (100, 200); its track spans x 100 to 200.
class SliderTest : public MenuTest
{
protected:
    // The base SetUp comes first because it creates the input module. The slider sits at the
    // frame's origin, so its track begins at the frame's x of 100.
    void SetUp() override
    {
        MenuTest::SetUp();
        frame = makeMenuPanel(400, 100);
        slider = new SliderSetButton<float>(&value, 1.0f, 1.9f);
        frame->addObject(0, 0, slider);
        input->addFrame(frame, 100, 200);
    }
    // Skips the window and its flipped y axis; y 210 is ten above the frame's bottom edge, on the
    // slider.
    void mouse(float x, int action) { input->dispatchMouse(x, 210, GLFW2_MOUSE_BUTTON_LEFT, action); }
    // Relies on the slider's graphics being a MultiGraphics with the knob as its second child; the
    // casts are unchecked, so a change of that layout must be followed here.
    float knobCentre() const
    {
        GraphicsObject* knob = static_cast<MultiGraphics*>(slider->graphics)->children[1];
        return (knob->left() + knob->right()) / 2;
    }

    float value = 1.2f;
    InputFrame* frame = nullptr;
    SliderSetButton<float>* slider = nullptr;
};

TEST_F(SliderTest, PressSetsTheValueUnderThePointerWithinItsRange)
{
    // The value grows evenly along the track: 1.0 + (x - 100) / 100 * 0.9. For x 125 that is 1.0 +
    // 0.25 * 0.9 = 1.225.
    const struct
    {
        float x;
        float value;
    } cases[] = {{100, 1.0f}, {150, 1.45f}, {200, 1.9f}, {125, 1.225f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        mouse(c.x, GLFW2_PRESS);
        mouse(c.x, GLFW2_RELEASE);
        EXPECT_NEAR(value, c.value, 1e-5);
        // A press changes the value; the knob's position is read after an update has brought it in
        // line.
        slider->update();
        EXPECT_NEAR(knobCentre(), c.x, 1e-3) << "the knob's centre marks the value";
    }
}

// The press ties the pointer to the slider, so moves far outside the frame still count and are
// held to the range. At x 180 the value is 1.0 + 0.8 * 0.9 = 1.72; after the release, x 110 would
// give 1.09 but changes nothing.
TEST_F(SliderTest, DragPastEitherEndStopsAtThatEnd)
{
    mouse(150, GLFW2_PRESS);
    mouse(400, kMouseActionMove);
    EXPECT_EQ(value, 1.9f);
    mouse(-300, kMouseActionMove);
    EXPECT_EQ(value, 1.0f);
    mouse(180, kMouseActionMove);
    EXPECT_NEAR(value, 1.72f, 1e-5);
    mouse(180, GLFW2_RELEASE);
    mouse(110, kMouseActionMove);
    EXPECT_NEAR(value, 1.72f, 1e-5) << "after the release the pointer moves freely";
}

// Updating does not force the value into the range: 0 lies below the minimum of 1.0, so the knob
// is drawn left of the track and the variable keeps its 0.
TEST_F(SliderTest, OutOfRangeValueIsShownWhereItIsUntilUsed)
{
    value = 0.0f;
    slider->update();
    EXPECT_LT(knobCentre(), 100.0f);
    EXPECT_EQ(value, 0.0f);
}

class OptionsTest : public MenuTest
{
protected:
    // Returns void because ASSERT_NE can only be used in a function without a result.
    void open()
    {
        buildOptionsMenu();
        ASSERT_NE(subMenuFrame, nullptr);
    }
    // The words come in the order of the frame's children, which is not the order from top to
    // bottom: a resolution is listed first although its label stands in the lowest row. The same
    // word can appear twice, once for full screen and once for vertical sync.
    std::vector<std::string> blueTexts() const
    {
        std::vector<std::string> out;
        for (const ShownText& shown : textsIn(subMenuFrame))
            if (shown.isBlue())
                out.push_back(shown.text);
        return out;
    }
    // An "x" is enough to tell resolutions apart, as no other button on the panel has that letter.
    std::vector<std::string> resolutionTexts() const
    {
        std::vector<std::string> out;
        for (const std::string& text : buttonTexts(subMenuFrame))
            if (text.find('x') != std::string::npos)
                out.push_back(text);
        return out;
    }
};

TEST_F(OptionsTest, ResolutionsAreTheLargeModesWithAnEightBitChannelInTheirOrder)
{
    // Both sides must be above 512, so 512x384 and 1600x512 drop out while 1920x513 and 513x1024
    // stay. One channel of eight bits is enough: 5, 6, 8 passes and 5, 6, 5 does not.
    window.videoModes = {
        {512, 384, 8, 8, 8}, {1152, 864, 8, 8, 8}, {1280, 800, 8, 8, 8}, {1024, 768, 5, 6, 5},
        {800, 600, 8, 8, 8}, {1920, 513, 5, 6, 8}, {513, 1024, 8, 5, 5}, {1600, 512, 8, 8, 8},
    };
    open();
    EXPECT_EQ(resolutionTexts(),
              (std::vector<std::string>{" 1152x864", " 1280x800", " 800x600", " 1920x513", " 513x1024"}));
    // The fixture's window is 1280 by 800, which makes this the resolution in force.
    EXPECT_TRUE(findText(subMenuFrame, " 1280x800").isBlue());
    EXPECT_TRUE(findText(subMenuFrame, " 1152x864").isWhite());
}

TEST_F(OptionsTest, WithoutAnyListedModeTheNoteStandsBelowTheLabel)
{
    // The one mode offered is too small to be listed, so the note takes the place of the buttons.
    window.videoModes = {{512, 384, 8, 8, 8}};
    open();
    EXPECT_TRUE(resolutionTexts().empty());
    const ShownText label = findText(subMenuFrame, "T7");
    const ShownText note = findText(subMenuFrame, "T8");
    ASSERT_NE(note.object, nullptr);
    EXPECT_EQ(label.bottom - note.bottom, label.object->graphics->height());
}

TEST_F(OptionsTest, OnlyTheSettingInForceIsBlue)
{
    // The blue words run language, full screen, multisampling, vertical sync. A multisample value
    // of 8 has no button, so that row has no blue word and the list is one shorter. A language
    // file other than the English one marks T51.
    const struct
    {
        const char* key;
        const char* value;
        std::vector<std::string> blue;
    } cases[] = {
        {"MULTISAMPLE", "0", {"T50  ", "T48  ", "  0", "T47  "}},
        {"MULTISAMPLE", "2", {"T50  ", "T48  ", " 2", "T47  "}},
        {"MULTISAMPLE", "4", {"T50  ", "T48  ", " 4", "T47  "}},
        {"MULTISAMPLE", "8", {"T50  ", "T48  ", "T47  "}},
        {"FULLSCREEN", "1", {"T50  ", "T47  ", "  0", "T47  "}},
        {"V_SYNC", "0", {"T50  ", "T48  ", "  0", "T48  "}},
        {"LANGUAGE_FILE", "lang_other.txt", {"T51  ", "T48  ", "  0", "T47  "}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // A fresh config for each case keeps the previous setting from leaking in. The modifier is
        // set before open(), since the panel takes its colours when it is built.
        start("");
        setModifier(c.key, c.value);
        open();
        EXPECT_EQ(blueTexts(), c.blue);
    }
}

TEST_F(OptionsTest, MissingSettingsShowTheDefaults)
{
    Engine::destroy();
    // Only the language line is left in the config. The defaults that show are full screen off, no
    // multisampling and vertical sync on.
    TestEnvironment::reset("LANGUAGE_FILE lang_eng.txt\r\n");
    writeLanguage("lang_eng.txt", "T");
    Engine::getInstance()->loadLanguageFile();
    input = InputModule::getInstance();
    Engine::getInstance()->addModule(input);
    window.videoModes = {{1280, 800, 8, 8, 8}};
    open();
    EXPECT_EQ(blueTexts(), (std::vector<std::string>{" 1280x800", "T50  ", "T48  ", "  0", "T47  "}));
}

TEST_F(OptionsTest, EachChoiceIsSavedAtOnceAndShownAgain)
{
    // The full-screen row stands above the vertical-sync row, which has the same two words.
    const struct
    {
        const char* button;
        // Picks among buttons with the same text, counting from 0: "T48  " with 1 is the
        // vertical-sync row.
        size_t occurrence;
        const char* saved;
        // The cases share one config, so each list also holds the effects of the cases before it;
        // their order cannot be changed freely.
        std::vector<std::string> blue;
    } cases[] = {
        {" 2", 0, "MULTISAMPLE 2", {"T50  ", "T48  ", " 2", "T47  "}},
        {"T48  ", 1, "V_SYNC 0", {"T50  ", "T48  ", " 2", "T48  "}},
        {"T47  ", 0, "FULLSCREEN 1", {"T50  ", "T47  ", " 2", "T48  "}},
        // Again the choice in force: written again and the panel looks the same.
        {"T47  ", 0, "FULLSCREEN 1", {"T50  ", "T47  ", " 2", "T48  "}},
        {"  0", 0, "MULTISAMPLE 0", {"T50  ", "T47  ", "  0", "T48  "}},
        {"T47  ", 1, "V_SYNC 1", {"T50  ", "T47  ", "  0", "T47  "}},
    };
    open();
    // Capturing starts after the panel is open, so the empty output checked at the end speaks for
    // the clicks alone.
    testing::internal::CaptureStdout();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        std::vector<LambdaButton*> matching;
        for (const ShownText& shown : textsIn(subMenuFrame))
            if (shown.button && shown.text == c.button)
                matching.push_back(shown.button);
        ASSERT_GT(matching.size(), c.occurrence);
        click(matching[c.occurrence]);
        EXPECT_TRUE(savedHas(c.saved)) << savedConfig();
        EXPECT_EQ(blueTexts(), c.blue);
        EXPECT_NE(mainMenuFrame, nullptr);
        // The test never builds the main menu itself, so it is there through the code under test.
        // A count above two would mean that old frames pile up under the new ones.
        EXPECT_EQ(input->frames.size(), 2u) << "the main menu and the options, once each";
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no frame was missing";
}

TEST_F(OptionsTest, ResolutionIsSavedAndAppliedToTheWindow)
{
    window.videoModes = {{1280, 800, 8, 8, 8}, {1024, 768, 8, 8, 8}};
    open();
    clickText(subMenuFrame, " 1024x768");
    EXPECT_TRUE(savedHas("WINDOW_WIDTH 1024"));
    EXPECT_TRUE(savedHas("WINDOW_HEIGHT 768"));
    EXPECT_TRUE(findText(subMenuFrame, " 1024x768").isBlue());
    // The output of the resize is swallowed, not checked. The size globals are compared after
    // pollEvents has let the window deliver its events.
    testing::internal::CaptureStdout();
    window.pollEvents();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(windowWidth, 1024);
    EXPECT_EQ(windowHeight, 768);
}

TEST_F(OptionsTest, PolishSwitchesTheMenusAtOnceAndIsSaved)
{
    // The main menu is open beside the options, so the test can see that a change of language
    // reaches both frames.
    buildMainMenu();
    open();
    clickText(subMenuFrame, "T51  ");
    EXPECT_TRUE(savedHas("LANGUAGE_FILE lang_pol.txt"));
    for (const InputFrame* frame : {mainMenuFrame, subMenuFrame})
    {
        ASSERT_NE(frame, nullptr);
        for (const ShownText& shown : textsIn(frame))
            EXPECT_EQ(shown.text.find('T'), std::string::npos) << "still English: " << shown.text;
    }
    EXPECT_NE(findText(mainMenuFrame, "P2").button, nullptr);
    EXPECT_TRUE(findText(subMenuFrame, "P51  ").isBlue());
    clickText(subMenuFrame, "P50  ");
    EXPECT_TRUE(savedHas("LANGUAGE_FILE lang_eng.txt"));
    EXPECT_NE(findText(mainMenuFrame, "T2").button, nullptr);
}

TEST_F(OptionsTest, BrightnessRowDisplaysAndSetsTheBrightness)
{
    // At exactly 1.0 the display reads "1", which is the text looked up below to find it.
    brightness = 1.0f;
    open();
    const ShownText label = findText(subMenuFrame, "T213");
    const ShownText shown = findText(subMenuFrame, "1");
    ASSERT_NE(shown.object, nullptr);
    EXPECT_EQ(shown.bottom, label.bottom);
    SliderSetButton<float>* slider = nullptr;
    // The slider has no text of its own, so it is found by its type among the frame's children.
    for (InputObject* child : subMenuFrame->children)
        if (auto* found = dynamic_cast<SliderSetButton<float>*>(child))
            slider = found;
    ASSERT_NE(slider, nullptr);
    const float right = slider->graphics->right();
    const float y = (slider->graphics->bottom() + slider->graphics->top()) / 2;
    // Presses inside the slider, then drags 200 past its right end, which holds the brightness at
    // the maximum of 1.9.
    input->dispatchMouse(slider->graphics->left() + 10, y, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    input->dispatchMouse(right + 200, y, GLFW2_MOUSE_BUTTON_LEFT, kMouseActionMove);
    input->dispatchMouse(right + 200, y, GLFW2_MOUSE_BUTTON_LEFT, GLFW2_RELEASE);
    EXPECT_EQ(brightness, 1.9f);
    // The display follows only on an update, and the input module passes that on to its frames.
    input->update();
    EXPECT_EQ(static_cast<Text*>(shown.object->graphics)->text, "1.9");
    EXPECT_FALSE(savedHas("BRIGHTNESS 1.9")) << "the brightness is stored at exit only";
    brightness = 0.0f;
}
} // namespace

namespace {
TEST_F(OptionsTest, RowsStandAtMultiplesOfTheRowHeightAndChoicesFollowTheirLabel)
{
    open();
    // The panel's top edge is at 633; a row of letter size 10 is 26 high.
    const struct
    {
        // A row's bottom is 633 - row * 26, so T213 in row 1 stands at 607 and T7 in row 9 at 399.
        // The choices must follow their label directly in the frame's child order.
        const char* label;
        int row;
        std::vector<std::string> choices;
    } rows[] = {
        {"T213", 1, {}},
        {"T49", 3, {"T50  ", "T51  "}},
        {"T52", 5, {"T47  ", "T48  "}},
        {"Multisampling:", 6, {"  0", " 2", " 4"}},
        {"V-sync", 7, {"T47  ", "T48  "}},
        {"T7", 9, {}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.label);
        const std::vector<ShownText> shown = textsIn(subMenuFrame);
        auto label = std::find_if(shown.begin(), shown.end(), [&](const ShownText& s) { return s.text == r.label; });
        ASSERT_NE(label, shown.end());
        EXPECT_EQ(label->left, 50.0f);
        EXPECT_EQ(label->bottom, 633.0f - r.row * 26.0f);
        auto widthOf = [](const ShownText& s) { return static_cast<Text*>(s.object->graphics)->textWidth; };
        // The first choice starts one space after the label. Later ones start where the text
        // before them ends, since the gap is part of the words themselves.
        float right = label->object->x + widthOf(*label) + Text::advanceOf(' ', false, 10);
        auto next = label + 1;
        for (const std::string& choice : r.choices)
        {
            ASSERT_NE(next, shown.end());
            EXPECT_EQ(next->text, choice);
            EXPECT_NE(next->button, nullptr);
            EXPECT_EQ(next->bottom, label->bottom);
            EXPECT_EQ(next->object->x, right);
            right = next->object->x + widthOf(*next);
            ++next;
        }
    }
}
} // namespace
