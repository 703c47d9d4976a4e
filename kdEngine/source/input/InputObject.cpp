/*
 * Supplies the base behaviour of GUI pieces: an object lists its graphics for drawing when built,
 * passes moves, depth and hit tests on to them, and on destruction clears itself from the input
 * module before the graphics go.
 */
#include "input/InputObject.h"

#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "input/InputModule.h"

#include <algorithm>

namespace {
// Without a graphics module (tools, logic tests) the object keeps its graphics to itself.
std::vector<GraphicsObject*>* interfaceList()
{
    return GraphicsModule::exists() ? &GraphicsModule::getInstance()->interfaceObjects : nullptr;
}

bool isListed(GraphicsObject* graphics)
{
    std::vector<GraphicsObject*>* list = interfaceList();
    return list && std::find(list->begin(), list->end(), graphics) != list->end();
}
} // namespace

InputObject::InputObject(GraphicsObject* ownGraphics) : graphics(ownGraphics)
{
    if (graphics && GraphicsModule::exists())
        GraphicsModule::getInstance()->addInterfaceObject(graphics);
}

InputObject::~InputObject()
{
    // Must run while graphics is still set, because forget compares it with the label of a pending
    // rebinding.
    if (InputModule::exists())
        InputModule::getInstance()->forget(this);
    if (!graphics)
        return;
    // A hidden object's graphics are no longer listed, so they are deleted here directly.
    if (isListed(graphics))
        GraphicsModule::getInstance()->removeInterfaceObject(graphics);
    else
        delete graphics;
}

void InputObject::move(float dx, float dy)
{
    if (graphics)
        graphics->move(dx, dy);
}

void InputObject::setDepth(float z)
{
    if (graphics)
        graphics->setDepth(z);
}

void InputObject::update() {}

bool InputObject::containsPoint(float px, float py)
{
    return graphics && graphics->containsPoint(px, py);
}

void InputObject::onMouse(float, float, int, int)
{
    // Any mouse event takes the focus, moves included, so the previous holder gets its loseFocus
    // call.
    if (InputModule::exists())
        InputModule::getInstance()->takeFocus(this);
}

void InputObject::onKey(int, int) {}

void InputObject::loseFocus() {}

void InputObject::hide()
{
    std::vector<GraphicsObject*>* list = interfaceList();
    // Only unlists the graphics; the pointer stays set, so the destructor can still delete them.
    if (graphics && list)
        list->erase(std::remove(list->begin(), list->end(), graphics), list->end());
}
