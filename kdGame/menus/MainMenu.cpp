/*
 * Builds the main menu from a small table of rows, each a position, a text and an action. Whether
 * the last save can be cached decides if the first row continues or starts a new game. The
 * statistics are children of the same frame, placed outside its bounds, so they come and go with
 * the menu. Changed settings show up because the menus are built again from the configuration.
 */
#include "menus/MainMenu.h"

#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameFlow.h"
#include "flow/ProgressBits.h"
#include "input/InputFrame.h"
#include "input/LambdaButton.h"
#include "menus/ChapterSelectMenu.h"
#include "menus/ControlsMenu.h"
#include "menus/KeyBindingMenu.h"
#include "menus/MenuPanel.h"
#include "menus/OptionsMenu.h"
#include "menus/WebPagePanel.h"
#include "sceneManager/SceneManager.h"

#include <functional>

namespace {
constexpr float kWidth = 400.0f;
constexpr float kHeight = 300.0f;
constexpr float kRowLetterSize = 20.0f;
constexpr float kStatsLetterSize = 5.0f;
// Relative to the frame, which the screen puts at (850, 250): (0, 20), (0, 40) and (1220, 20).
constexpr float kStatsX = kWidth - 1250.0f;
constexpr float kSecretsY = -230.0f;
constexpr float kDeathsY = -210.0f;
constexpr float kVersionX = kWidth - 30.0f;
constexpr float kRightMargin = 30.0f;
const char* const kVersion = "v10";

enum MenuText : unsigned
{
    kNewGameText = 1,
    kOptionsText = 2,
    kControlsText = 3,
    kQuitText = 4,
    kContinueText = 21,
    kChaptersText = 75,
    kKeyBindingText = 174,
    kSecretsText = 320,
    kAllSecretsText = 321,
    kDeathsText = 383,
};

// The row number sets the height on the screen, not the order in the table: controls are listed
// before key binding but stand below it.
struct MainRow
{
    int row;
    unsigned text;
    std::function<void()> action;
};

// Whether ACTUAL_SAVE names a save that can be read; it is then in the scene cache for continuing.
bool cacheLastSave()
{
    const std::string name = menuSetting("ACTUAL_SAVE", std::string());
    if (name.empty())
        return false;
    // A save that raises an EngineError counts as no save, so the menu still opens and offers a
    // new game.
    try
    {
        return SceneManager::getInstance()->cacheSceneFile(userPath + "save\\" + name);
    }
    catch (const EngineError&)
    {
        return false;
    }
}

void addStatistics(InputFrame* frame)
{
    const ProgressBits secrets = ProgressBits::fromConfig("SECRETS");
    const int found = secrets.count();
    InputObject* secretsLine = newMenuLabel(getText(kSecretsText) + " " + std::to_string(found) + "/" +
                                                std::to_string(ProgressBits::kBitCount),
                                            kStatsLetterSize);
    frame->addObject(kStatsX, kSecretsY, secretsLine);
    // With every secret found, the extra text starts exactly where the count ends, hence the
    // measured width.
    if (found == ProgressBits::kBitCount)
        frame->addObject(kStatsX + widthOf(secretsLine), kSecretsY,
                         newMenuLabel(getText(kAllSecretsText), kStatsLetterSize));
    frame->addObject(
        kStatsX, kDeathsY,
        newMenuLabel(getText(kDeathsText) + " " + std::to_string(menuSetting("DEATHS", 0)), kStatsLetterSize));
    frame->addObject(kVersionX, kSecretsY, newMenuLabel(kVersion, kStatsLetterSize));
}
} // namespace

void buildMainMenu()
{
    removeMenuFrame(mainMenuFrame);
    InputFrame* frame = makeMenuPanel(kWidth, kHeight);

    // Evaluated once per build, so the first row's label and its action cannot disagree.
    const bool hasSave = cacheLastSave();
    const MainRow rows[] = {
        {1, hasSave ? kContinueText : kNewGameText,
         [hasSave] { runStartAction(hasSave ? continueGame : startNewGame); }},
        {2, kChaptersText, buildChapterSelectMenu},
        {3, kOptionsText, buildOptionsMenu},
        {5, kControlsText, buildControlsMenu},
        {4, kKeyBindingText, buildKeyBindingMenu},
        {6, kQuitText, quitGame},
    };
    // Taken from the first button and used for all rows, which keeps the spacing even.
    float rowHeight = 0.0f;
    for (const MainRow& row : rows)
    {
        LambdaButton* button = newMenuButton(getText(row.text), kRowLetterSize, row.action);
        if (rowHeight == 0.0f)
            rowHeight = heightOf(button);
        // A button 120 wide starts at 200 - 60 = 140; in row 3, with rows 40 high, it stands at
        // 300 - 120 = 180.
        frame->addObject(kWidth / 2 - widthOf(button) / 2, kHeight - row.row * rowHeight, button);
    }
    addStatistics(frame);

    showMenuFrame(mainMenuFrame, frame, 1280.0f - kWidth - kRightMargin, 400.0f - kHeight / 2);
    buildWebPagePanel();
}

void quitGame()
{
    Engine::getInstance()->running = false;
}

void rebuildMenus()
{
    buildMainMenu();
    // Tested after buildMainMenu, so it sees the side panel as that call leaves it. Whichever
    // panel is there gives way to the options.
    if (subMenuFrame)
    {
        removeMenuFrame(subMenuFrame);
        buildOptionsMenu();
    }
}
