/*
 * Supplies the neutral behaviour a drawable has until a subclass overrides it: setters and drawing
 * hooks do nothing, and queries answer zero or false. Width and height go through the virtual
 * edges, so a subclass that overrides the edges gets matching sizes with no more code. Reading a
 * record starts here too and is handed to the record factory.
 */
#include "graphicsModule/GraphicsObject.h"

#include "graphicsModule/GraphicsRecordFactory.h"

void GraphicsObject::drawShadow(const ShadowLight&) {}
void GraphicsObject::setCastsShadow(int) {}
void GraphicsObject::setPosition(float, float) {}
void GraphicsObject::move(float, float) {}
void GraphicsObject::rotate(float) {}
void GraphicsObject::transform(const btTransform&) {}
bool GraphicsObject::containsPoint(float, float)
{
    return false;
}
float GraphicsObject::left()
{
    return 0.0f;
}
float GraphicsObject::right()
{
    return 0.0f;
}
float GraphicsObject::bottom()
{
    return 0.0f;
}
float GraphicsObject::top()
{
    return 0.0f;
}
float GraphicsObject::width()
{
    return right() - left();
}
float GraphicsObject::height()
{
    return top() - bottom();
}
int GraphicsObject::texture()
{
    return 0;
}
float GraphicsObject::parallax()
{
    return 0.0f;
}
void GraphicsObject::setPhysicsObject(PhysicsObject*) {}
void GraphicsObject::save(std::ostream&) {}

// The box runs from -1e18 to 1e18, so an overlap test against the view passes and an object that
// computes no bounds is not culled.
void GraphicsObject::getBounds(float& minX, float& minY, float& maxX, float& maxY)
{
    minX = kUnboundedLow;
    minY = kUnboundedLow;
    maxX = kUnboundedHigh;
    maxY = kUnboundedHigh;
}

void GraphicsObject::updateBounds() {}
void GraphicsObject::localBounds() {}
void GraphicsObject::syncWithBody() {}
void GraphicsObject::mapTextureToWorld() {}
void GraphicsObject::mapTextureToBounds() {}
void GraphicsObject::mapTextureMixed() {}
void GraphicsObject::updateTexcoords() {}
void GraphicsObject::centerVertices() {}
btVector3 GraphicsObject::getCenter()
{
    return btVector3(0, 0, 0);
}
void GraphicsObject::setOutline(bool) {}
void GraphicsObject::setColor(float, float, float, float) {}
// The arguments keep what the caller put in them, so set them before calling.
void GraphicsObject::getColor(float&, float&, float&, float&) {}

GraphicsObject* GraphicsObject::read(std::istream& in)
{
    return GraphicsRecordFactory::readRecord(in, 0);
}
