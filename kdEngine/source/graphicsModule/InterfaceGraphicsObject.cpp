/*
 * Keeps a screen quad as corners around a local origin plus a transform that says where that
 * origin lies. Moving the quad or changing its depth touches only the transform, while render
 * multiplies it onto the current matrix and the edge methods add its translation to the corner
 * values. The depth is the z of that translation.
 */
#include "graphicsModule/InterfaceGraphicsObject.h"

#include "graphicsModule/TextureManager.h"

#include <GL/gl.h>

namespace {
// Only the size goes into the vertices; the constructor puts x1, y1 into the transform. From (10,
// 20) to (110, 50) the corners are (0, 0), (0, 30), (100, 30) and (100, 0).
PolygonData screenQuad(float x1, float y1, float x2, float y2, int textureId)
{
    const float w = x2 - x1;
    const float h = y2 - y1;
    PolygonData data;
    data.positions = {0, 0, 0, h, w, h, w, 0};
    data.texcoords = {0, 0, 0, 1, 1, 1, 1, 0};
    data.colors.assign(16, 1.0f);
    data.textureId = textureId;
    data.parallax = 0.0f;
    data.depth = 0.0f;
    return data;
}

// Lets the edge methods work on a polygon with too few vertices: a missing value counts as 0, so
// that edge falls on the origin.
float positionOr(const std::vector<float>& positions, size_t index)
{
    return index < positions.size() ? positions[index] : 0.0f;
}
} // namespace

InterfaceGraphicsObject::InterfaceGraphicsObject(float x1, float y1, float x2, float y2, const std::string& textureName)
    : InterfaceGraphicsObject(x1, y1, x2, y2, TextureManager::getInstance()->getTextureId(textureName))
{
}

InterfaceGraphicsObject::InterfaceGraphicsObject(float x1, float y1, float x2, float y2, int textureId)
    : GraphicsObjecte(screenQuad(x1, y1, x2, y2, textureId)),
      ownTransform(btMatrix3x3::getIdentity(), btVector3(x1, y1, 0))
{
    type = kGraphicsInterface;
}

void InterfaceGraphicsObject::render()
{
    glPushMatrix();
    btScalar m[16];
    ownTransform.getOpenGLMatrix(m);
    glMultMatrixf(m);
    // The texture must be bound before glBegin, as OpenGL refuses a bind between glBegin and
    // glEnd.
    TextureManager::getInstance()->bind(polygon.textureId);
    glBegin(GL_POLYGON);
    const size_t count = polygon.positions.size() / 2;
    for (size_t k = 0; k < count; ++k)
    {
        // A vertex without its own colour or texture coordinates is still drawn, with whatever
        // values OpenGL was given last.
        if (4 * k + 3 < polygon.colors.size())
            glColor4f(polygon.colors[4 * k], polygon.colors[4 * k + 1], polygon.colors[4 * k + 2],
                      polygon.colors[4 * k + 3]);
        if (2 * k + 1 < polygon.texcoords.size())
            glTexCoord2f(polygon.texcoords[2 * k], polygon.texcoords[2 * k + 1]);
        glVertex2f(polygon.positions[2 * k], polygon.positions[2 * k + 1]);
    }
    glEnd();
    glPopMatrix();
}

float InterfaceGraphicsObject::getDepth()
{
    return ownTransform.getOrigin().z();
}

void InterfaceGraphicsObject::setDepth(float depth)
{
    ownTransform.getOrigin().setZ(depth);
}

void InterfaceGraphicsObject::setPosition(float x, float y)
{
    // The current depth is passed back in as z; otherwise each change of position would reset it.
    ownTransform.setOrigin(btVector3(x, y, getDepth()));
}

void InterfaceGraphicsObject::move(float dx, float dy)
{
    setPosition(ownTransform.getOrigin().x() + dx, ownTransform.getOrigin().y() + dy);
}

bool InterfaceGraphicsObject::containsPoint(float x, float y)
{
    // All four edges count as inside, so a point on the border shared by two adjoining quads is in
    // both.
    return left() <= x && x <= right() && bottom() <= y && y <= top();
}

// The quad's corners in construction order: 0 lower left, 1 upper left, 3 lower right.
float InterfaceGraphicsObject::left()
{
    return positionOr(polygon.positions, 0) + ownTransform.getOrigin().x();
}
float InterfaceGraphicsObject::right()
{
    // Index 6 is the x of corner 3; likewise 1 and 3 below are the y of corners 0 and 1.
    return positionOr(polygon.positions, 6) + ownTransform.getOrigin().x();
}
float InterfaceGraphicsObject::bottom()
{
    return positionOr(polygon.positions, 1) + ownTransform.getOrigin().y();
}
float InterfaceGraphicsObject::top()
{
    return positionOr(polygon.positions, 3) + ownTransform.getOrigin().y();
}

btTransform InterfaceGraphicsObject::getMatrix()
{
    return ownTransform;
}

// Hands out the transform itself, not a copy: writing through it moves the quad at once.
btTransform& InterfaceGraphicsObject::getOrigin()
{
    return ownTransform;
}
