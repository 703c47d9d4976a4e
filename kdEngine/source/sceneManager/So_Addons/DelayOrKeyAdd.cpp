#include "sceneManager/So_Addons/DelayOrKeyAdd.h"

#include "platform/Glfw2.h"
#include "sceneManager/SceneStream.h"

#include <algorithm>

bool DelayOrKeyAdd::keyDown()
{
    // Polled directly: the wait must see a key held across steps, not key events.
    GlfwLayer& window = glfw();
    if (window.getMouseButton(GLFW2_MOUSE_BUTTON_LEFT) == GLFW2_PRESS || window.getKey(GLFW2_KEY_SPACE) == GLFW2_PRESS)
        return true;
    unsigned char buttons[kJoystickButtons] = {};
    int count = std::min(window.getJoystickButtons(GLFW2_JOYSTICK_1, buttons, kJoystickButtons), kJoystickButtons);
    return std::any_of(buttons, buttons + std::max(count, 0), [](unsigned char b) { return b == GLFW2_PRESS; });
}

void DelayOrKeyAdd::tick(SceneObject* owner)
{
    if (!tickNext(owner))
        return;
    if (counter < argument)
        --counter;
    if (counter == 0 && getNext())
    {
        if (!passOn(owner))
            return;
        counter = argument;
        return;
    }
    bool pressed = keyDown();
    if (counter >= argument)
        return;
    if (!pressed && keyHeld == 0)
        return;
    keyHeld = 1;
    if (pressed)
        return;
    // Released: the wait ends here.
    if (!passOn(owner))
        return;
    counter = argument + 1;
    keyHeld = 0;
}

CallbackAdd* DelayOrKeyAdd::readFields(std::istream& in)
{
    uint32_t n = sceneStream::read<uint32_t>(in);
    uint32_t counter = sceneStream::read<uint32_t>(in);
    return new DelayOrKeyAdd(n, counter);
}
