#pragma once
#include <functional>
#include <vector>

// GLFW 2's numbers, which config.txt, the key tables and the scripts use. Our window layer
// speaks only these to the rest of the engine.
enum : int
{
    GLFW2_RELEASE = 0,
    GLFW2_PRESS = 1,

    GLFW2_KEY_SPACE = 32,
    GLFW2_KEY_SPECIAL = 256,
    GLFW2_KEY_ESC = 257,
    GLFW2_KEY_F1 = 258,
    GLFW2_KEY_F4 = 261,
    GLFW2_KEY_F12 = 269,
    GLFW2_KEY_UP = 283,
    GLFW2_KEY_DOWN = 284,
    GLFW2_KEY_LEFT = 285,
    GLFW2_KEY_RIGHT = 286,
    GLFW2_KEY_LSHIFT = 287,
    GLFW2_KEY_LALT = 291,
    GLFW2_KEY_TAB = 293,
    GLFW2_KEY_ENTER = 294,
    GLFW2_KEY_BACKSPACE = 295,

    GLFW2_MOUSE_BUTTON_LEFT = 0,
    GLFW2_MOUSE_BUTTON_RIGHT = 1,
    GLFW2_MOUSE_BUTTON_MIDDLE = 2,

    GLFW2_WINDOW = 0x10001,
    GLFW2_FULLSCREEN = 0x10002,

    GLFW2_OPENED = 0x20001,
    GLFW2_ACTIVE = 0x20002,
    GLFW2_ICONIFIED = 0x20003,

    GLFW2_PRESENT = 0x50001,
    GLFW2_AXES = 0x50002,
    GLFW2_BUTTONS = 0x50003,

    GLFW2_JOYSTICK_1 = 0,
};

// The joystick as GLFW 2 laid it out: axis 0 left x (right +), 1 left y (up +), 2 trigger
// difference, 3 right y (up -), 4 right x (right +); buttons A B X Y LB RB Back Start LT RT.
constexpr int kJoystickAxes = 5;
constexpr int kJoystickButtons = 10;

struct VideoMode
{
    int width = 0;
    int height = 0;
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
};

struct WindowRequest
{
    int width = 1280;
    int height = 800;
    int alphaBits = 8;
    int depthBits = 32;
    int mode = GLFW2_WINDOW;
    int samples = 0;
};

using KeyCallback = std::function<void(int key, int action)>;
using MousePosCallback = std::function<void(int x, int y)>;
using MouseButtonCallback = std::function<void(int button, int action)>;
using WindowSizeCallback = std::function<void(int width, int height)>;
using MouseWheelCallback = std::function<void(int position)>;

// The engine's only door to the window system: window, time, keys, mouse, cursor, joystick.
// The real layer sits on GLFW 3; tests install a fake and drive it by hand.
class GlfwLayer
{
public:
    virtual ~GlfwLayer() = default;

    virtual bool init() = 0;
    virtual void terminate() = 0;
    virtual bool openWindow(const WindowRequest& request) = 0;
    virtual void setWindowTitle(const char* title) = 0;
    virtual void swapInterval(int interval) = 0;
    virtual void swapBuffers() = 0;
    // Runs every installed input callback for the events that arrived since the last poll.
    virtual void pollEvents() = 0;

    virtual double getTime() = 0;
    virtual int getKey(int key) = 0;
    virtual int getMouseButton(int button) = 0;
    virtual void getMousePos(int& x, int& y) = 0;
    virtual void setMousePos(int x, int y) = 0;
    virtual int getMouseWheel() = 0;
    virtual int getWindowParam(int param) = 0;
    virtual void getWindowSize(int& width, int& height) = 0;
    // Asks for a new window size; the window-size callback reports the size the window gets.
    virtual void setWindowSize(int width, int height) = 0;
    virtual std::vector<VideoMode> getVideoModes(int maxCount) = 0;
    virtual void hideCursor() = 0;
    // With sticky buttons a press released before the next poll still reads as pressed once.
    virtual void setStickyMouseButtons(bool on) = 0;

    virtual int getJoystickParam(int joystick, int param) = 0;
    // Fill up to count values in GLFW 2's layout; the number filled is returned.
    virtual int getJoystickPos(int joystick, float* axes, int count) = 0;
    virtual int getJoystickButtons(int joystick, unsigned char* buttons, int count) = 0;

    virtual void setKeyCallback(KeyCallback callback) = 0;
    virtual void setMousePosCallback(MousePosCallback callback) = 0;
    virtual void setMouseButtonCallback(MouseButtonCallback callback) = 0;
    // Called once at once with the current size, as GLFW 2 did on installation.
    virtual void setWindowSizeCallback(WindowSizeCallback callback) = 0;
    virtual void setMouseWheelCallback(MouseWheelCallback callback) = 0;
};

// The layer in force; the real one unless a test installed another.
GlfwLayer& glfw();
// Installs a layer (not owned); nullptr goes back to the real one.
void installGlfwLayer(GlfwLayer* layer);
