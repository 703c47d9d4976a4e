/*
 * Groups GUI objects under one panel and passes moves, depth changes, updates and hiding on to the
 * children, which may be frames themselves. Children hold absolute positions and depths, so each
 * change has to reach every one of them. Adding an object sets its place, layer and parent before
 * it joins the list, and from then on the frame deletes it.
 */
#include "input/InputFrame.h"

#include "graphicsModule/GraphicsObject.h"
#include "input/InputModule.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kFirstFrameDepth = 100.0f;
// Children lie this much above their frame, so they are drawn over its panel and hit first.
constexpr float kChildDepthStep = 0.1f;
} // namespace

InputFrame::InputFrame(GraphicsObject* panel) : InputObject(panel)
{
    // With two frames shown, a new one gets depth 102; without a module it gets 100.
    const size_t shown = InputModule::exists() ? InputModule::getInstance()->frames.size() : 0;
    setDepth(static_cast<float>(shown) + kFirstFrameDepth);
}

InputFrame::~InputFrame()
{
    for (InputObject* child : children)
        delete child;
    children.clear();
}

void InputFrame::move(float dx, float dy)
{
    InputObject::move(dx, dy);
    for (InputObject* child : children)
        child->move(dx, dy);
}

void InputFrame::setDepth(float z)
{
    depth = z;
    InputObject::setDepth(z);
    // Nested frames repeat this step, so a frame at 102 has children at 102.1 and theirs at 102.2.
    for (InputObject* child : children)
        child->setDepth(z + kChildDepthStep);
}

void InputFrame::update()
{
    // An index stays usable if an update adds children and the vector reallocates, where an
    // iterator would not.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->update();
}

void InputFrame::onMouse(float px, float py, int button, int action)
{
    InputObject::onMouse(px, py, button, action);
    // Children are tried in the order they were added, so the earlier of two overlapping ones gets
    // the event.
    for (InputObject* child : children)
        if (child->containsPoint(px, py))
        {
            // The child may remove this frame; nothing here is touched after it returns.
            child->onMouse(px, py, button, action);
            return;
        }
}

void InputFrame::hide()
{
    InputObject::hide();
    for (InputObject* child : children)
        child->hide();
}

void InputFrame::addObject(float px, float py, InputObject* object)
{
    if (!object)
        return;
    // A second entry for the same object would make the destructor delete it twice.
    if (std::find(children.begin(), children.end(), object) != children.end())
    {
        std::printf("jest juz taki obiekt InputObject\n");
        return;
    }
    if (object->graphics)
    {
        object->graphics->move(px, py);
        object->graphics->setDepth(depth + kChildDepthStep);
    }
    object->parent = this;
    object->x = px;
    object->y = py;
    children.push_back(object);
}

void InputFrame::addFrame(float dx, float dy, InputFrame* child)
{
    // A frame inside itself would be deleted twice.
    if (!child || child->holds(this))
        return;
    child->move(dx, dy);
    if (std::find(children.begin(), children.end(), child) != children.end())
    {
        std::printf("jest juz taki obiekt InputFrame\n");
        return;
    }
    // The child chose its depth when it was built, so it and its contents are layered again here.
    child->setDepth(depth + kChildDepthStep);
    child->parent = this;
    child->x = dx;
    child->y = dy;
    children.push_back(child);
}

// Searches down through nested frames; addFrame relies on it to refuse a child that already
// contains this frame.
bool InputFrame::holds(const InputObject* object) const
{
    if (!object)
        return false;
    if (object == this)
        return true;
    for (const InputObject* child : children)
    {
        if (child == object)
            return true;
        if (const auto* frame = dynamic_cast<const InputFrame*>(child); frame && frame->holds(object))
            return true;
    }
    return false;
}
