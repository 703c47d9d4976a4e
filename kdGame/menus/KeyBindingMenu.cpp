/*
 * Shows the movement keys with a rebind button beside each, some notes and the gamepad picture. A
 * click runs rebindKey, which hands the mode and the button's text to the input module and shows a
 * prompt in that text. The same mode numbers pick the current key in boundKey, so the two must
 * stay in step.
 */
#include "menus/KeyBindingMenu.h"

#include "core/Language.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TextureManager.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/LambdaButton.h"
#include "menus/MenuPanel.h"

#include <string>

namespace {
constexpr float kWidth = 700.0f;
constexpr float kHeight = 700.0f;
constexpr float kLetterSize = 10.0f;
constexpr float kButtonX = 200.0f;
constexpr float kPictureWidth = 600.0f;
constexpr float kPictureHeight = 350.0f;
constexpr unsigned kHeadingText = 384;
constexpr unsigned kPromptText = 391;

struct BindingRow
{
    unsigned label;
    int mode;
    float rows;
};

constexpr BindingRow kRows[] = {
    {386, 1, 2.5f},
    {387, 2, 4.0f},
    {388, 3, 5.5f},
    {389, 4, 7.0f},
};

struct NoteLine
{
    unsigned text;
    float rows;
};

constexpr NoteLine kNotes[] = {{395, 8.5f}, {396, 10.0f}, {385, 14.0f}};

// Modes 1 to 3 have their own case; mode 4, like a number outside the table, gives the right key.
unsigned char boundKey(int mode)
{
    const InputModule* input = InputModule::getInstance();
    switch (mode)
    {
    case 1:
        return input->keyUp;
    case 2:
        return input->keyDown;
    case 3:
        return input->keyLeft;
    default:
        return input->keyRight;
    }
}
} // namespace

void buildKeyBindingMenu()
{
    removeMenuFrame(subMenuFrame);
    InputFrame* panel = makeMenuPanel(kWidth, kHeight);
    panel->addObject(0.0f, kHeight, newMenuLabel(getText(kHeadingText), kLetterSize));

    for (const BindingRow& row : kRows)
    {
        InputObject* label = newMenuLabel(getText(row.label), kLetterSize);
        panel->addObject(0.0f, kHeight - row.rows * heightOf(label), label);
        // The key is held as one character code, so the label starts with that single character,
        // followed by a blank and the hint.
        const std::string shown =
            std::string(1, static_cast<char>(boundKey(row.mode))) + " " + getText(kRebindHintText);
        // Created without an action because the action needs the text that belongs to this very
        // button; it is set once label() can supply it.
        LambdaButton* button = newMenuButton(shown, kLetterSize, nullptr);
        Text* text = button->label();
        const int mode = row.mode;
        // Mode and pointer are captured by value, since the loop's locals are gone when the click
        // comes.
        button->action = [mode, text] { rebindKey(mode, text); };
        panel->addObject(kButtonX, kHeight - row.rows * heightOf(button), button);
    }
    for (const NoteLine& note : kNotes)
    {
        InputObject* line = newMenuLabel(getText(note.text), kLetterSize);
        panel->addObject(0.0f, kHeight - note.rows * heightOf(line), line);
    }

    const int padmap = TextureManager::getInstance()->getTextureId("padmap.tga");
    panel->addFrame(0.0f, 0.0f,
                    new InputFrame(new InterfaceGraphicsObject(0.0f, 0.0f, kPictureWidth, kPictureHeight, padmap)));

    showSubMenu(panel, 50.0f, 50.0f);
}

void rebindKey(int mode, Text* label)
{
    // The input module gets the label along with the mode, as it later replaces the prompt with
    // the new key.
    InputModule::getInstance()->startRebinding(mode, label);
    label->setText(getText(kPromptText));
}
