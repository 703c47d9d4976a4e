/*
 * Builds the options panel and applies what is chosen on it. buildOptionsMenu reads the stored
 * settings while it lays out the rows and marks the current choice blue, so nothing tracks the
 * marks afterwards: a choice stores its setting and has the menus built again. The brightness row
 * is the exception, with a number and a slider bound to one variable. Each action therefore has to
 * store its value before the rebuild, and the language action also has to load the new texts
 * first.
 */
#include "menus/OptionsMenu.h"

#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/LambdaButton.h"
#include "menus/Display.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanel.h"
#include "menus/SliderSetButton.h"

#include <functional>
#include <string>

namespace {
constexpr float kWidth = 700.0f;
constexpr float kHeight = 600.0f;
constexpr float kLetterSize = 10.0f;
constexpr float kNoteLetterSize = 5.0f;
constexpr int kMaxVideoModes = 100;
constexpr int kMinModeSide = 513;
constexpr float kListMaxWidth = 700.0f;
constexpr unsigned kDisplayWidth = 4;
constexpr float kDisplayGap = 16.0f;
constexpr float kSliderGap = 112.0f;
constexpr float kBrightnessMinimum = 1.0f;
constexpr float kBrightnessMaximum = 1.9f;
// Positions in the panel are measured from its lower left corner, so the rows start at kTop and go
// down by subtracting row heights.
constexpr float kLeft = 0.0f;
constexpr float kTop = kHeight;
const char* const kEnglishFile = "lang_eng.txt";
const char* const kPolishFile = "lang_pol.txt";

enum OptionText : unsigned
{
    kResolutionText = 7,
    kNoteText = 8,
    kOnText = 47,
    kOffText = 48,
    kLanguageText = 49,
    kEnglishText = 50,
    kPolishText = 51,
    kFullscreenText = 52,
    kBrightnessText = 213,
};

// The action is a plain function pointer, so each choice needs a function without arguments, such
// as setMultisample2. The resolution buttons have to carry a size and use a capturing lambda
// instead of a Choice.
struct Choice
{
    std::string label;
    bool current;
    void (*action)();
};

// A label and its choices on one row, each right after the one before. The label keeps a blank's
// width to the first choice, which would otherwise touch it.
void addChoiceRow(InputFrame* panel, int row, float rowHeight, const std::string& label,
                  const std::vector<Choice>& choices)
{
    const float y = kTop - row * rowHeight;
    InputObject* previous = newMenuLabel(label, kLetterSize);
    panel->addObject(kLeft, y, previous);
    float gap = Text::advanceOf(' ', false, kLetterSize);
    for (const Choice& choice : choices)
    {
        LambdaButton* button =
            newMenuButton(choice.label, kLetterSize, choice.action, choice.current ? kMenuBlue : kMenuWhite);
        // The position comes from the object placed before, so each button must be added to the
        // panel before the next one is placed. The gap counts only for the first choice.
        panel->addObject(previous->x + widthOf(previous) + gap, y, button);
        previous = button;
        gap = 0.0f;
    }
}

std::string choiceText(unsigned text)
{
    // The two trailing blanks keep a choice apart from its right neighbour, as addChoiceRow leaves
    // no gap between buttons.
    return getText(text) + "  ";
}

// The resolution buttons hang below their label, the note one row below them.
void addResolutionList(InputFrame* panel, float rowHeight)
{
    panel->addObject(kLeft, kTop - 9 * rowHeight, newMenuLabel(getText(kResolutionText), kLetterSize));
    std::vector<InputObject*> buttons;
    for (const VideoMode& mode : listedVideoModes(glfw().getVideoModes(kMaxVideoModes)))
    {
        // A mode is current by its size alone; colour depth plays no part in the mark.
        const bool current =
            mode.width == menuSetting("WINDOW_WIDTH", 1280) && mode.height == menuSetting("WINDOW_HEIGHT", 800);
        // The size is copied for the lambda to capture: the button is pressed long after the list
        // that mode refers to is gone.
        const int width = mode.width;
        const int height = mode.height;
        buttons.push_back(newMenuButton(
            " " + std::to_string(width) + "x" + std::to_string(height), kLetterSize,
            [width, height] { setResolution(width, height); }, current ? kMenuBlue : kMenuWhite));
    }
    // Stays 0 when no mode is listed; the note then sits one row below the label, at row 10.
    float listHeight = 0.0f;
    if (!buttons.empty())
    {
        InputFrame* list = layoutFrame(buttons, kListMaxWidth, 0.0f);
        // Zero alpha hides the list's own background, so the panel shows through between the
        // buttons.
        list->graphics->setColor(0.0f, 0.0f, 0.0f, 0.0f);
        listHeight = list->graphics->height();
        // A frame is placed by its lower edge. Taking off the list's height brings its top to the
        // label's lower edge, however many lines the buttons fill.
        panel->addFrame(kLeft, kTop - 9 * rowHeight - listHeight, list);
    }
    panel->addObject(kLeft, kTop - 10 * rowHeight - listHeight,
                     newMenuLabel(getText(kNoteText), kNoteLetterSize, kMenuGreen));
}

// Display and slider share a pointer to the global brightness, so a drag shows in the number with
// no callback, save or rebuild. Both are offset from the label's end, at 16 and 112, which leaves
// 96 for the number whatever the length of the translated label.
void addBrightnessRow(InputFrame* panel, float rowHeight)
{
    const float y = kTop - rowHeight;
    InputObject* label = newMenuLabel(getText(kBrightnessText), kLetterSize);
    panel->addObject(kLeft, y, label);
    const float labelWidth = widthOf(label);
    panel->addObject(kLeft + labelWidth + kDisplayGap, y, new Display<float>(&brightness, kDisplayWidth, kLetterSize));
    panel->addObject(kLeft + labelWidth + kSliderGap, y,
                     new SliderSetButton<float>(&brightness, kBrightnessMinimum, kBrightnessMaximum));
}

// Full screen, multisampling and vertical sync take effect at the next start.
void setStartOption(const char* key, int value)
{
    // Stored before the rebuild, because buildOptionsMenu reads the setting back to decide which
    // choice is blue.
    setModifierInt(key, value);
    rebuildMenus();
    saveConfig();
}

void setLanguage(const char* file)
{
    setModifier("LANGUAGE_FILE", file);
    saveConfig();
    // The texts have to be loaded before the two builds below, since labels take their words from
    // getText at the moment they are made.
    Engine::getInstance()->loadLanguageFile();
    buildMainMenu();
    buildOptionsMenu();
}
} // namespace

std::vector<VideoMode> listedVideoModes(const std::vector<VideoMode>& modes)
{
    std::vector<VideoMode> listed;
    for (const VideoMode& mode : modes)
    {
        // One channel of 8 bits is enough, so 8-8-8 passes and 5-6-5 does not. The sides are
        // checked separately: 800x600 is listed, 1024x512 is dropped because 512 is below 513.
        const bool eightBits = mode.redBits == 8 || mode.greenBits == 8 || mode.blueBits == 8;
        if (eightBits && mode.width >= kMinModeSide && mode.height >= kMinModeSide)
            listed.push_back(mode);
    }
    return listed;
}

void buildOptionsMenu()
{
    // The old panel goes first, so this function serves both for opening the options and for
    // refreshing them after a choice.
    removeMenuFrame(subMenuFrame);
    InputFrame* panel = makeMenuPanel(kWidth, kHeight);
    const float rowHeight = menuRowHeight(kLetterSize);

    addResolutionList(panel, rowHeight);
    addBrightnessRow(panel, rowHeight);
    // Any stored name other than the English file marks Polish as current, so exactly one of the
    // two is blue.
    const bool english = menuSetting("LANGUAGE_FILE", std::string(kEnglishFile)) == kEnglishFile;
    addChoiceRow(panel, 3, rowHeight, getText(kLanguageText),
                 {{choiceText(kEnglishText), english, setLanguageEnglish},
                  {choiceText(kPolishText), !english, setLanguagePolish}});
    const bool fullscreen = menuSetting("FULLSCREEN", 0) != 0;
    addChoiceRow(
        panel, 5, rowHeight, getText(kFullscreenText),
        {{choiceText(kOnText), fullscreen, setFullscreenOn}, {choiceText(kOffText), !fullscreen, setFullscreenOff}});
    // A stored count other than 0, 2 or 4 leaves all three choices white.
    const int samples = menuSetting("MULTISAMPLE", 0);
    addChoiceRow(panel, 6, rowHeight, "Multisampling:",
                 {{"  0", samples == 0, setMultisampleOff},
                  {" 2", samples == 2, setMultisample2},
                  {" 4", samples == 4, setMultisample4}});
    const bool vsync = menuSetting("V_SYNC", 1) != 0;
    addChoiceRow(panel, 7, rowHeight, "V-sync",
                 {{choiceText(kOnText), vsync, setVSyncOn}, {choiceText(kOffText), !vsync, setVSyncOff}});

    // The panel is centred on height 333: 333 - 600 / 2 puts its lower edge at 33.
    showSubMenu(panel, 50.0f, 333.0f - kHeight / 2);
}

// Unlike the start options this acts at once. The size is stored and saved before the window
// changes, and the rebuild comes last so that it marks the new size.
void setResolution(int width, int height)
{
    setModifierInt("WINDOW_WIDTH", width);
    setModifierInt("WINDOW_HEIGHT", height);
    saveConfig();
    glfw().setWindowSize(width, height);
    rebuildMenus();
}

void setLanguageEnglish()
{
    setLanguage(kEnglishFile);
}
void setLanguagePolish()
{
    setLanguage(kPolishFile);
}
void setFullscreenOn()
{
    setStartOption("FULLSCREEN", 1);
}
void setFullscreenOff()
{
    setStartOption("FULLSCREEN", 0);
}
void setMultisampleOff()
{
    setStartOption("MULTISAMPLE", 0);
}
void setMultisample2()
{
    setStartOption("MULTISAMPLE", 2);
}
void setMultisample4()
{
    setStartOption("MULTISAMPLE", 4);
}
void setVSyncOn()
{
    setStartOption("V_SYNC", 1);
}
void setVSyncOff()
{
    setStartOption("V_SYNC", 0);
}
