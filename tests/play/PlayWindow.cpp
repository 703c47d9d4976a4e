#include "PlayWindow.h"

#include <GLFW/glfw3.h>

PlayWindow& PlayWindow::instance()
{
    static PlayWindow window;
    static bool installed = false;
    if (!installed)
        installGlfwLayer(&window);
    installed = true;
    return window;
}

bool PlayWindow::init()
{
    if (!initialised)
        initialised = real.init();
    return initialised;
}

bool PlayWindow::openWindow(const WindowRequest& request)
{
    // One window for the whole program: later games draw into the one already open.
    if (!opened)
    {
        WindowRequest windowed = request;
        windowed.mode = GLFW2_WINDOW;
        opened = real.openWindow(windowed);
        if (opened)
            real.swapInterval(0);
    }
    return opened;
}

int PlayWindow::getWindowParam(int param)
{
    switch (param)
    {
    case GLFW2_OPENED:
        return opened ? 1 : 0;
    case GLFW2_ACTIVE:
        return opened ? 1 : 0;
    default:
        return 0;
    }
}

void PlayWindow::setWindowSizeCallback(WindowSizeCallback callback)
{
    windowSizeCallback = std::move(callback);
    int width = 0, height = 0;
    real.getWindowSize(width, height);
    if (windowSizeCallback)
        windowSizeCallback(width, height);
}

void PlayWindow::keyEvent(int glfw3Key, bool press)
{
    const int code = RealGlfwLayer::translateKey(glfw3Key);
    if (code < 0)
        return;
    events.push_back({Event::Key, code, press ? GLFW2_PRESS : GLFW2_RELEASE});
}

void PlayWindow::buttonEvent(int button, bool press)
{
    events.push_back({Event::Button, button, press ? GLFW2_PRESS : GLFW2_RELEASE});
}

void PlayWindow::pointerEvent(int x, int y)
{
    events.push_back({Event::Move, x, y});
}

void PlayWindow::releaseAll()
{
    events.clear();
    held.clear();
    buttons.clear();
    unread.clear();
    int width = 0, height = 0;
    real.getWindowSize(width, height);
    mouseX = width / 2;
    mouseY = height / 2;
}

int PlayWindow::getMouseButton(int button)
{
    const bool down = buttons.count(button) && buttons[button];
    const bool pressedUnread = unread.count(button) && unread[button];
    unread[button] = false;
    return down || (sticky && pressedUnread) ? GLFW2_PRESS : GLFW2_RELEASE;
}

void PlayWindow::pollEvents()
{
    // The real window's own events are drained and dropped: only what the test gives reaches the game.
    real.pollEvents();
    while (!events.empty())
    {
        const Event event = events.front();
        events.pop_front();
        switch (event.kind)
        {
        case Event::Key:
        {
            const bool press = event.b == GLFW2_PRESS;
            if (press && keyHeld(event.a))
                break;
            held[event.a] = press;
            if (keyCallback)
                keyCallback(event.a, event.b);
            break;
        }
        case Event::Button:
            buttons[event.a] = event.b == GLFW2_PRESS;
            if (event.b == GLFW2_PRESS)
                unread[event.a] = true;
            if (mouseButtonCallback)
                mouseButtonCallback(event.a, event.b);
            break;
        case Event::Move:
            mouseX = event.a;
            mouseY = event.b;
            if (mousePosCallback)
                mousePosCallback(event.a, event.b);
            break;
        }
    }
}
