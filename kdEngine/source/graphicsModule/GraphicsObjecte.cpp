/*
 * Draws a textured, coloured polygon, casts its shadow, and keeps its bounds and texture
 * coordinates. Vertices are stored in local space; localBounds boxes them, and updateBounds turns
 * that box into the world box that drawing and shadow casting test against the view and the light.
 * Code that edits vertices therefore has to refresh the local box first and the world box after
 * it. Rendering culls, fills under the camera and object transforms, then runs the modifiers.
 * Texture coordinates are rebuilt by one of three mappings chosen by the polygon's texture mode.
 */
#include "graphicsModule/GraphicsObjecte.h"

#include "core/Config.h"
#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/ShadowLight.h"
#include "graphicsModule/TextureManager.h"
#include "sceneManager/SceneStream.h"

#include <GL/gl.h>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <ostream>

namespace {
// The paper sprite's outline is drawn a little shorter than its quad, so its shadow is too.
constexpr const char* kPaperTexture = "pap.tga";
constexpr float kPaperShadowScale = 0.9175f;
// Shadows reach far past any light: the strip's far edge is pushed out by the light's size times this.
constexpr float kShadowReach = 80.5f;
// Objects within this depth band stand in the light-map plane and cast shadows.
constexpr float kShadowDepthLimit = 1.0f;
// Objects nearer than this lie in front of the light map and take the ambient colour instead.
constexpr float kLitDepthLimit = 1.0f;

// Colour and texture lists may be shorter than the vertex list: callers pass 1 for a missing
// colour (white, opaque) and 0 for a missing texture coordinate.
float vertexValue(const std::vector<float>& list, size_t index, float fallback)
{
    return index < list.size() ? list[index] : fallback;
}

// Axis-aligned boxes touching at an edge count as overlapping.
bool boxesOverlap(const float a[4], float minX, float minY, float maxX, float maxY)
{
    return !(a[2] < minX || a[0] > maxX || a[3] < minY || a[1] > maxY);
}

// The angle is read from where the basis sends the x axis, in radians from -pi to pi.
float rotationAboutZ(const btTransform& t)
{
    return std::atan2(t.getBasis()[1][0], t.getBasis()[0][0]);
}

// Bullet fills the array column by column, as OpenGL expects, and its scalars are floats here, so
// no conversion is needed.
void multiplyMatrix(const btTransform& t)
{
    btScalar m[16];
    t.getOpenGLMatrix(m);
    glMultMatrixf(m);
}
} // namespace

GraphicsObjecte::GraphicsObjecte()
{
    type = kGraphicsInterface;
}

// Inside a constructor this call does not reach a subclass's override. The world box is left to
// updateBounds.
GraphicsObjecte::GraphicsObjecte(const PolygonData& data) : polygon(data)
{
    type = kGraphicsInterface;
    localBounds();
}

// The polygon's modifiers are owned here, so two objects must not hold the same pointers.
GraphicsObjecte::~GraphicsObjecte()
{
    for (Gr_Modifier* modifier : polygon.modifiers)
        delete modifier;
}

// Clearing empties the copy's list without deleting the modifiers, which stay with this object. An
// object built from the copy starts with none and cannot delete them a second time.
PolygonData GraphicsObjecte::getPolygonData() const
{
    PolygonData copy = polygon;
    copy.modifiers.clear();
    return copy;
}

// Alpha is every fourth value, starting at index 3. An empty colour list counts as opaque,
// matching the fallback of 1 used when drawing, and the negated comparison also turns down a NaN
// alpha.
bool GraphicsObjecte::paintsOpaque() const
{
    if (outline || !TextureManager::getInstance()->isOpaque(polygon.textureId))
        return false;
    for (size_t k = 3; k < polygon.colors.size(); k += 4)
        if (!(polygon.colors[k] >= 1.0f))
            return false;
    return true;
}

void GraphicsObjecte::render()
{
    renderPolygon();
}

// The cull relies on the world box from the last updateBounds; a stale box can drop an object that
// is in view.
void GraphicsObjecte::renderPolygon()
{
    const RenderContext& context = renderContext();
    // Without nice effects only the layers that move with the world appear, and the others stand still.
    if (niceEffects == 0 && parallax() != 1.0f)
        return;

    if (!context.hidden && boxesOverlap(worldBoundsBox, context.visibleLeft, context.visibleBottom,
                                        context.visibleRight, context.visibleTop))
    {
        // OpenGL applies the last multiplied matrix first: a vertex goes through the object's
        // matrix and then the camera's.
        glPushMatrix();
        applyCameraTransform(parallax());
        multiplyMatrix(getMatrix());
        TextureManager::getInstance()->bind(polygon.textureId);

        // Blending and the alpha test leave an opaque fill's pixels as they are, and cost the
        // software renderer a good share of each pixel.
        const bool solid = context.opaqueUnblended && paintsOpaque();
        // What was enabled is noted here so that the end switches back on just what this call
        // switched off; a pass already running without blending stays that way.
        const bool blended = solid && glIsEnabled(GL_BLEND);
        const bool alphaTested = solid && glIsEnabled(GL_ALPHA_TEST);
        if (solid)
        {
            glDisable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
        }
        const size_t count = polygon.positions.size() / 2;
        const auto fillIn = [&](const std::vector<std::array<int, 4>>& boxes, const float* scale) {
            for (const std::array<int, 4>& box : boxes)
            {
                // The whole polygon is submitted for each box and the scissor cuts it. Boxes must
                // not overlap, or a translucent fill would be blended twice in the shared part.
                glScissor(box[0], box[1], box[2], box[3]);
                drawFill(context, scale);
            }
            // The scissor goes back to the full window, so what is drawn next is not cut to the
            // last box.
            glScissor(0, 0, windowWidth, windowHeight);
        };
        // Given boxes take precedence over the split by light; that split is also limited to solid
        // fills.
        if (context.drawBoxes)
            fillIn(*context.drawBoxes, nullptr);
        else if (context.splitByLight && solid)
        {
            // Where no light reaches, the map's texel is the ambient colour alone: multiplying the
            // fill by it shades the same colour without sampling the map.
            lightByMapAt(kLitBandTop + 1.0f);
            fillIn(context.unlitBoxes, context.mapAmbient);
            // The depth passed above lay beyond the top of the lit band; the object's own depth is
            // set again before the boxes that light reaches are filled.
            lightByMapAt(getDepth());
            fillIn(context.litBoxes, nullptr);
        }
        else
            drawFill(context, nullptr);
        if (blended)
            glEnable(GL_BLEND);
        if (alphaTested)
            glEnable(GL_ALPHA_TEST);

        // The outline is plain white whatever the polygon's colours. A single vertex is drawn as a
        // point, because a line loop of one vertex shows nothing.
        if (outline)
        {
            TextureManager::getInstance()->bind(-1);
            glColor4f(1, 1, 1, 1);
            glBegin(count == 1 ? GL_POINTS : GL_LINE_LOOP);
            for (size_t k = 0; k < count; ++k)
                glVertex2f(polygon.positions[2 * k], polygon.positions[2 * k + 1]);
            glEnd();
        }
        glPopMatrix();
    }

    // This and the modifiers sit outside the visibility test, so they also run for a hidden or
    // culled object.
    drawDebugDiagonal();
    // Animations keep their pace whether or not the object is on screen.
    applyModifiers();
}

void GraphicsObjecte::drawFill(const RenderContext& context, const float* scale)
{
    // A polygon deeper than 1 and not marked unlit is darkened by the ambient colour: red 0.5
    // under ambient 0.2 is drawn as 0.1. Alpha is left alone.
    const bool tinted = getDepth() > kLitDepthLimit && !unlit;
    const size_t count = polygon.positions.size() / 2;
    // GL_POLYGON fills reliably for convex outlines, with the vertices in order around the edge.
    glBegin(GL_POLYGON);
    for (size_t k = 0; k < count; ++k)
    {
        float r = vertexValue(polygon.colors, 4 * k, 1.0f);
        float g = vertexValue(polygon.colors, 4 * k + 1, 1.0f);
        float b = vertexValue(polygon.colors, 4 * k + 2, 1.0f);
        float a = vertexValue(polygon.colors, 4 * k + 3, 1.0f);
        if (tinted)
        {
            r *= context.ambient[0];
            g *= context.ambient[1];
            b *= context.ambient[2];
        }
        // The scale comes on top of any tint and also leaves alpha as it is; null means no
        // scaling.
        if (scale)
        {
            r *= scale[0];
            g *= scale[1];
            b *= scale[2];
        }
        glColor4f(r, g, b, a);
        glTexCoord2f(vertexValue(polygon.texcoords, 2 * k, 0.0f), vertexValue(polygon.texcoords, 2 * k + 1, 0.0f));
        glVertex2f(polygon.positions[2 * k], polygon.positions[2 * k + 1]);
    }
    glEnd();
}

void GraphicsObjecte::drawDebugDiagonal()
{
    if (!renderContext().debugDraw)
        return;
    glPushMatrix();
    // The world box already includes the parallax shift, so the camera is applied at full
    // strength; using the layer's own parallax would shift the diagonal twice.
    applyCameraTransform(1.0f);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(worldBoundsBox[0], worldBoundsBox[1]);
    glVertex2f(worldBoundsBox[2], worldBoundsBox[3]);
    glEnd();
    glPopMatrix();
}

void GraphicsObjecte::applyModifiers()
{
    // The size is read again on each pass and no iterator is held, so a list that grows during
    // apply does not break the loop.
    for (size_t i = 0; i < polygon.modifiers.size(); ++i)
        polygon.modifiers[i]->apply(*this);
}

// Builds the shadow as pairs of points, a vertex and the same vertex pushed away from the light,
// running along the side of the outline that faces away. False means no shadow and leaves the
// strip empty.
bool GraphicsObjecte::shadowStrip(const ShadowLight& light, std::vector<btVector3>& strip)
{
    strip.clear();
    const float depth = getDepth();
    if (!boxesOverlap(worldBoundsBox, light.minX, light.minY, light.maxX, light.maxY))
        return false;
    if (depth < -kShadowDepthLimit || depth > kShadowDepthLimit || castsShadow == 0)
        return false;
    // Interface objects, triangle meshes and water carry other tags and cast nothing through this
    // path.
    if (type != kGraphicsTransform && type != kGraphicsPhysics)
        return false;

    const size_t n = polygon.positions.size() / 2;
    if (n == 0)
        return false;

    // Reused by every call: the light pass asks every world object for every shadowed light.
    static std::vector<btVector3> points;
    // The buffers are shared by all objects, so their contents last until the next call, and two
    // threads must not run this at once.
    static std::vector<char> away;
    points.resize(n);
    away.resize(n);

    const btTransform matrix = getMatrix();
    // The scale acts on local y before the matrix, so it follows the sprite's rotation: a vertex
    // at y = 10 casts from 9.175.
    const float yScale = textureNameOf(polygon.textureId) == kPaperTexture ? kPaperShadowScale : 1.0f;
    for (size_t k = 0; k < n; ++k)
        points[k] = matrix * btVector3(polygon.positions[2 * k], polygon.positions[2 * k + 1] * yScale, 0);

    const btVector3& l = light.point;
    for (size_t k = 0; k < n; ++k)
    {
        const btVector3& p = points[k];
        // The remainder joins the last vertex to the first, closing the outline.
        const btVector3& q = points[(k + 1) % n];
        const btVector3 m = (p + q) * 0.5f;
        // The sign tells on which side of edge p to q the light lies; with counterclockwise
        // vertices, negative means the inner side, so the edge faces away. For the unit square
        // (0,0), (1,0), (1,1), (0,1) and a light at (5, 0.5), the edges give -0.5, 4, -0.5 and -5:
        // all but the right-hand edge face away.
        away[k] = (l.y() - m.y()) * (p.x() - q.x()) + (l.x() - m.x()) * (q.y() - p.y()) < 0;
    }

    // The wrap from the last edge back to edge 0 is not examined; vertex order decides the look.
    size_t start = 0;
    // Zero is also the fitting value for a change that falls on the wrap: if edges 0 and 1 face
    // away and 2 and 3 do not, the loop finds end = 2 and start stays 0, where the run begins.
    size_t end = 0;
    bool foundStart = false;
    bool foundEnd = false;
    for (size_t k = 1; k < n; ++k)
    {
        if (away[k] && !away[k - 1])
        {
            start = k;
            foundStart = true;
        }
        if (!away[k] && away[k - 1])
        {
            end = k;
            foundEnd = true;
        }
    }
    // With no change found, the edges agree, as when the light is inside the outline, and there is
    // no silhouette to extend.
    if (!foundStart && !foundEnd)
        return false;

    auto emit = [&](size_t k) {
        const btVector3& p = points[k];
        strip.push_back(btVector3(p.x(), p.y(), 0));
        // Dividing by the distance makes the shadow equally long for near and far vertices. With
        // light size 2 and a vertex 10 away in the same plane, push is 2 * 80.5 / 10 = 16.1, which
        // moves the point by 161.
        const float d = (p - l).length();
        // A light standing on the vertex itself has no direction to push along.
        const float push = d > 1e-6f ? light.size * kShadowReach / d : 0.0f;
        strip.push_back(btVector3(p.x() + push * (p.x() - l.x()), p.y() + push * (p.y() - l.y()), 0));
    };
    if (start < end)
    {
        for (size_t k = start; k <= end; ++k)
            emit(k);
    }
    else
    {
        // The run passes the end of the list. The square lit from (5, 0.5) has start = 2 and end =
        // 1, so vertices 2, 3, 0, 1 are emitted in that order, keeping the strip continuous.
        for (size_t k = start; k < n; ++k)
            emit(k);
        for (size_t k = 0; k <= end; ++k)
            emit(k);
    }
    return true;
}

void GraphicsObjecte::drawShadow(const ShadowLight& light)
{
    // Kept between calls to reuse its memory; shadowStrip empties it first.
    static std::vector<btVector3> strip;
    if (!shadowStrip(light, strip))
        return;
    // Colour, texture and blending belong to the light pass that calls this.
    glPushMatrix();
    // The object's matrix is left out because shadowStrip has already applied it to the points.
    applyCameraTransform(parallax());
    glBegin(GL_QUAD_STRIP);
    for (const btVector3& p : strip)
        glVertex3f(p.x(), p.y(), p.z());
    glEnd();
    glPopMatrix();
}

void GraphicsObjecte::setCastsShadow(int flag)
{
    castsShadow = flag;
}

void GraphicsObjecte::setPosition(float x, float y)
{
    move(x, y);
}

// Shifts the stored vertices, not the object's transform. The boxes and texture coordinates are
// not refreshed here.
void GraphicsObjecte::move(float dx, float dy)
{
    for (size_t k = 0; k + 1 < polygon.positions.size(); k += 2)
    {
        polygon.positions[k] += dx;
        polygon.positions[k + 1] += dy;
    }
}

// Turns the vertices about the local origin, in radians and counterclockwise: a quarter turn takes
// (1, 0) to (0, 1).
void GraphicsObjecte::rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (size_t k = 0; k + 1 < polygon.positions.size(); k += 2)
    {
        // Both old values are copied first, since the second result still needs the x that the
        // first one overwrites.
        const float x = polygon.positions[k];
        const float y = polygon.positions[k + 1];
        polygon.positions[k] = c * x - s * y;
        polygon.positions[k + 1] = s * x + c * y;
    }
}

// Applies the x and y part of the basis; the translation of t plays no part, so the local origin
// stays where it is.
void GraphicsObjecte::transform(const btTransform& t)
{
    const btMatrix3x3& b = t.getBasis();
    for (size_t k = 0; k + 1 < polygon.positions.size(); k += 2)
    {
        const float x = polygon.positions[k];
        const float y = polygon.positions[k + 1];
        polygon.positions[k] = b[0][0] * x + b[0][1] * y;
        polygon.positions[k + 1] = b[1][0] * x + b[1][1] * y;
    }
}

int GraphicsObjecte::texture()
{
    return polygon.textureId;
}

float GraphicsObjecte::parallax()
{
    return polygon.parallax;
}

void GraphicsObjecte::savePolygonRecord(std::ostream& out)
{
    // The count written is of coordinates, not vertices, rounded down to even: 9 stored values are
    // written as 8, which is 4 vertices.
    const size_t entries = polygon.positions.size() & ~size_t(1);
    sceneStream::write(out, type);
    sceneStream::write(out, entries);
    for (size_t k = 0; k < entries / 2; ++k)
    {
        sceneStream::write(out, polygon.positions[2 * k]);
        sceneStream::write(out, polygon.positions[2 * k + 1]);
        // Missing colours and texture coordinates are written out as their defaults, so a vertex
        // takes eight values in the record however short the lists are.
        for (size_t c = 0; c < 4; ++c)
            sceneStream::write(out, vertexValue(polygon.colors, 4 * k + c, 1.0f));
        sceneStream::write(out, vertexValue(polygon.texcoords, 2 * k, 0.0f));
        sceneStream::write(out, vertexValue(polygon.texcoords, 2 * k + 1, 0.0f));
    }
    sceneStream::write(out, textureNameOf(polygon.textureId));
    sceneStream::write(out, parallax());
    sceneStream::write(out, getDepth());
    // The count comes before the modifiers so that a reader knows how many follow.
    sceneStream::write(out, polygon.modifiers.size());
    for (Gr_Modifier* modifier : polygon.modifiers)
        modifier->save(out);
}

void GraphicsObjecte::save(std::ostream& out)
{
    savePolygonRecord(out);
}

void GraphicsObjecte::getBounds(float& minX, float& minY, float& maxX, float& maxY)
{
    minX = worldBoundsBox[0];
    minY = worldBoundsBox[1];
    maxX = worldBoundsBox[2];
    maxY = worldBoundsBox[3];
}

// Rotates the corners of the local box and boxes the result, which can be larger than the polygon
// but does not cut it. A box from -1 to 1 turned by 45 degrees reaches about 1.41 each way. The
// matrix gives its rotation about z and its origin.
void GraphicsObjecte::updateBounds()
{
    const btTransform matrix = getMatrix();
    const float a = rotationAboutZ(matrix);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float corners[4][2] = {{localBoundsBox[0], localBoundsBox[1]},
                                 {localBoundsBox[0], localBoundsBox[3]},
                                 {localBoundsBox[2], localBoundsBox[3]},
                                 {localBoundsBox[2], localBoundsBox[1]}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i)
    {
        const float x = c * corners[i][0] - s * corners[i][1];
        const float y = s * corners[i][0] + c * corners[i][1];
        // The first corner replaces the zero, which would otherwise pull the box toward the
        // origin.
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    // A layer that drifts slower than the world is shifted to where it appears on the screen.
    float cameraX, cameraY;
    currentCameraPosition(cameraX, cameraY);
    // With parallax 0.25, the camera at x = 100 and the object at x = 10, the shift is 75 + 10 =
    // 85. For a parallax other than 1 the box thus goes out of date when the camera moves.
    const float shiftX = (1.0f - parallax()) * cameraX + matrix.getOrigin().x();
    const float shiftY = (1.0f - parallax()) * cameraY + matrix.getOrigin().y();
    worldBoundsBox[0] = shiftX + minX;
    worldBoundsBox[1] = shiftY + minY;
    worldBoundsBox[2] = shiftX + maxX;
    worldBoundsBox[3] = shiftY + maxY;
}

// Run this after changing vertices and before updateBounds, which reads its result. A polygon
// without vertices gets a box of zero size at the origin.
void GraphicsObjecte::localBounds()
{
    const size_t count = polygon.positions.size() / 2;
    if (count == 0)
    {
        std::fill(localBoundsBox, localBoundsBox + 4, 0.0f);
        return;
    }
    localBoundsBox[0] = localBoundsBox[2] = polygon.positions[0];
    localBoundsBox[1] = localBoundsBox[3] = polygon.positions[1];
    for (size_t k = 1; k < count; ++k)
    {
        localBoundsBox[0] = std::min(localBoundsBox[0], polygon.positions[2 * k]);
        localBoundsBox[2] = std::max(localBoundsBox[2], polygon.positions[2 * k]);
        localBoundsBox[1] = std::min(localBoundsBox[1], polygon.positions[2 * k + 1]);
        localBoundsBox[3] = std::max(localBoundsBox[3], polygon.positions[2 * k + 1]);
    }
}

namespace {
struct VertexRange
{
    float minX, minY, maxX, maxY;
};

// An empty list gives four zeros, so callers see a range of zero size.
VertexRange vertexRange(const std::vector<float>& positions)
{
    VertexRange r{0, 0, 0, 0};
    for (size_t k = 0; k + 1 < positions.size(); k += 2)
    {
        const float x = positions[k];
        const float y = positions[k + 1];
        r.minX = k == 0 ? x : std::min(r.minX, x);
        r.maxX = k == 0 ? x : std::max(r.maxX, x);
        r.minY = k == 0 ? y : std::min(r.minY, y);
        r.maxY = k == 0 ? y : std::max(r.maxY, y);
    }
    return r;
}

// One texel per 2 world units, fixed in the world.
float worldCoordinate(float worldValue, int texels)
{
    // For 64 texels this is (value - 32) / 128: 32 maps to 0 and 160 to 1, so the texture repeats
    // every 128 units.
    return (worldValue - texels / 2.0f) / (2.0f * texels);
}

// Edge texels are sampled at their centres. A polygon without extent on this axis samples the middle.
float boundsCoordinate(float value, float low, float range, int texels)
{
    // The negated test also catches a NaN range and keeps the division below from dividing by
    // zero.
    if (!(range > 0.0f))
        return 0.5f;
    // Half a texel, measured in the polygon's units. With a range of 100 and 50 texels it is 1, so
    // the low edge maps to 0.01 and the high edge to 0.99, the centres of the first and last
    // texels.
    const float half = range / (2.0f * texels);
    const float d = value - low;
    return (d < half ? half : d - half) / range;
}
} // namespace

// Texture coordinates come from where the vertices stand in the world, so neighbouring polygons
// with the same texture join without a seam. Moving or turning the object calls for mapping again.
void GraphicsObjecte::mapTextureToWorld()
{
    // Starting at 1 avoids a division by zero should the size be left unset.
    int w = 1, h = 1;
    TextureManager::getInstance()->getSize(polygon.textureId, w, h);
    const btTransform& origin = getOrigin();
    const float a = rotationAboutZ(origin);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float ox = origin.getOrigin().x();
    const float oy = origin.getOrigin().y();
    polygon.texcoords.resize(polygon.positions.size());
    for (size_t k = 0; k + 1 < polygon.positions.size(); k += 2)
    {
        const float x = polygon.positions[k];
        const float y = polygon.positions[k + 1];
        polygon.texcoords[k] = worldCoordinate(c * x - s * y + ox, w);
        polygon.texcoords[k + 1] = worldCoordinate(s * x + c * y + oy, h);
    }
}

// Stretches the texture over the polygon's own extent. The range is taken from the vertices
// directly, so localBounds need not have run, and the object's position has no effect.
void GraphicsObjecte::mapTextureToBounds()
{
    int w = 1, h = 1;
    TextureManager::getInstance()->getSize(polygon.textureId, w, h);
    const VertexRange r = vertexRange(polygon.positions);
    polygon.texcoords.resize(polygon.positions.size());
    for (size_t k = 0; k + 1 < polygon.positions.size(); k += 2)
    {
        polygon.texcoords[k] = boundsCoordinate(polygon.positions[k], r.minX, r.maxX - r.minX, w);
        polygon.texcoords[k + 1] = boundsCoordinate(polygon.positions[k + 1], r.minY, r.maxY - r.minY, h);
    }
}

void GraphicsObjecte::mapTextureMixed()
{
    int w = 1, h = 1;
    TextureManager::getInstance()->getSize(polygon.textureId, w, h);
    const btTransform& origin = getOrigin();
    const float a = rotationAboutZ(origin);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float ox = origin.getOrigin().x();
    const VertexRange r = vertexRange(polygon.positions);
    polygon.texcoords.resize(polygon.positions.size());
    for (size_t k = 0; k + 1 < polygon.positions.size(); k += 2)
    {
        const float x = polygon.positions[k];
        const float y = polygon.positions[k + 1];
        polygon.texcoords[k] = worldCoordinate(c * x - s * y + ox, w);
        // Height is fitted in local space, using y before rotation, while x above follows the
        // world.
        polygon.texcoords[k + 1] = boundsCoordinate(y, r.minY, r.maxY - r.minY, h);
    }
}

void GraphicsObjecte::updateTexcoords()
{
    using Mapping = void (GraphicsObjecte::*)();
    // The order has to match the numeric texture modes, which index this table. The functions are
    // virtual, so a call through the pointer still reaches a subclass's override.
    static const Mapping mappings[] = {
        &GraphicsObjecte::mapTextureToBounds, // kTextureFitBounds
        &GraphicsObjecte::mapTextureToWorld,  // kTextureTileWorld
        &GraphicsObjecte::mapTextureMixed,    // kTextureTileXFitY
    };
    polygon.texcoords.resize(polygon.positions.size());
    const int mode = polygon.textureMode;
    assert(mode >= 0 && mode < 3);
    // Where asserts are compiled out, a mode outside 0 to 2 skips the mapping: existing
    // coordinates stay and added ones are zero.
    if (mode >= 0 && mode < 3)
        (this->*mappings[mode])();
}

void GraphicsObjecte::centerVertices()
{
    // The qualified calls skip overrides, so the vertices themselves are measured and moved. An x
    // range of 2 to 6 has its centre at 4 and becomes -2 to 2.
    const btVector3 center = GraphicsObjecte::getCenter();
    GraphicsObjecte::move(-center.x(), -center.y());
}

btVector3 GraphicsObjecte::getCenter()
{
    // This is the middle of the bounding box, not the average of the vertices: x values 0, 0 and 9
    // give 4.5, not 3.
    const VertexRange r = vertexRange(polygon.positions);
    return btVector3((r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2, 0);
}

void GraphicsObjecte::setOutline(bool flag)
{
    outline = flag;
}

void GraphicsObjecte::setColor(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    // Existing entries are overwritten but none are added, so a polygon without a colour list
    // stays white.
    for (size_t k = 0; k < polygon.colors.size(); ++k)
        polygon.colors[k] = colour[k % 4];
}

void GraphicsObjecte::getColor(float& r, float& g, float& b, float& a)
{
    // Reports the first vertex's colour. A component missing from the list keeps the caller's
    // value, so the arguments need values beforehand.
    r = vertexValue(polygon.colors, 0, r);
    g = vertexValue(polygon.colors, 1, g);
    b = vertexValue(polygon.colors, 2, b);
    a = vertexValue(polygon.colors, 3, a);
}
