#pragma once
#include "input/InputObject.h"

#include <functional>

class Text;

// A clickable label: turns the hover colour under the pointer, white again when another object
// takes the focus, and plays the click and runs its action when the mouse button is released
// over it. Owned by its frame.
class LambdaButton : public InputObject
{
public:
    LambdaButton(Text* label, std::function<void()> action);
    ~LambdaButton() override;

    void onMouse(float px, float py, int button, int action) override;
    void loseFocus() override;

    Text* label() const;

    std::function<void()> action;
};

// The colour a white button takes while the pointer is over it.
constexpr float kHoverColor[4] = {0.5f, 0.0f, 0.2f, 1.0f};
