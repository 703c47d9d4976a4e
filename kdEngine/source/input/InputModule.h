#pragma once
#include "core/Module.h"
#include "platform/Glfw2.h"

#include <memory>
#include <string>
#include <vector>

class InputFrame;
class InputObject;
class Text;

// All input: the window's keyboard, mouse, wheel and size callbacks, the pointer mapped to the
// 1280 by 800 virtual screen (y up), the GUI frames in depth order, the key bindings and their
// rebinding, joystick 0 turned into key and mouse events, and the one tip frame. A singleton made
// on first use; the Engine owns it from addModule on. Main thread only; every window callback
// runs inside update, which polls the events last.
class InputModule : public Module
{
public:
    static InputModule* getInstance();
    static bool exists() { return instance != nullptr; }

    ~InputModule() override;
    void update() override;

    void onKey(int key, int action);
    // One mouse event in virtual-screen coordinates.
    void dispatchMouse(float x, float y, int button, int action);

    // Takes ownership; the frame is moved by (x, y).
    void addFrame(InputFrame* frame, float x, float y);
    // Removing during an event unlinks and hides the frame at once and deletes it when the
    // event has been handled; every reference into it is cleared at once either way.
    void removeFrame(InputFrame* frame);
    void removeAllFrames();
    // Replaces the tip; an empty text or a single blank only clears it. A last line, when given,
    // gets a row of its own under the text, an empty row between.
    void showTip(const std::string& text, float dx = 0.0f, float dy = 0.0f, bool noBackground = false,
                 bool blackText = false, const std::string& lastLine = "");

    // Takes ownership; the object replaced is deleted.
    void setDefaultObject(InputObject* object);
    // The previous holder (if another object) loses the focus.
    void takeFocus(InputObject* object);
    // The key-binding screen waits for a key for binding 1 to 4, shown on the label.
    void startRebinding(int mode, Text* label);
    // Clears every reference to an object that is going away.
    void forget(const InputObject* object);
    bool hasFrame(const InputFrame* frame) const;
    // A pointer the game keeps to one of its frames (the menus, a chapter title): it becomes null
    // as soon as that frame, or a frame holding it, is removed or deleted. Registered once for the
    // whole run; the pointer must live as long as the program.
    static void trackFrameReference(InputFrame** reference);

    // The window callbacks; main installs them once the modules exist, and the window-size one
    // runs at once.
    static void keyCallback(int key, int action);
    static void mousePosCallback(int x, int y);
    static void mouseButtonCallback(int button, int action);
    static void mouseWheelCallback(int position);
    static void windowSizeCallback(int width, int height);
    static void installCallbacks();

    // The order of frames: the deepest (drawn on top) first.
    static bool compareFrameDepth(const InputFrame* a, const InputFrame* b);

    std::vector<InputFrame*> frames;
    InputObject* focus = nullptr;
    InputFrame* tipFrame = nullptr;
    // The frame, or the default object, that took the last button press.
    InputObject* pressedObject = nullptr;
    unsigned char keyUp = 'W';
    unsigned char keyDown = 'S';
    unsigned char keyLeft = 'A';
    unsigned char keyRight = 'D';
    // 0 normal; 1 to 4 while waiting for a new KEYUP, KEYDOWN, KEYLEFT or KEYRIGHT.
    int rebindMode = 0;
    Text* rebindLabel = nullptr;
    float axes[kJoystickAxes] = {};
    unsigned char buttons[kJoystickButtons] = {};
    float previousAxes[kJoystickAxes] = {};
    unsigned char previousButtons[kJoystickButtons] = {};
    // Takes every key event and, while dragState is 1, every pointer move (a dragged slider).
    InputObject* captureObject = nullptr;
    std::unique_ptr<InputObject> defaultObject;
    int lastWheel = 0;
    int dragState = 0;
    // The button of the last real button event, given to the moves made up from other sources.
    int lastButton = 0;

private:
    InputModule();

    // Events may run for a while inside one another (a key ends in a script that shows a tip);
    // frames removed meanwhile are deleted when the outermost event is done.
    class DispatchScope
    {
    public:
        explicit DispatchScope(InputModule& module);
        ~DispatchScope();

    private:
        InputModule& module;
    };

    void bringToFront(InputFrame* frame);
    static void clearReferencesInto(const InputFrame* frame);
    void retire(InputFrame* frame);
    void deleteRetired();
    void readJoystick();
    void sendJoystickEvents();
    void movePointer(float value, bool vertical);
    unsigned char& binding(int mode);

    int dispatchDepth = 0;
    std::vector<std::unique_ptr<InputObject>> retired;

    static InputModule* instance;
};

// Event codes beyond GLFW 2's own.
constexpr int kMouseActionMove = 3;
constexpr int kMouseActionWheelDown = 8;
constexpr int kMouseActionWheelUp = 9;
constexpr int kMouseButtonWheel = 9;
constexpr int kMouseButtonNone = -1;
// Language text shown after a key's letter on the key-binding screen.
constexpr unsigned kRebindHintText = 390;
