#pragma once
#include "input/InputObject.h"

#include <vector>

// A panel of GUI objects: words, buttons and nested frames, moved and layered as one. Its
// graphics is the background panel (or none). Owns its children; a top-level frame is owned by
// the InputModule, a nested one by its parent frame.
class InputFrame : public InputObject
{
public:
    // Frames made later lie above the ones already shown.
    explicit InputFrame(GraphicsObject* panel);
    ~InputFrame() override;

    void move(float dx, float dy) override;
    void setDepth(float z) override;
    void update() override;
    // The frame takes the focus, then the first child under the point gets the event.
    void onMouse(float px, float py, int button, int action) override;
    void hide() override;

    // Takes ownership; the object (built at the origin) is placed at (px, py) from the frame's origin.
    void addObject(float px, float py, InputObject* object);
    // Takes ownership of a nested frame, moved by (dx, dy) and layered just above this one.
    void addFrame(float dx, float dy, InputFrame* child);
    // Whether the object is this frame or anything inside it, at any depth of nesting.
    bool holds(const InputObject* object) const;

    std::vector<InputObject*> children;
    float depth = 0.0f;
};
