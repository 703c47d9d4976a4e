/*
 * Supplies the building blocks of the menus and keeps track of the frames on the screen. A panel
 * is made, filled by its builder and then handed to showSubMenu or showMenuFrame, which gives it
 * to the input module and stores it in a tracked reference. The start lock set here is released
 * when the menu scene is created.
 */
#include "menus/MenuPanel.h"

#include "core/Config.h"
#include "core/EngineError.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/LambdaButton.h"

bool menuLock = false;
InputFrame* mainMenuFrame = nullptr;
InputFrame* subMenuFrame = nullptr;

InputFrame* makeMenuPanel(float width, float height)
{
    InputFrame* panel = makePanelFrame(0.0f, 0.0f, width, height);
    panel->graphics->setColor(0.0f, 0.0f, 0.0f, 0.0f);
    return panel;
}

void removeMenuFrame(InputFrame*& reference)
{
    // The reference is cleared before the removal, so it ends up null even if the module is gone
    // or no longer holds the frame.
    InputFrame* frame = reference;
    reference = nullptr;
    if (frame && InputModule::exists() && InputModule::getInstance()->hasFrame(frame))
        InputModule::getInstance()->removeFrame(frame);
}

// Overwrites the reference without removing an earlier frame, so callers clear it with
// removeMenuFrame first.
void showMenuFrame(InputFrame*& reference, InputFrame* frame, float x, float y)
{
    InputModule::trackFrameReference(&reference);
    InputModule::getInstance()->addFrame(frame, x, y);
    reference = frame;
}

void showSubMenu(InputFrame* panel, float x, float y)
{
    // Does nothing when the builder has already removed the old panel, because the reference is
    // null by then.
    removeMenuFrame(subMenuFrame);
    showMenuFrame(subMenuFrame, panel, x, y);
}

Text* makeMenuText(const std::string& text, float letterSize, MenuColor color)
{
    return new Text(text, 0.0f, 0.0f, letterSize, color.r, color.g, color.b);
}

InputObject* newMenuLabel(const std::string& text, float letterSize, MenuColor color)
{
    return new InputObject(makeMenuText(text, letterSize, color));
}

LambdaButton* newMenuButton(const std::string& text, float letterSize, std::function<void()> action, MenuColor color)
{
    return new LambdaButton(makeMenuText(text, letterSize, color), std::move(action));
}

float widthOf(const InputObject* object)
{
    if (!object || !object->graphics)
        return 0.0f;
    // A text's own width: the pen's way along it (a leading blank's quad reaches back before it).
    if (const auto* text = dynamic_cast<const Text*>(object->graphics))
        return text->textWidth;
    return object->graphics->width();
}

float heightOf(const InputObject* object)
{
    return object && object->graphics ? object->graphics->height() : 0.0f;
}

float menuRowHeight(float letterSize)
{
    // A throwaway text, measured and destroyed without being shown.
    Text probe("A", 0.0f, 0.0f, letterSize, 1.0f, 1.0f, 1.0f);
    return probe.height();
}

int menuSetting(const char* key, int fallback)
{
    try
    {
        return getModifierInt(key);
    }
    catch (const EngineError&)
    {
        return fallback;
    }
}

std::string menuSetting(const char* key, const std::string& fallback)
{
    try
    {
        return getModifier(key);
    }
    catch (const EngineError&)
    {
        return fallback;
    }
}

void runStartAction(const std::function<bool()>& start)
{
    if (menuLock)
        return;
    // The lock is set after a successful start, so a failed one leaves the menu usable for another
    // try.
    if (start())
        menuLock = true;
}
