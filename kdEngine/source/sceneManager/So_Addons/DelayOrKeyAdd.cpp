#include "sceneManager/So_Addons/DelayOrKeyAdd.h"

#include "platform/Glfw2.h"
#include "sceneManager/SceneStream.h"

#include <algorithm>

int32_t DelayOrKeyAdd::sourcesDown()
{
    // Polled directly: the wait must see a key held across steps, not key events.
    GlfwLayer& window = glfw();
    int32_t down = 0;
    if (window.getMouseButton(GLFW2_MOUSE_BUTTON_LEFT) == GLFW2_PRESS)
        down |= 1;
    if (window.getKey(GLFW2_KEY_SPACE) == GLFW2_PRESS)
        down |= 2;
    unsigned char buttons[kJoystickButtons] = {};
    const int count = std::min(window.getJoystickButtons(GLFW2_JOYSTICK_1, buttons, kJoystickButtons), kJoystickButtons);
    for (int i = 0; i < count; ++i)
        if (buttons[i] == GLFW2_PRESS)
            down |= 4 << i;
    return down;
}

void DelayOrKeyAdd::tick(SceneObject* owner)
{
    if (!tickNext(owner))
        return;
    if (counter < argument)
        --counter;
    if (counter == 0 && getNext())
    {
        // A key still held as time ran out is no press for the wait when it comes round again.
        keyHeld = 0;
        if (!passOn(owner))
            return;
        counter = argument;
        return;
    }
    const int32_t down = sourcesDown();
    if (counter >= argument)
        return;
    keyHeld |= down;
    if ((keyHeld & ~down) == 0)
        return;
    // One of them released: the wait ends here.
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
