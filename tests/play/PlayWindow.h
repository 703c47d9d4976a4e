#pragma once
#include "platform/RealGlfwLayer.h"

#include <deque>
#include <map>
#include <string>

// The game's window as a person at the keyboard has it: a real window (under Xvfb) that the game
// draws into, a clock that moves one frame of 1/60 s at a time, and keys, pointer and buttons that
// arrive through the window callbacks when the game polls, as GLFW delivers them (keys as GLFW 3
// reports them, translated and with repeats dropped by the real layer's own rules). Nothing else of
// the desktop reaches the game.
//
// The keys and buttons take what a person's hand gives, and what a route asks for reaches the game
// as late as a person's reaction: see PersonsPace. A route that asks for more fails.
class PlayWindow : public GlfwLayer
{
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    // A person's hand and eye, in frames of the game's loop.
    struct PersonsPace
    {
        // Each hold and each gap of one key or button lasts at least this long (83 ms).
        static constexpr int kShortestHold = 5;
        static constexpr int kShortestGap = 5;
        // Presses of one key or button within any second, its ends included.
        static constexpr int kMostPressesASecond = 6;
        static constexpr int kSecond = 60;
        // What a route asks for reaches the game this long after it asked (200 ms): the time from
        // seeing to a hand's move.
        static constexpr int kReaction = 12;
    };

    // The window of the test program, installed as the window layer on first use.
    static PlayWindow& instance();

    // Queued for the poll of the frame a person's reaction later (the next one when the pace is
    // off). A press of a key already down, or a release of one already up, asks for nothing: the
    // hand stays as it is. One that a hand cannot give fails the test, naming the key and the frame.
    void keyEvent(int glfw3Key, bool press);
    void buttonEvent(int button, bool press);
    // Frames before a hand may make the change (none when it may now, or when the pace is off).
    int framesBeforeKey(int glfw3Key, bool press) const;
    int framesBeforeButton(int button, bool press) const;
    // A window pixel, rows counted downward.
    void pointerEvent(int x, int y);
    // Everything let go and the pointer back in the middle, for the next game of the program.
    void releaseAll();
    // One frame's worth of time.
    void advanceClock()
    {
        clock += kFrameTime + kClockSlack;
        ++frameNumber;
    }
    // Frames the clock has moved so far.
    int frames() const { return frameNumber; }
    // Whether the hand and the reaction are a person's (on unless a route is not yet held to them).
    void holdToAPersonsPace(bool on) { paced = on; }
    bool heldToAPersonsPace() const { return paced; }

    bool keyHeld(int glfw2Key) const { return held.count(glfw2Key) && held.at(glfw2Key); }
    int pointerX() const { return mouseX; }
    int pointerY() const { return mouseY; }

    bool init() override;
    void terminate() override {}
    bool openWindow(const WindowRequest& request) override;
    void setWindowTitle(const char* title) override { real.setWindowTitle(title); }
    void swapInterval(int) override { real.swapInterval(0); }
    void swapBuffers() override { real.swapBuffers(); }
    void pollEvents() override;

    double getTime() override { return clock; }
    int getKey(int key) override { return keyHeld(key) ? GLFW2_PRESS : GLFW2_RELEASE; }
    int getMouseButton(int button) override;
    void getMousePos(int& x, int& y) override
    {
        x = mouseX;
        y = mouseY;
    }
    // The game keeps the pointer inside the window; a person's hand follows.
    void setMousePos(int x, int y) override
    {
        mouseX = x;
        mouseY = y;
    }
    int getMouseWheel() override { return 0; }
    int getWindowParam(int param) override;
    void getWindowSize(int& width, int& height) override { real.getWindowSize(width, height); }
    void setWindowSize(int, int) override {}
    std::vector<VideoMode> getVideoModes(int maxCount) override { return real.getVideoModes(maxCount); }
    void hideCursor() override {}
    void setStickyMouseButtons(bool on) override { sticky = on; }

    int getJoystickParam(int, int) override { return 0; }
    int getJoystickPos(int, float*, int) override { return 0; }
    int getJoystickButtons(int, unsigned char*, int) override { return 0; }

    void setKeyCallback(KeyCallback callback) override { keyCallback = std::move(callback); }
    void setMousePosCallback(MousePosCallback callback) override { mousePosCallback = std::move(callback); }
    void setMouseButtonCallback(MouseButtonCallback callback) override { mouseButtonCallback = std::move(callback); }
    void setWindowSizeCallback(WindowSizeCallback callback) override;
    void setMouseWheelCallback(MouseWheelCallback) override {}

private:
    // A hair over a frame, so that a module whose period is one frame steps exactly once a frame
    // and never twice, whatever the rounding of the sums.
    static constexpr double kClockSlack = 1e-9;

    struct Event
    {
        enum Kind
        {
            Key,
            Button,
            Move
        } kind;
        int a;
        int b;
        // The frame from whose poll on it reaches the game.
        int due;
    };
    // What the route has asked of one key or button so far, whatever has reached the game.
    struct Finger
    {
        bool down = false;
        int changed = -(1 << 20);
        std::deque<int> presses;
    };

    PlayWindow() = default;
    // Whether the key or button is to change; a change a hand cannot make fails the test.
    bool ask(int finger, const std::string& name, bool press);
    int framesBefore(int finger, bool press) const;
    void queue(Event event);

    RealGlfwLayer real;
    bool initialised = false;
    bool opened = false;
    double clock = 0.0;
    int frameNumber = 0;
    bool paced = true;
    std::map<int, Finger> fingers;
    std::deque<Event> events;
    std::map<int, bool> held;
    std::map<int, bool> buttons;
    std::map<int, bool> unread;
    bool sticky = false;
    int mouseX = 0;
    int mouseY = 0;
    KeyCallback keyCallback;
    MousePosCallback mousePosCallback;
    MouseButtonCallback mouseButtonCallback;
    WindowSizeCallback windowSizeCallback;
};
