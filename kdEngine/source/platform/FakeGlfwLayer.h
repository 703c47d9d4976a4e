/*
 * Stands in for the window system while an instance lives: the constructor makes it the current
 * layer and the destructor gives way to the real one. Input passed to the queue methods waits for
 * pollEvents, which updates the public fields and runs the callbacks. Assigning a field such as
 * mouseX directly changes what the getters return at once, but runs no callback.
 */
#pragma once
#include "platform/Glfw2.h"

#include <deque>
#include <map>
#include <string>

// A window layer driven by hand: tests set the clock, hold keys, move the mouse and queue
// events that the next pollEvents delivers through the installed callbacks.
class FakeGlfwLayer : public GlfwLayer
{
public:
    // Keep one instance alive at a time: the last one constructed is in force, and destroying any
    // of them sends glfw() back to the real layer.
    FakeGlfwLayer() { installGlfwLayer(this); }
    ~FakeGlfwLayer() override { installGlfwLayer(nullptr); }

    // Queued events, delivered in order by the next poll.
    void queueKey(int key, int action);
    void queueMouseButton(int button, int action);
    void queueMouseMove(int x, int y);
    void queueWheel(int position);
    void queueResize(int width, int height);

    bool init() override { return initOk; }
    // Only the open flag changes; queued events, callbacks and counters survive.
    void terminate() override { opened = false; }
    bool openWindow(const WindowRequest& request) override;
    void setWindowTitle(const char* newTitle) override { title = newTitle; }
    void swapInterval(int interval) override { swapIntervalSet = interval; }
    void swapBuffers() override { ++swaps; }
    void pollEvents() override;

    double getTime() override { return time; }
    // Testing count first keeps a lookup from adding an entry for a key not seen before.
    int getKey(int key) override { return keys.count(key) && keys[key] ? GLFW2_PRESS : GLFW2_RELEASE; }
    int getMouseButton(int button) override;
    void getMousePos(int& x, int& y) override
    {
        x = mouseX;
        y = mouseY;
    }
    void setMousePos(int x, int y) override
    {
        // Takes effect at once and runs no callback, unlike queueMouseMove.
        mouseX = x;
        mouseY = y;
        ++warps;
    }
    int getMouseWheel() override { return wheel; }
    int getWindowParam(int param) override;
    void getWindowSize(int& w, int& h) override
    {
        w = width;
        h = height;
    }
    // The new size comes back through the window-size callback at the next poll.
    void setWindowSize(int w, int h) override { queueResize(w, h); }
    std::vector<VideoMode> getVideoModes(int maxCount) override;
    void hideCursor() override { cursorHidden = true; }
    void setStickyMouseButtons(bool on) override { stickyMouseButtons = on; }

    int getJoystickParam(int joystick, int param) override;
    int getJoystickPos(int joystick, float* out, int count) override;
    int getJoystickButtons(int joystick, unsigned char* out, int count) override;

    void setKeyCallback(KeyCallback callback) override { keyCallback = std::move(callback); }
    void setMousePosCallback(MousePosCallback callback) override { mousePosCallback = std::move(callback); }
    void setMouseButtonCallback(MouseButtonCallback callback) override { mouseButtonCallback = std::move(callback); }
    void setWindowSizeCallback(WindowSizeCallback callback) override;
    void setMouseWheelCallback(MouseWheelCallback callback) override { mouseWheelCallback = std::move(callback); }

    // What a test sets and reads.
    bool initOk = true;
    bool openOk = true;
    bool opened = false;
    bool focused = true;
    bool iconified = false;
    WindowRequest lastRequest;
    std::string title;
    // Stays -1 until swapInterval is called, so an interval of 0 can be told from no call.
    int swapIntervalSet = -1;
    int swaps = 0;
    int warps = 0;
    bool cursorHidden = false;
    bool stickyMouseButtons = false;
    // Buttons pressed since they were last asked for, which sticky buttons report once.
    std::map<int, bool> unreadPresses;
    // Nothing in this class advances the clock, so getTime repeats the value last assigned.
    double time = 0.0;
    // A successful openWindow or a delivered resize overwrites both sizes.
    int width = 1280;
    int height = 800;
    int mouseX = 0;
    int mouseY = 0;
    int wheel = 0;
    std::map<int, bool> keys;
    std::map<int, bool> buttons;
    std::vector<VideoMode> videoModes;
    // While this is false the joystick readers return 0 and ignore axes and joyButtons.
    bool joystickPresent = false;
    float axes[kJoystickAxes] = {};
    unsigned char joyButtons[kJoystickButtons] = {};

private:
    struct Event
    {
        enum Kind
        {
            Key,
            Button,
            Move,
            Wheel,
            Resize
        } kind;
        // The meaning follows kind: key or button with its action, x with y, width with height, or
        // the wheel position with b left at 0.
        int a;
        int b;
    };
    std::deque<Event> events;
    // Callbacks start empty; pollEvents then skips the call but still updates the state.
    KeyCallback keyCallback;
    MousePosCallback mousePosCallback;
    MouseButtonCallback mouseButtonCallback;
    WindowSizeCallback windowSizeCallback;
    MouseWheelCallback mouseWheelCallback;
};
