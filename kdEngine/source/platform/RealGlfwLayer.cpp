/*
 * Runs a GLFW 2 style interface on a single GLFW 3 window. Requests go down through the member
 * functions, and those that need the window or the library test for it first and answer released,
 * zero or nothing without it. Events come back chiefly during pollEvents: GLFW calls the static
 * handlers, which find the layer through a file-wide pointer, convert the values and pass them to
 * the stored callbacks. init must therefore come before openWindow, and openWindow before input
 * and drawing calls have any effect.
 */
#include "platform/RealGlfwLayer.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The static handlers are given only a GLFWwindow, so they reach the layer through this pointer.
// init sets it, and the layer initialised last receives the events.
RealGlfwLayer* self = nullptr;

struct KeyPair
{
    int glfw3;
    int glfw2;
};

// The special keys the game knows; printable keys keep their codes.
constexpr KeyPair kSpecialKeys[] = {
    {GLFW_KEY_ESCAPE, GLFW2_KEY_ESC},          {GLFW_KEY_ENTER, GLFW2_KEY_ENTER},   {GLFW_KEY_UP, GLFW2_KEY_UP},
    {GLFW_KEY_DOWN, GLFW2_KEY_DOWN},           {GLFW_KEY_LEFT, GLFW2_KEY_LEFT},     {GLFW_KEY_RIGHT, GLFW2_KEY_RIGHT},
    {GLFW_KEY_LEFT_SHIFT, GLFW2_KEY_LSHIFT},   {GLFW_KEY_LEFT_ALT, GLFW2_KEY_LALT}, {GLFW_KEY_TAB, GLFW2_KEY_TAB},
    {GLFW_KEY_BACKSPACE, GLFW2_KEY_BACKSPACE},
};
} // namespace

int RealGlfwLayer::translateKey(int key)
{
    // Codes in this range agree in both versions, so A goes in as 65 and comes out as 65.
    if (key >= GLFW_KEY_SPACE && key <= GLFW_KEY_GRAVE_ACCENT)
        return key;
    // Both versions number these keys in a row, so the distance from F1 carries over: F5 is four
    // past it on either side. F13 and above end at -1.
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return GLFW2_KEY_F1 + (key - GLFW_KEY_F1);
    for (const KeyPair& pair : kSpecialKeys)
        if (pair.glfw3 == key)
            return pair.glfw2;
    return -1;
}

int RealGlfwLayer::getKey(int key)
{
    if (!window)
        return GLFW2_RELEASE;
    // Ask GLFW 3 for the key whose translation is the wanted GLFW 2 code.
    int glfw3 = -1;
    // The inverse of translateKey, range by range. GLFW 3's bounds can test a GLFW 2 code here
    // because printable codes agree.
    if (key >= GLFW_KEY_SPACE && key <= GLFW_KEY_GRAVE_ACCENT)
        glfw3 = key;
    else if (key >= GLFW2_KEY_F1 && key <= GLFW2_KEY_F12)
        glfw3 = GLFW_KEY_F1 + (key - GLFW2_KEY_F1);
    else
        for (const KeyPair& pair : kSpecialKeys)
            if (pair.glfw2 == key)
                glfw3 = pair.glfw3;
    // A code that no branch mapped must not reach glfwGetKey, which raises an error for an invalid
    // key.
    if (glfw3 < 0)
        return GLFW2_RELEASE;
    return glfwGetKey(window, glfw3) == GLFW_PRESS ? GLFW2_PRESS : GLFW2_RELEASE;
}

void RealGlfwLayer::gamepadToGlfw2(const float gamepadAxes[6], const unsigned char gamepadButtons[15], float axes[5],
                                   unsigned char buttons[10])
{
    // GLFW 3 reports stick y down-positive and triggers from -1 (rest) to 1.
    axes[0] = gamepadAxes[GLFW_GAMEPAD_AXIS_LEFT_X];
    // Negated so that up is positive: a stick pushed fully up reads -1 and gives 1.
    axes[1] = -gamepadAxes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    // Both triggers share one axis. At rest the two -1 values cancel to 0; the left one fully
    // pressed gives (1 - -1) * 0.5 = 1, the right one -1, and both together 0 again.
    axes[2] = (gamepadAxes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] - gamepadAxes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]) * 0.5f;
    // The right stick comes y first, then x, and its y keeps GLFW 3's sign, unlike axis 1.
    axes[3] = gamepadAxes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
    axes[4] = gamepadAxes[GLFW_GAMEPAD_AXIS_RIGHT_X];
    // The position in this list is the button number handed out, the entry is where GLFW 3 keeps
    // it: X becomes button 2 and Start button 7. The guide button and the directional pad have no
    // place in it.
    constexpr int kOrder[kJoystickButtons] = {GLFW_GAMEPAD_BUTTON_A,           GLFW_GAMEPAD_BUTTON_B,
                                              GLFW_GAMEPAD_BUTTON_X,           GLFW_GAMEPAD_BUTTON_Y,
                                              GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
                                              GLFW_GAMEPAD_BUTTON_BACK,        GLFW_GAMEPAD_BUTTON_START,
                                              GLFW_GAMEPAD_BUTTON_LEFT_THUMB,  GLFW_GAMEPAD_BUTTON_RIGHT_THUMB};
    for (int i = 0; i < kJoystickButtons; ++i)
        buttons[i] = gamepadButtons[kOrder[i]] == GLFW_PRESS ? 1 : 0;
}

bool RealGlfwLayer::init()
{
    self = this;
    // GLFW accepts an error callback before glfwInit, and setting it first lets a failure of
    // glfwInit itself be printed.
    glfwSetErrorCallback([](int, const char* description) { std::fprintf(stderr, "GLFW: %s\n", description); });
    initialised = glfwInit() == GLFW_TRUE;
    return initialised;
}

void RealGlfwLayer::terminate()
{
    if (initialised)
        glfwTerminate();
    // glfwTerminate has destroyed the window, so the handle is dropped and later calls take their
    // no-window path.
    window = nullptr;
    initialised = false;
}

bool RealGlfwLayer::openWindow(const WindowRequest& request)
{
    if (!initialised)
        return false;
    // Hints act on the next glfwCreateWindow, so all of them have to be set before it.
    glfwWindowHint(GLFW_ALPHA_BITS, request.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, request.depthBits > 24 ? 24 : request.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SAMPLES, request.samples);
    // Version 1.1 is a minimum; the driver may return a newer compatible context.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 1);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    // A null monitor gives an ordinary window, a monitor gives full screen on it.
    GLFWmonitor* monitor = request.mode == GLFW2_FULLSCREEN ? glfwGetPrimaryMonitor() : nullptr;
    window = glfwCreateWindow(request.width, request.height, "Umbrane", monitor, nullptr);
    if (!window)
        return false;
    // swapInterval and drawing act on the calling thread's current context, so it is made current
    // before the caller gets control back.
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, onKey);
    glfwSetCursorPosCallback(window, onCursor);
    glfwSetMouseButtonCallback(window, onButton);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    glfwSetScrollCallback(window, onScroll);
    // Input modes belong to a window, so a choice made before this one existed is applied now.
    glfwSetInputMode(window, GLFW_STICKY_MOUSE_BUTTONS, stickyMouseButtons ? GLFW_TRUE : GLFW_FALSE);
    return true;
}

void RealGlfwLayer::setWindowTitle(const char* title)
{
    if (window)
        glfwSetWindowTitle(window, title);
}

void RealGlfwLayer::swapInterval(int interval)
{
    if (window)
        glfwSwapInterval(interval);
}

void RealGlfwLayer::swapBuffers()
{
    if (window)
        glfwSwapBuffers(window);
}

void RealGlfwLayer::pollEvents()
{
    if (initialised)
        glfwPollEvents();
}

double RealGlfwLayer::getTime()
{
    return initialised ? glfwGetTime() : 0.0;
}

int RealGlfwLayer::getMouseButton(int button)
{
    if (!window)
        return GLFW2_RELEASE;
    return glfwGetMouseButton(window, button) == GLFW_PRESS ? GLFW2_PRESS : GLFW2_RELEASE;
}

void RealGlfwLayer::getMousePos(int& x, int& y)
{
    double dx = 0, dy = 0;
    if (window)
        glfwGetCursorPos(window, &dx, &dy);
    // floor and not a bare cast, which rounds toward zero: -0.5 becomes -1, so a point just left
    // of the window is not taken for column 0.
    x = static_cast<int>(std::floor(dx));
    y = static_cast<int>(std::floor(dy));
}

void RealGlfwLayer::setMousePos(int x, int y)
{
    if (window)
        glfwSetCursorPos(window, x, y);
}

int RealGlfwLayer::getMouseWheel()
{
    // The sum keeps its fractions, so small scroll steps add up: three of 0.4 make 1.2 and read as
    // 1.
    return static_cast<int>(wheelSum);
}

int RealGlfwLayer::getWindowParam(int param)
{
    if (!window)
        return 0;
    switch (param)
    {
    case GLFW2_OPENED:
        // GLFW 3 only raises a flag when the user asks to close, and the window lives on. That
        // flag is what ends the opened state here.
        return glfwWindowShouldClose(window) ? 0 : 1;
    case GLFW2_ACTIVE:
        return glfwGetWindowAttrib(window, GLFW_FOCUSED);
    case GLFW2_ICONIFIED:
        return glfwGetWindowAttrib(window, GLFW_ICONIFIED);
    default:
        return 0;
    }
}

void RealGlfwLayer::getWindowSize(int& width, int& height)
{
    width = height = 0;
    // Pixels of the framebuffer, the same unit onFramebufferSize reports; on scaled displays this
    // can differ from the size in screen coordinates.
    if (window)
        glfwGetFramebufferSize(window, &width, &height);
}

void RealGlfwLayer::setWindowSize(int width, int height)
{
    if (window && width > 0 && height > 0)
        glfwSetWindowSize(window, width, height);
}

std::vector<VideoMode> RealGlfwLayer::getVideoModes(int maxCount)
{
    std::vector<VideoMode> modes;
    GLFWmonitor* monitor = initialised ? glfwGetPrimaryMonitor() : nullptr;
    if (!monitor)
        return modes;
    int count = 0;
    const GLFWvidmode* list = glfwGetVideoModes(monitor, &count);
    // GLFW 3 lists each size once per refresh rate; GLFW 2 listed sizes.
    for (int i = 0; i < count && static_cast<int>(modes.size()) < maxCount; ++i)
    {
        // The first entry of a size wins: 1920x1080 at 60 and at 144 Hz gives one mode, with the
        // colour bits of whichever GLFW lists first. Only distinct sizes count toward maxCount.
        bool seen = std::any_of(modes.begin(), modes.end(), [&](const VideoMode& m) {
            return m.width == list[i].width && m.height == list[i].height;
        });
        if (!seen)
            modes.push_back({list[i].width, list[i].height, list[i].redBits, list[i].greenBits, list[i].blueBits});
    }
    return modes;
}

void RealGlfwLayer::hideCursor()
{
    if (window)
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void RealGlfwLayer::setStickyMouseButtons(bool on)
{
    stickyMouseButtons = on;
    if (window)
        glfwSetInputMode(window, GLFW_STICKY_MOUSE_BUTTONS, on ? GLFW_TRUE : GLFW_FALSE);
}

void RealGlfwLayer::readJoystick(int joystick)
{
    // A device may have fewer axes or buttons than the fixed layout; what it lacks then reads as
    // centred and released.
    std::fill(joystickAxes, joystickAxes + kJoystickAxes, 0.0f);
    std::fill(joystickButtons, joystickButtons + kJoystickButtons, 0);
    GLFWgamepadstate state;
    // A device without a gamepad mapping falls through to its raw axes and buttons, in its own
    // order and cut to the same limits.
    if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &state))
    {
        gamepadToGlfw2(state.axes, state.buttons, joystickAxes, joystickButtons);
        return;
    }
    int count = 0;
    const float* axes = glfwGetJoystickAxes(joystick, &count);
    for (int i = 0; axes && i < count && i < kJoystickAxes; ++i)
        joystickAxes[i] = axes[i];
    const unsigned char* buttons = glfwGetJoystickButtons(joystick, &count);
    for (int i = 0; buttons && i < count && i < kJoystickButtons; ++i)
        joystickButtons[i] = buttons[i];
}

int RealGlfwLayer::getJoystickParam(int joystick, int param)
{
    if (!initialised || !glfwJoystickPresent(joystick))
        return 0;
    switch (param)
    {
    case GLFW2_PRESENT:
        return 1;
    case GLFW2_AXES:
        // The size of the fixed layout, whatever the device really has, since that is what the two
        // readers below fill.
        return kJoystickAxes;
    case GLFW2_BUTTONS:
        return kJoystickButtons;
    default:
        return 0;
    }
}

int RealGlfwLayer::getJoystickPos(int joystick, float* axes, int count)
{
    if (!getJoystickParam(joystick, GLFW2_PRESENT))
        return 0;
    readJoystick(joystick);
    // The result is the number of entries written: a caller asking for 3 axes gets 3, one asking
    // for 8 gets 5.
    int n = std::min(count, kJoystickAxes);
    std::copy(joystickAxes, joystickAxes + n, axes);
    return n;
}

int RealGlfwLayer::getJoystickButtons(int joystick, unsigned char* buttons, int count)
{
    if (!getJoystickParam(joystick, GLFW2_PRESENT))
        return 0;
    readJoystick(joystick);
    int n = std::min(count, kJoystickButtons);
    std::copy(joystickButtons, joystickButtons + n, buttons);
    return n;
}

void RealGlfwLayer::setKeyCallback(KeyCallback callback)
{
    keyCallback = std::move(callback);
}
void RealGlfwLayer::setMousePosCallback(MousePosCallback callback)
{
    mousePosCallback = std::move(callback);
}
void RealGlfwLayer::setMouseButtonCallback(MouseButtonCallback callback)
{
    mouseButtonCallback = std::move(callback);
}
void RealGlfwLayer::setMouseWheelCallback(MouseWheelCallback callback)
{
    mouseWheelCallback = std::move(callback);
}

void RealGlfwLayer::setWindowSizeCallback(WindowSizeCallback callback)
{
    windowSizeCallback = std::move(callback);
    // A new callback hears the current size at once, or 0 by 0 when no window is open yet.
    int width = 0, height = 0;
    getWindowSize(width, height);
    if (windowSizeCallback)
        windowSizeCallback(width, height);
}

void RealGlfwLayer::onKey(GLFWwindow*, int key, int, int action, int)
{
    // GLFW 2 had key repeat off; unknown keys have no code in the game.
    if (action == GLFW_REPEAT || !self || !self->keyCallback)
        return;
    // GLFW_KEY_UNKNOWN is -1 and is dropped with the other keys that have no translation.
    int code = translateKey(key);
    if (code >= 0)
        self->keyCallback(code, action == GLFW_PRESS ? GLFW2_PRESS : GLFW2_RELEASE);
}

void RealGlfwLayer::onCursor(GLFWwindow*, double x, double y)
{
    if (self && self->mousePosCallback)
        self->mousePosCallback(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void RealGlfwLayer::onButton(GLFWwindow*, int button, int action, int)
{
    if (self && self->mouseButtonCallback)
        self->mouseButtonCallback(button, action == GLFW_PRESS ? GLFW2_PRESS : GLFW2_RELEASE);
}

void RealGlfwLayer::onFramebufferSize(GLFWwindow*, int width, int height)
{
    if (self && self->windowSizeCallback)
        self->windowSizeCallback(width, height);
}

void RealGlfwLayer::onScroll(GLFWwindow*, double, double dy)
{
    if (!self)
        return;
    // Added up even without a callback, so getMouseWheel stays right; the callback gets the
    // running position, not the step.
    self->wheelSum += dy;
    if (self->mouseWheelCallback)
        self->mouseWheelCallback(static_cast<int>(self->wheelSum));
}
