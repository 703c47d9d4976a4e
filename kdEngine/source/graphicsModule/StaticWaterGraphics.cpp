#include "graphicsModule/StaticWaterGraphics.h"

#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/ShadowLight.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/WaterGraphics.h"
#include "sceneManager/SceneStream.h"

#include <GL/gl.h>
#include <cmath>
#include <memory>
#include <ostream>

namespace {
// The shadow of water only half hides the light.
constexpr float kWaterShadowAlpha = 0.5f;
constexpr float kShadowDepthLimit = 1.0f;
// A modifier record is at least its type code and a blank.
constexpr size_t kMinBytesPerModifier = 2;

bool boxesOverlap(const float a[4], float minX, float minY, float maxX, float maxY)
{
    return !(a[2] < minX || a[0] > maxX || a[3] < minY || a[1] > maxY);
}

void multiplyMatrix(const btTransform& t)
{
    btScalar m[16];
    t.getOpenGLMatrix(m);
    glMultMatrixf(m);
}

// Both rows of points: the surface, then the bottom, so the texture is mapped over the whole box.
PolygonData waterPolygon(float left, float bottom, float right, float surface, int textureId, float depth,
                         float parallax, int textureMode, float r, float g, float b, float a)
{
    PolygonData data;
    const int n = StaticWaterGraphics::pointCount(left, right);
    for (float row : {surface, bottom})
        for (int k = 0; k < n; ++k)
        {
            data.positions.push_back(left + StaticWaterGraphics::kPointSpacing * k);
            data.positions.push_back(row);
        }
    data.texcoords.assign(data.positions.size(), 0.0f);
    data.colors = {r, g, b, a};
    data.textureId = textureId;
    data.depth = depth;
    data.parallax = parallax;
    data.textureMode = textureMode;
    return data;
}
} // namespace

int StaticWaterGraphics::pointCount(float left, float right)
{
    // Stepped like the points themselves, so the count matches the x values that lie left of right.
    int n = 0;
    while (n < kMaxPoints && left + kPointSpacing * n < right)
        ++n;
    return n;
}

StaticWaterGraphics::StaticWaterGraphics(float left, float bottom, float right, float surface, int textureId,
                                         float depth, float parallax, int textureMode, float r, float g, float b,
                                         float a)
    : PhysicsGraphicsObject(
          waterPolygon(left, bottom, right, surface, textureId, depth, parallax, textureMode, r, g, b, a), nullptr),
      leftX(left), bottomY(bottom), rightX(right), surfaceY(surface)
{
    type = kGraphicsStaticWater;
    updateTexcoords();
    // Only the surface row stays as vertices; the bottom row lives on in the texture coordinates.
    polygon.positions.resize(polygon.positions.size() / 2);
    localBounds();
}

void StaticWaterGraphics::localBounds()
{
    localBoundsBox[0] = leftX;
    localBoundsBox[1] = bottomY;
    localBoundsBox[2] = rightX;
    localBoundsBox[3] = surfaceY;
}

void StaticWaterGraphics::drawBand()
{
    const RenderContext& view = renderContext();
    if (!boxesOverlap(worldBoundsBox, view.visibleLeft, view.visibleBottom, view.visibleRight, view.visibleTop))
        return;
    glPushMatrix();
    applyCameraTransform(parallax());
    multiplyMatrix(getMatrix());
    TextureManager::getInstance()->bind(polygon.textureId);
    if (outline)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const int n = points();
    const float* c = polygon.colors.data();
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k < n; ++k)
    {
        glColor4f(c[0], c[1], c[2], c[3]);
        glTexCoord2f(polygon.texcoords[2 * k], polygon.texcoords[2 * k + 1]);
        glVertex2f(polygon.positions[2 * k], polygon.positions[2 * k + 1]);
        glTexCoord2f(polygon.texcoords[2 * (n + k)], polygon.texcoords[2 * (n + k) + 1]);
        glVertex2f(polygon.positions[2 * k], bottomY);
    }
    glEnd();
    if (outline)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
}

void StaticWaterGraphics::render()
{
    drawBand();
    drawDebugDiagonal();
    applyModifiers();
}

void StaticWaterGraphics::drawShadow(const ShadowLight& light)
{
    const float z = getDepth();
    if (castsShadow == 0 || std::fabs(z) > kShadowDepthLimit ||
        !boxesOverlap(worldBoundsBox, light.minX, light.minY, light.maxX, light.maxY))
        return;
    glPushMatrix();
    applyCameraTransform(parallax());
    multiplyMatrix(getMatrix());
    glColor4f(0, 0, 0, kWaterShadowAlpha);
    glBegin(GL_QUADS);
    for (int k = 0; k + 1 < points(); ++k)
    {
        const float x0 = polygon.positions[2 * k];
        const float y0 = polygon.positions[2 * k + 1];
        const float x1 = polygon.positions[2 * k + 2];
        const float y1 = polygon.positions[2 * k + 3];
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glVertex2f(x1, bottomY);
        glVertex2f(x0, bottomY);
    }
    glEnd();
    glPopMatrix();
    glColor4f(0, 0, 0, 1);
}

void StaticWaterGraphics::saveWaterRecord(std::ostream& out)
{
    using sceneStream::write;
    write(out, leftX);
    write(out, bottomY);
    write(out, rightX);
    write(out, surfaceY);
    for (int c = 0; c < 4; ++c)
        write(out, polygon.colors[c]);
    write(out, polygon.textureMode);
    write(out, textureNameOf(polygon.textureId));
    write(out, parallax());
    write(out, getDepth());
    write(out, polygon.modifiers.size());
    for (Gr_Modifier* modifier : polygon.modifiers)
        modifier->save(out);
}

void StaticWaterGraphics::save(std::ostream& out)
{
    sceneStream::write(out, type);
    saveWaterRecord(out);
}

template <typename Water> GraphicsObject* StaticWaterGraphics::readWater(std::istream& in)
{
    using sceneStream::readFloat;
    const float left = readFloat(in);
    const float bottom = readFloat(in);
    const float right = readFloat(in);
    const float surface = readFloat(in);
    float colour[4];
    for (float& c : colour)
        c = readFloat(in);
    const int textureMode = sceneStream::read<int>(in);
    if (textureMode < kTextureFitBounds || textureMode > kTextureTileXFitY)
        throw fileCorrupted();
    const int textureId = TextureManager::getInstance()->getTextureId(sceneStream::read<std::string>(in));
    const float parallax = readFloat(in);
    const float depth = readFloat(in);
    if (right > left && (right - left) / kPointSpacing >= kMaxPoints)
        throw fileCorrupted();
    std::unique_ptr<Water> water(new Water(left, bottom, right, surface, textureId, depth, parallax, textureMode,
                                           colour[0], colour[1], colour[2], colour[3]));
    const size_t modifiers = sceneStream::readCount(in, kMinBytesPerModifier);
    for (size_t i = 0; i < modifiers; ++i)
        water->polygon.modifiers.push_back(Gr_Modifier::read(in));
    return water.release();
}

GraphicsObject* StaticWaterGraphics::readStillRecord(std::istream& in, int)
{
    return readWater<StaticWaterGraphics>(in);
}

GraphicsObject* WaterGraphics::readMovingRecord(std::istream& in, int)
{
    return readWater<WaterGraphics>(in);
}
