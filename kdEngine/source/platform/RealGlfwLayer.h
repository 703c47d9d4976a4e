#pragma once
#include "platform/Glfw2.h"

struct GLFWwindow;

// GLFW 3 behind GLFW 2's contract: key codes translated, repeats dropped, the wheel as an
// absolute position, the joystick in the old layout and a single window.
class RealGlfwLayer : public GlfwLayer
{
public:
    // GLFW 3 key code to GLFW 2's, or -1 for a key the game has no code for.
    static int translateKey(int glfw3Key);
    // A gamepad's state in GLFW 2's five axes and ten buttons.
    static void gamepadToGlfw2(const float gamepadAxes[6], const unsigned char gamepadButtons[15], float axes[5],
                               unsigned char buttons[10]);

    bool init() override;
    void terminate() override;
    bool openWindow(const WindowRequest& request) override;
    void setWindowTitle(const char* title) override;
    void swapInterval(int interval) override;
    void swapBuffers() override;
    void pollEvents() override;

    double getTime() override;
    int getKey(int key) override;
    int getMouseButton(int button) override;
    void getMousePos(int& x, int& y) override;
    void setMousePos(int x, int y) override;
    int getMouseWheel() override;
    int getWindowParam(int param) override;
    void getWindowSize(int& width, int& height) override;
    void setWindowSize(int width, int height) override;
    std::vector<VideoMode> getVideoModes(int maxCount) override;
    void hideCursor() override;
    void setStickyMouseButtons(bool on) override;

    int getJoystickParam(int joystick, int param) override;
    int getJoystickPos(int joystick, float* axes, int count) override;
    int getJoystickButtons(int joystick, unsigned char* buttons, int count) override;

    void setKeyCallback(KeyCallback callback) override;
    void setMousePosCallback(MousePosCallback callback) override;
    void setMouseButtonCallback(MouseButtonCallback callback) override;
    void setWindowSizeCallback(WindowSizeCallback callback) override;
    void setMouseWheelCallback(MouseWheelCallback callback) override;

private:
    static void onKey(GLFWwindow*, int key, int scancode, int action, int mods);
    static void onCursor(GLFWwindow*, double x, double y);
    static void onButton(GLFWwindow*, int button, int action, int mods);
    static void onFramebufferSize(GLFWwindow*, int width, int height);
    static void onScroll(GLFWwindow*, double dx, double dy);

    void readJoystick(int joystick);

    GLFWwindow* window = nullptr;
    bool initialised = false;
    double wheelSum = 0.0;
    // Kept for a window opened later.
    bool stickyMouseButtons = false;
    KeyCallback keyCallback;
    MousePosCallback mousePosCallback;
    MouseButtonCallback mouseButtonCallback;
    WindowSizeCallback windowSizeCallback;
    MouseWheelCallback mouseWheelCallback;
    float joystickAxes[kJoystickAxes] = {};
    unsigned char joystickButtons[kJoystickButtons] = {};
};
