/*
 * Treats several graphics objects as one by passing most calls on to each child in list order.
 * Questions with a single answer, such as depth, parallax, matrix and colour, go to the first
 * child, so the order of adding matters. The group's own position and depth serve as answers only
 * while it has no children.
 */
#include "graphicsModule/MultiGraphics.h"

#include "graphicsModule/GraphicsRecordFactory.h"
#include "graphicsModule/RenderContext.h"
#include "sceneManager/SceneStream.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace {
// The shortest child record: a group's tag and an empty count ("3 0 ").
constexpr size_t kMinBytesPerChild = 4;
} // namespace

MultiGraphics::MultiGraphics()
{
    type = kGraphicsMulti;
}

MultiGraphics::~MultiGraphics()
{
    // The group owns its children, so they go with it, the last added first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
}

void MultiGraphics::render()
{
    if (hidden)
        return;
    // A child may stand at a depth of its own, on the other side of the light-map plane.
    for (GraphicsObject* child : children)
    {
        // Set before each child, because the previous one may have left the light map switched for
        // another depth.
        lightByMapAt(child->getDepth());
        child->render();
    }
    // Leaves the lighting as the group's own depth calls for, whatever the last child needed.
    lightByMapAt(getDepth());
}

void MultiGraphics::drawShadow(const ShadowLight& light)
{
    for (GraphicsObject* child : children)
        child->drawShadow(light);
}

void MultiGraphics::setCastsShadow(int flag)
{
    for (GraphicsObject* child : children)
        child->setCastsShadow(flag);
}

float MultiGraphics::getDepth()
{
    // The stored depth counts only for an empty group: after setDepth(5) and adding a child at
    // depth 2, this returns 2.
    return children.empty() ? depth : children.front()->getDepth();
}

void MultiGraphics::setDepth(float z)
{
    depth = z;
    for (GraphicsObject* child : children)
        child->setDepth(z);
}

void MultiGraphics::setPosition(float newX, float newY)
{
    x = newX;
    y = newY;
    // Every child receives the same point, not an offset from the group; move, in contrast, passes
    // on a shift.
    for (GraphicsObject* child : children)
        child->setPosition(newX, newY);
}

void MultiGraphics::move(float dx, float dy)
{
    x += dx;
    y += dy;
    for (GraphicsObject* child : children)
        child->move(dx, dy);
}

// Turns are not passed on to the children.
void MultiGraphics::rotate(float) {}

void MultiGraphics::transform(const btTransform&) {}

bool MultiGraphics::containsPoint(float px, float py)
{
    // Every child is asked, even after one has answered.
    bool inside = false;
    // The call stands before the || on purpose: with the operands swapped, a first hit would skip
    // the remaining children.
    for (GraphicsObject* child : children)
        inside = child->containsPoint(px, py) || inside;
    return inside;
}

float MultiGraphics::left()
{
    if (children.empty())
        return x;
    // Starts from a real child rather than 0; otherwise children spanning 10 to 20 would report a
    // left edge of 0.
    float value = children.front()->left();
    for (GraphicsObject* child : children)
        value = std::min(value, child->left());
    return value;
}

float MultiGraphics::right()
{
    if (children.empty())
        return x;
    float value = children.front()->right();
    for (GraphicsObject* child : children)
        value = std::max(value, child->right());
    return value;
}

float MultiGraphics::bottom()
{
    // The first child alone gives the bottom and top, while left and right span all children.
    return children.empty() ? y : children.front()->bottom();
}

float MultiGraphics::top()
{
    return children.empty() ? y : children.front()->top();
}

int MultiGraphics::texture()
{
    return 0;
}

float MultiGraphics::parallax()
{
    return children.empty() ? 0.0f : children.front()->parallax();
}

btTransform MultiGraphics::getMatrix()
{
    return children.empty() ? btTransform::getIdentity() : children.front()->getMatrix();
}

btTransform& MultiGraphics::getOrigin()
{
    if (!children.empty())
        return children.front()->getOrigin();
    // The caller gets a reference it can write through, so the member is reset each time to hide
    // earlier changes.
    emptyOrigin.setIdentity();
    return emptyOrigin;
}

void MultiGraphics::setPhysicsObject(PhysicsObject* body)
{
    for (GraphicsObject* child : children)
        child->setPhysicsObject(body);
}

void MultiGraphics::save(std::ostream& out)
{
    sceneStream::write(out, type);
    // The count must directly follow the tag, as readRecord takes it before the children.
    sceneStream::write(out, children.size());
    for (GraphicsObject* child : children)
        child->save(out);
}

// The group never culls as a whole; each child culls itself.
void MultiGraphics::getBounds(float& minX, float& minY, float& maxX, float& maxY)
{
    GraphicsObject::getBounds(minX, minY, maxX, maxY);
}

void MultiGraphics::updateBounds()
{
    for (GraphicsObject* child : children)
        child->updateBounds();
}

void MultiGraphics::localBounds()
{
    for (GraphicsObject* child : children)
        child->localBounds();
}

void MultiGraphics::syncWithBody()
{
    for (GraphicsObject* child : children)
        child->syncWithBody();
}

void MultiGraphics::mapTextureToWorld() {}
void MultiGraphics::mapTextureToBounds() {}
void MultiGraphics::mapTextureMixed() {}
void MultiGraphics::updateTexcoords() {}
void MultiGraphics::centerVertices() {}

btVector3 MultiGraphics::getCenter()
{
    return btVector3(0, 0, 0);
}

void MultiGraphics::setOutline(bool flag)
{
    for (GraphicsObject* child : children)
        child->setOutline(flag);
}

void MultiGraphics::setColor(float r, float g, float b, float a)
{
    for (GraphicsObject* child : children)
        child->setColor(r, g, b, a);
}

void MultiGraphics::getColor(float& r, float& g, float& b, float& a)
{
    // An empty group leaves the four arguments untouched, so the caller should set them
    // beforehand.
    if (!children.empty())
        children.front()->getColor(r, g, b, a);
}

void MultiGraphics::add(GraphicsObject* child)
{
    if (!child)
        return;
    // A child listed twice would be drawn twice and deleted twice by the destructor.
    if (std::find(children.begin(), children.end(), child) != children.end())
    {
        std::cout << "jest juz taki obiekt GraphicsObject w MultiGraphics" << std::endl;
        return;
    }
    children.push_back(child);
}

void MultiGraphics::remove(GraphicsObject* child)
{
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
    {
        std::cout << "niema takiego obiektu GraphicsObject w MultiGraphics" << std::endl;
        return;
    }
    // Taken out of the list before deletion, so the list never holds a dangling pointer.
    children.erase(found);
    delete child;
}

GraphicsObject* MultiGraphics::readRecord(std::istream& in, int nesting)
{
    // Held by a smart pointer while reading: if a child record throws, the group and the children
    // read so far are freed.
    std::unique_ptr<MultiGraphics> group(new MultiGraphics());
    const size_t count = sceneStream::readCount(in, kMinBytesPerChild);
    // A child may itself be a group, so the nesting level grows by one per layer: children of a
    // group read at level 2 are read at level 3. A null result is dropped by add.
    for (size_t i = 0; i < count; ++i)
        group->add(GraphicsRecordFactory::readRecord(in, nesting + 1));
    return group.release();
}
