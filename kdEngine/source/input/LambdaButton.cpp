#include "input/LambdaButton.h"

#include "graphicsModule/Text.h"
#include "sound/SoundManager.h"

namespace {
constexpr int kActionRelease = 0;
constexpr int kActionMove = 3;

// Through the letters and the text's own colour, so letters added by a later setText match.
void paint(Text* text, float r, float g, float b, float a)
{
    text->setColor(r, g, b, a);
    text->red = r;
    text->green = g;
    text->blue = b;
}
} // namespace

LambdaButton::LambdaButton(Text* label, std::function<void()> onClick) : InputObject(label), action(std::move(onClick))
{
}

LambdaButton::~LambdaButton()
{
    // What the action holds may refer to the label, so it goes first.
    action = nullptr;
}

Text* LambdaButton::label() const
{
    return static_cast<Text*>(graphics);
}

void LambdaButton::onMouse(float px, float py, int button, int mouseAction)
{
    InputObject::onMouse(px, py, button, mouseAction);
    Text* text = label();
    if (!text)
        return;
    float r = text->red, g = text->green, b = text->blue, a = 1.0f;
    text->getColor(r, g, b, a);
    if (mouseAction == kActionMove)
    {
        if (r == 1.0f && g == 1.0f && b == 1.0f)
            paint(text, kHoverColor[0], kHoverColor[1], kHoverColor[2], kHoverColor[3]);
    }
    else if (mouseAction == kActionRelease)
    {
        if (SoundManager::exists())
            SoundManager::getInstance()->playClick();
        // A copy runs, so an action that deletes this button (with its frame) does not delete
        // the callable while it is running.
        std::function<void()> run = action;
        if (run)
            run();
    }
}

void LambdaButton::loseFocus()
{
    Text* text = label();
    if (!text)
        return;
    float r = text->red, g = text->green, b = text->blue, a = 1.0f;
    text->getColor(r, g, b, a);
    if (r != 0.0f)
        paint(text, 1.0f, 1.0f, 1.0f, 1.0f);
}
