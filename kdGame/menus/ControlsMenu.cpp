/*
 * Lays out the help page from the top of the panel downwards. The heading and the single lines are
 * placed by multiples of their own height, while the two text blocks are measured first, because
 * their height depends on the text. What follows a block is shifted by that measured height.
 */
#include "menus/ControlsMenu.h"

#include "core/Language.h"
#include "graphicsModule/GraphicsObject.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "menus/MenuPanel.h"

namespace {
constexpr float kWidth = 700.0f;
constexpr float kHeight = 600.0f;
constexpr float kHeadingLetterSize = 10.0f;
constexpr float kLetterSize = 5.0f;
constexpr float kBlockMaxWidth = 750.0f;
constexpr float kBlockGap = 15.0f;
constexpr unsigned kHeadingText = 6;

struct ControlsLine
{
    unsigned text;
    // The line stands this many of its own heights below the panel's top.
    float rows;
};

constexpr ControlsLine kLines[] = {
    {169, 4.5f}, {171, 6.0f}, {172, 7.5f}, {173, 9.0f}, {175, 10.5f}, {181, 12.0f}, {256, 13.5f}, {260, 17.0f},
};

// The two blocks of running text and the line between them.
constexpr unsigned kFirstBlockText = 258;
constexpr float kFirstBlockDrop = 357.0f;
constexpr unsigned kMiddleLineText = 257;
constexpr float kMiddleLineRows = 19.0f;
constexpr unsigned kSecondBlockText = 259;
constexpr float kSecondBlockDrop = 399.0f;

// The frame's own background is made transparent, as makeMenuPanel does for the panel, so just the
// words show.
InputFrame* makeBlock(unsigned text)
{
    InputFrame* block = makeTextFrame(getText(text), kBlockMaxWidth, 0.0f, kLetterSize, 1.0f, 1.0f, 1.0f);
    block->graphics->setColor(0.0f, 0.0f, 0.0f, 0.0f);
    return block;
}
} // namespace

void buildControlsMenu()
{
    removeMenuFrame(subMenuFrame);
    InputFrame* panel = makeMenuPanel(kWidth, kHeight);

    InputObject* heading = newMenuLabel(getText(kHeadingText), kHeadingLetterSize);
    panel->addObject(0.0f, kHeight - heightOf(heading), heading);
    // A label 10 high with rows 4.5 stands at 600 - 45 = 555.
    for (const ControlsLine& line : kLines)
    {
        InputObject* label = newMenuLabel(getText(line.text), kLetterSize);
        panel->addObject(0.0f, kHeight - line.rows * heightOf(label), label);
    }

    // A longer first block pushes the middle line and the second block down by as much.
    InputFrame* first = makeBlock(kFirstBlockText);
    // With a first block 40 high this is 55, and the block stands at 600 - 357 - 55 = 188.
    const float firstDrop = first->graphics->height() + kBlockGap;
    panel->addFrame(0.0f, kHeight - kFirstBlockDrop - firstDrop, first);
    InputObject* middle = newMenuLabel(getText(kMiddleLineText), kLetterSize);
    panel->addObject(0.0f, kHeight - kMiddleLineRows * heightOf(middle) - firstDrop, middle);
    InputFrame* second = makeBlock(kSecondBlockText);
    // Includes firstDrop, so both block heights count: a second block 30 high gives 30 + 15 + 55 =
    // 100 and stands at 600 - 399 - 100 = 101.
    const float secondDrop = second->graphics->height() + kBlockGap + firstDrop;
    panel->addFrame(0.0f, kHeight - kSecondBlockDrop - secondDrop, second);

    showSubMenu(panel, 50.0f, 50.0f);
}
