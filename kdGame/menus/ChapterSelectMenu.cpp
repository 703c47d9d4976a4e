/*
 * Builds the chapter list from two sets of progress bits, where bit n - 1 belongs to chapter n.
 * Open chapters become buttons whose click goes through runStartAction, so menuLock can refuse it;
 * the others become grey labels. The finished panel replaces the one held in subMenuFrame.
 */
#include "menus/ChapterSelectMenu.h"

#include "core/Language.h"
#include "flow/GameFlow.h"
#include "flow/ProgressBits.h"
#include "input/InputFrame.h"
#include "input/LambdaButton.h"
#include "menus/MenuPanel.h"

#include <string>

namespace {
constexpr float kWidth = 600.0f;
constexpr float kHeight = 600.0f;
constexpr float kLetterSize = 10.0f;
constexpr int kChapterCount = 15;

// The title text of chapter n at index n - 1.
constexpr unsigned kTitleTexts[kChapterCount] = {9,   76,  113, 103, 147, 151, 211, 239,
                                                 248, 249, 261, 262, 263, 264, 265};

void startFromSelect(int chapter)
{
    // Chapter 1 begins as a new game and does not go through startChapter.
    if (chapter == 1)
        runStartAction(startNewGame);
    else
        runStartAction([chapter] { return startChapter(chapter); });
}
} // namespace

void buildChapterSelectMenu()
{
    removeMenuFrame(subMenuFrame);
    InputFrame* panel = makeMenuPanel(kWidth, kHeight);
    const ProgressBits secrets = ProgressBits::fromConfig("SECRETS");
    const ProgressBits finished = ProgressBits::fromConfig("MAGIC_NUMBER");

    for (int chapter = 1; chapter <= kChapterCount; ++chapter)
    {
        // Only the chapter just before counts: a later chapter finished does not open an earlier one.
        const bool available = chapter == 1 || finished.test(chapter - 2);
        const std::string title = getText(kTitleTexts[chapter - 1]);
        InputObject* row = nullptr;
        if (available)
            row = newMenuButton(title + (secrets.test(chapter - 1) ? " (S)" : ""), kLetterSize,
                                [chapter] { startFromSelect(chapter); });
        else
            row = newMenuLabel(title, kLetterSize, kMenuGrey);
        // Counted down from the top: with rows 20 high, chapter 3 stands at 600 - 60 = 540.
        panel->addObject(0.0f, kHeight - chapter * heightOf(row), row);
    }

    showSubMenu(panel, 100.0f, 50.0f);
}
