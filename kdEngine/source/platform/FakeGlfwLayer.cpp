/*
 * Plays the window system from memory. The queue methods only append events; pollEvents takes them
 * off in order, updates the stored key, button, mouse, wheel or size state and then calls the
 * matching callback if one is set. The getters read that state, so queued input stays invisible
 * until a poll.
 */
#include "platform/FakeGlfwLayer.h"

#include <algorithm>

void FakeGlfwLayer::queueKey(int key, int action)
{
    events.push_back({Event::Key, key, action});
}
void FakeGlfwLayer::queueMouseButton(int button, int action)
{
    events.push_back({Event::Button, button, action});
}
void FakeGlfwLayer::queueMouseMove(int x, int y)
{
    events.push_back({Event::Move, x, y});
}
void FakeGlfwLayer::queueWheel(int position)
{
    events.push_back({Event::Wheel, position, 0});
}
void FakeGlfwLayer::queueResize(int w, int h)
{
    events.push_back({Event::Resize, w, h});
}

// Reading uses up the unread press, even with sticky buttons off. If a press and release of button
// 0 arrive in one poll, buttons[0] is false but unreadPresses[0] is true: with sticky on, the
// first read gives GLFW2_PRESS and the second GLFW2_RELEASE.
int FakeGlfwLayer::getMouseButton(int button)
{
    const bool held = buttons.count(button) && buttons[button];
    const bool unread = unreadPresses.count(button) && unreadPresses[button];
    unreadPresses[button] = false;
    return held || (stickyMouseButtons && unread) ? GLFW2_PRESS : GLFW2_RELEASE;
}

bool FakeGlfwLayer::openWindow(const WindowRequest& request)
{
    lastRequest = request;
    opened = openOk;
    // A refused open keeps the previous size, although lastRequest already holds the new request.
    if (opened)
    {
        width = request.width;
        height = request.height;
    }
    return opened;
}

void FakeGlfwLayer::pollEvents()
{
    // State changes as the event is delivered, so a callback that asks sees the new state.
    while (!events.empty())
    {
        // Copied and popped before the callback runs, so an event queued by a callback is
        // delivered later in this same poll.
        Event event = events.front();
        events.pop_front();
        switch (event.kind)
        {
        case Event::Key:
            keys[event.a] = event.b == GLFW2_PRESS;
            if (keyCallback)
                keyCallback(event.a, event.b);
            break;
        case Event::Button:
            buttons[event.a] = event.b == GLFW2_PRESS;
            if (event.b == GLFW2_PRESS)
                unreadPresses[event.a] = true;
            if (mouseButtonCallback)
                mouseButtonCallback(event.a, event.b);
            break;
        case Event::Move:
            mouseX = event.a;
            mouseY = event.b;
            if (mousePosCallback)
                mousePosCallback(event.a, event.b);
            break;
        case Event::Wheel:
            wheel = event.a;
            if (mouseWheelCallback)
                mouseWheelCallback(event.a);
            break;
        case Event::Resize:
            width = event.a;
            height = event.b;
            if (windowSizeCallback)
                windowSizeCallback(event.a, event.b);
            break;
        }
    }
}

int FakeGlfwLayer::getWindowParam(int param)
{
    switch (param)
    {
    case GLFW2_OPENED:
        return opened ? 1 : 0;
    case GLFW2_ACTIVE:
        return focused ? 1 : 0;
    case GLFW2_ICONIFIED:
        return iconified ? 1 : 0;
    default:
        return 0;
    }
}

std::vector<VideoMode> FakeGlfwLayer::getVideoModes(int maxCount)
{
    std::vector<VideoMode> modes = videoModes;
    // Resized only when too long, since growing to maxCount would append default modes.
    if (static_cast<int>(modes.size()) > maxCount)
        modes.resize(maxCount);
    return modes;
}

int FakeGlfwLayer::getJoystickParam(int joystick, int param)
{
    // Only the first joystick can be present; otherwise every parameter reads 0, which the two
    // readers below use as their presence test.
    if (joystick != GLFW2_JOYSTICK_1 || !joystickPresent)
        return 0;
    if (param == GLFW2_PRESENT)
        return 1;
    if (param == GLFW2_AXES)
        return kJoystickAxes;
    if (param == GLFW2_BUTTONS)
        return kJoystickButtons;
    return 0;
}

int FakeGlfwLayer::getJoystickPos(int joystick, float* out, int count)
{
    if (!getJoystickParam(joystick, GLFW2_PRESENT))
        return 0;
    // Asking for 8 axes fills 5 and returns 5, leaving the rest of out untouched.
    int n = std::min(count, kJoystickAxes);
    std::copy(axes, axes + n, out);
    return n;
}

int FakeGlfwLayer::getJoystickButtons(int joystick, unsigned char* out, int count)
{
    if (!getJoystickParam(joystick, GLFW2_PRESENT))
        return 0;
    int n = std::min(count, kJoystickButtons);
    std::copy(joyButtons, joyButtons + n, out);
    return n;
}

void FakeGlfwLayer::setWindowSizeCallback(WindowSizeCallback callback)
{
    windowSizeCallback = std::move(callback);
    // An empty callback removes the old one and must not be called.
    if (windowSizeCallback)
        windowSizeCallback(width, height);
}
