/*
 * Draws a polygon's vertices as separate triangles under the camera transform and then the
 * object's own matrix. The record holds the polygon data alone, so an object read back starts with
 * no body.
 */
#include "graphicsModule/TriangleMesh.h"

#include "graphicsModule/GraphicsRecordFactory.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"

#include <GL/gl.h>

TriangleMesh::TriangleMesh(const PolygonData& data, PhysicsObject* body) : PhysicsGraphicsObject(data, body)
{
    type = kGraphicsTriangleMesh;
}

void TriangleMesh::render()
{
    glPushMatrix();
    applyCameraTransform(parallax());
    btScalar m[16];
    getMatrix().getOpenGLMatrix(m);
    glMultMatrixf(m);
    TextureManager::getInstance()->bind(polygon.textureId);
    if (outline)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const int n = polygon.vertexCount();
    // Colours need four floats a vertex and texture coordinates two: 6 vertices take 24 and 12. A
    // shorter array is skipped whole, so nothing is read past its end.
    const bool coloured = polygon.colors.size() >= 4 * static_cast<size_t>(n);
    const bool mapped = polygon.texcoords.size() >= 2 * static_cast<size_t>(n);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < n; ++k)
    {
        if (coloured)
            glColor4fv(&polygon.colors[4 * k]);
        if (mapped)
            glTexCoord2fv(&polygon.texcoords[2 * k]);
        glVertex2fv(&polygon.positions[2 * k]);
    }
    glEnd();
    // Polygon mode is global GL state, so it is put back to filled for whatever is drawn next.
    if (outline)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
    applyModifiers();
}

void TriangleMesh::save(std::ostream& out)
{
    savePolygonRecord(out);
}

GraphicsObject* TriangleMesh::readRecord(std::istream& in, int)
{
    return new TriangleMesh(GraphicsRecordFactory::readPolygonData(in), nullptr);
}
