#pragma once

class GraphicsObject;
class InputFrame;

// A GUI piece that can take mouse and key events: a word, a button, a panel, the game's controls.
// It owns its screen-space graphics (if any), which are listed for drawing while the object lives.
// Owned by the frame it was added to, or by the InputModule (frames and the default object).
class InputObject
{
public:
    // Takes ownership of the graphics and lists them with the graphics module's interface objects.
    explicit InputObject(GraphicsObject* graphics = nullptr);
    InputObject(const InputObject&) = delete;
    InputObject& operator=(const InputObject&) = delete;

    virtual ~InputObject();
    virtual void move(float dx, float dy);
    virtual void setDepth(float z);
    // Every frame, for objects in frames.
    virtual void update();
    virtual bool containsPoint(float px, float py);
    // Button and action codes as GLFW 2 gives them, plus action 3 (move), 8 and 9 (wheel).
    virtual void onMouse(float px, float py, int button, int action);
    virtual void onKey(int key, int action);
    virtual void loseFocus();
    // Off the screen at once while the object itself lives on until it can be deleted safely.
    virtual void hide();

    GraphicsObject* graphics = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    InputFrame* parent = nullptr;
};
