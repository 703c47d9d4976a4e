/*
 * Drives the game's window for play tests. What a route asks for is checked against a person's
 * pace, queued with a due frame and handed to the game's callbacks when it polls. Two sets of
 * state stay apart: fingers records what the route has asked, while held, buttons and the pointer
 * hold what the game has been given. Both follow frameNumber, so paced input arrives only if the
 * clock advances between polls.
 */
#include "PlayWindow.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Buttons are kept apart from keys in one table of fingers.
constexpr int kButtonFinger = 1 << 16;

std::string keyName(int glfw3Key)
{
    if (glfw3Key == GLFW_KEY_SPACE)
        return "Space";
    if (glfw3Key > GLFW_KEY_SPACE && glfw3Key < 127)
        return std::string(1, static_cast<char>(glfw3Key));
    return "key " + std::to_string(glfw3Key);
}

std::string buttonName(int button)
{
    if (button == GLFW_MOUSE_BUTTON_LEFT)
        return "the left button";
    if (button == GLFW_MOUSE_BUTTON_RIGHT)
        return "the right button";
    return "button " + std::to_string(button);
}
} // namespace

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
        // The mode is overridden so the game stays out of full screen, and the zero swap interval
        // keeps frames from waiting for the display. A failed open leaves opened false, so the
        // next call tries again.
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

bool PlayWindow::ask(int finger, const std::string& name, bool press)
{
    Finger& f = fingers[finger];
    // Unpaced, every ask goes through as it always did (a button pressed again is pressed again).
    if (f.down == press)
        return !paced;
    const int now = frameNumber;
    const int since = now - f.changed;
    if (paced && press && since < PersonsPace::kShortestGap)
        ADD_FAILURE() << name << " pressed again at frame " << now << ", " << since
                      << " frames after it was let go: a hand lets go for at least " << PersonsPace::kShortestGap;
    if (paced && !press && since < PersonsPace::kShortestHold)
        ADD_FAILURE() << name << " let go at frame " << now << " after a hold of " << since
                      << " frames: a hand holds for at least " << PersonsPace::kShortestHold;
    if (press)
    {
        // Presses exactly 60 frames old still count. After presses at frames 0, 10, 20, 30, 40 and
        // 50, one at 60 is the seventh and fails, while one at 61 drops frame 0 first and passes.
        // A failure does not stop the press: it is still recorded and reaches the game.
        f.presses.push_back(now);
        while (now - f.presses.front() > PersonsPace::kSecond)
            f.presses.pop_front();
        if (paced && static_cast<int>(f.presses.size()) > PersonsPace::kMostPressesASecond)
            ADD_FAILURE() << name << " pressed at frame " << now << " for the " << f.presses.size()
                          << "th time within a second: a hand presses at most " << PersonsPace::kMostPressesASecond;
    }
    f.down = press;
    f.changed = now;
    return true;
}

int PlayWindow::framesBefore(int finger, bool press) const
{
    const auto found = fingers.find(finger);
    if (!paced || found == fingers.end() || found->second.down == press)
        return 0;
    const Finger& f = found->second;
    const int now = frameNumber;
    // Mirrors the limits in ask, so a route that waits this long passes them. After six presses
    // from frame 0 to 50, the next is put off to 0 + 60 + 1 = 61, even if the gap after the last
    // release ends sooner.
    int at = f.changed + (press ? PersonsPace::kShortestGap : PersonsPace::kShortestHold);
    const int count = static_cast<int>(f.presses.size());
    // The press that would be one too many within a second waits until the oldest of them is over
    // a second old.
    if (press && count >= PersonsPace::kMostPressesASecond)
        at = std::max(at, f.presses[count - PersonsPace::kMostPressesASecond] + PersonsPace::kSecond + 1);
    return std::max(0, at - now);
}

int PlayWindow::framesBeforeKey(int glfw3Key, bool press) const
{
    return framesBefore(RealGlfwLayer::translateKey(glfw3Key), press);
}

int PlayWindow::framesBeforeButton(int button, bool press) const
{
    return framesBefore(kButtonFinger + button, press);
}

void PlayWindow::queue(Event event)
{
    event.due = frameNumber + (paced ? PersonsPace::kReaction : 0);
    events.push_back(event);
}

void PlayWindow::keyEvent(int glfw3Key, bool press)
{
    const int code = RealGlfwLayer::translateKey(glfw3Key);
    if (code < 0 || !ask(code, "key " + keyName(glfw3Key), press))
        return;
    queue({Event::Key, code, press ? GLFW2_PRESS : GLFW2_RELEASE, 0});
}

void PlayWindow::buttonEvent(int button, bool press)
{
    if (!ask(kButtonFinger + button, buttonName(button), press))
        return;
    queue({Event::Button, button, press ? GLFW2_PRESS : GLFW2_RELEASE, 0});
}

void PlayWindow::pointerEvent(int x, int y)
{
    queue({Event::Move, x, y, 0});
}

void PlayWindow::releaseAll()
{
    // Nothing is reported through the callbacks, and input still on its way is lost. Clearing
    // fingers also forgets the press times, so the next game's presses are not limited by the last
    // one's. The clock and the pace setting stay.
    events.clear();
    fingers.clear();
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
    // Reading uses up the mark. If a press and its release arrive in one poll, the button is
    // already up, yet with sticky on the first read gives a press and the second a release.
    unread[button] = false;
    return down || (sticky && pressedUnread) ? GLFW2_PRESS : GLFW2_RELEASE;
}

void PlayWindow::pollEvents()
{
    // The real window's own events are drained and dropped: only what the test gives reaches the game.
    real.pollEvents();
    // Delivery stops at the first event not yet due, which keeps the order of asking. An event
    // asked at frame 100 under the pace is due at 112; one asked at 101 with the pace off is due
    // at once but waits behind it.
    while (!events.empty() && events.front().due <= frameNumber)
    {
        const Event event = events.front();
        events.pop_front();
        switch (event.kind)
        {
        case Event::Key: {
            const bool press = event.b == GLFW2_PRESS;
            // A second press of a held key, which ask lets through when unpaced, ends here; a
            // button pressed again does reach its callback.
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
