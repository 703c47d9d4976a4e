/*
 * Turns the drawing calls of Bullet's debug interface into immediate-mode OpenGL. Lines are the
 * basis: the one-colour line, the triangle and the contact point all end in the two-colour
 * drawLine. That method applies the camera between a matrix push and pop, so the caller's matrix
 * is the same afterwards.
 */
#include "physicsModule/MyDebugDraw.h"

#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace {
constexpr int kSphereBands = 5;

// Existence is tested first, so the module's instance is not asked for when there is no graphics
// module; the lines then go out under the current matrix.
void applyCamera()
{
    if (GraphicsModule::exists() && GraphicsModule::getInstance()->camera)
        GraphicsModule::getInstance()->camera->applyTransform(1.0f);
}
} // namespace

void MyDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                           const btVector3& toColour)
{
    glPushMatrix();
    applyCamera();
    glBegin(GL_LINES);
    // Colour is GL state and must be set before the vertex it belongs to.
    glColor3f(fromColour.x(), fromColour.y(), fromColour.z());
    glVertex3f(from.x(), from.y(), from.z());
    glColor3f(toColour.x(), toColour.y(), toColour.z());
    glVertex3f(to.x(), to.y(), to.z());
    glEnd();
    glPopMatrix();
}

void MyDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour)
{
    drawLine(from, to, colour, colour);
}

void MyDebugDraw::drawSphere(const btVector3& point, btScalar radius, const btVector3& colour)
{
    glColor4f(colour.x(), colour.y(), colour.z(), 1.0f);
    glPushMatrix();
    glTranslatef(point.x(), point.y(), point.z());
    const float pi = 3.14159265f;
    for (int i = 0; i <= kSphereBands; ++i)
    {
        // Latitudes run from pole to pole in steps of 36 degrees: i = 1 spans -90 to -54 and i = 5
        // spans 54 to 90.
        float lat0 = pi * (static_cast<float>(i - 1) / kSphereBands - 0.5f);
        float lat1 = pi * (static_cast<float>(i) / kSphereBands - 0.5f);
        float z0 = std::sin(lat0), zr0 = std::cos(lat0);
        float z1 = std::sin(lat1), zr1 = std::cos(lat1);
        glBegin(GL_QUAD_STRIP);
        // One more pair than there are bands closes the strip: j = 0 lies at -72 degrees and j = 5
        // at 288, the same direction.
        for (int j = 0; j <= kSphereBands; ++j)
        {
            float lng = 2 * pi * static_cast<float>(j - 1) / kSphereBands;
            float x = std::cos(lng), y = std::sin(lng);
            glNormal3f(x * zr0, y * zr0, z0);
            // Two-coordinate vertices have z = 0, so the strips collapse into a flat disc around
            // the point.
            glVertex2f(radius * x * zr0, radius * y * zr0);
            glNormal3f(x * zr1, y * zr1, z1);
            glVertex2f(radius * x * zr1, radius * y * zr1);
        }
        glEnd();
    }
    glPopMatrix();
}

void MyDebugDraw::drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& colour,
                               btScalar)
{
    drawLine(a, b, colour);
    drawLine(b, c, colour);
    drawLine(c, a, colour);
}

void MyDebugDraw::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int,
                                   const btVector3& colour)
{
    // The complement keeps the point visible against the shape drawn in the library's colour.
    drawLine(point, point + normal * distance, btVector3(1, 1, 1) - colour);
    glRasterPos3f(point.x(), point.y(), point.z());
}

void MyDebugDraw::reportErrorWarning(const char* text)
{
    std::printf("%s\n", text);
}

void MyDebugDraw::draw3dText(const btVector3& location, const char*)
{
    glRasterPos3f(location.x(), location.y(), location.z());
}

void MyDebugDraw::drawBox(const btVector3&, const btVector3&, const btVector3& colour, btScalar alpha)
{
    glColor4f(colour.x(), colour.y(), colour.z(), alpha);
}
