/*
 * Checks the numbers behind drawing without opening a window: glyph cells, texture coordinates,
 * bounds, vertex operations, shadow strips and the part of render that runs for culled objects.
 * Small polygons are built by hand or by the module's factories, and textures are registered with
 * just a name and a size. Most tests place an object, call the update that derives the data, then
 * read the result, since texture coordinates and world bounds are refreshed by explicit calls. The
 * suites share one fixture under several names, and with it the render context, which some tests
 * change.
 */
#include "GraphicsTestSupport.h"

#include "core/Config.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsLetter.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/ShadowLight.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "physicsModule/PhysicsObject.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
using GlyphTest = GraphicsTest;
using TextureMappingTest = GraphicsTest;
using BoundsTest = GraphicsTest;
using ShadowTest = GraphicsTest;
using PolygonRenderTest = GraphicsTest;

// Builds a polygon from x, y pairs. The arrays must agree in length: n floats are n / 2 vertices,
// which need 2n colour floats (four per vertex) and n texture floats (two per vertex). A triangle
// has 6, 12 and 6. The sizes are taken from data.positions because the parameter has already been
// moved from.
PolygonData polygonOf(std::vector<float> positions, float depth = 0.0f, int textureId = -1)
{
    PolygonData data;
    data.positions = std::move(positions);
    data.colors.assign(2 * data.positions.size(), 1.0f);
    data.texcoords.assign(data.positions.size(), 0.0f);
    data.depth = depth;
    data.textureId = textureId;
    return data;
}

// The angle is in radians and turns about z, the third argument of Bullet's setEulerZYX; positive
// is counterclockwise, so a quarter turn takes (1, 0) to (0, 1).
btTransform rotatedBy(float angle, float x, float y, float z)
{
    btTransform t;
    t.setIdentity();
    t.getBasis().setEulerZYX(0, 0, angle);
    t.setOrigin(btVector3(x, y, z));
    return t;
}

// Absolute tolerance for values around one. Bounds near 100 are compared more loosely, since
// neighbouring floats are already about 8e-6 apart there.
constexpr float kTol = 1e-5f;

// ---------------------------------------------------------------- glyphs

TEST_F(GlyphTest, CellsOfTheFontIncludingSignedHighBytes)
{
    struct Case
    {
        unsigned char code;
        float uLeft, uRight, vBottom, vTop;
    };
    // The font is a 16 by 16 grid that starts with the space at the top left, and each cell is
    // inset by 0.0059 on its sides. 'A' is 65 - 32 = 33, so column 1, row 2: u starts at 16 / 256
    // and the top edge is 1 - 2 / 16 = 224 / 256, both before the inset.
    const Case cases[] = {
        {' ', 0.0059f, 16 / 256.0f - 0.0059f, 240 / 256.0f + 0.0059f, 1.0f - 0.0059f},
        {'A', 16 / 256.0f + 0.0059f, 32 / 256.0f - 0.0059f, 208 / 256.0f + 0.0059f, 224 / 256.0f - 0.0059f},
        {'/', 240 / 256.0f + 0.0059f, 1.0f - 0.0059f, 240 / 256.0f + 0.0059f, 1.0f - 0.0059f},
        {'0', 0.0059f, 16 / 256.0f - 0.0059f, 224 / 256.0f + 0.0059f, 240 / 256.0f - 0.0059f},
        {'~', 224 / 256.0f + 0.0059f, 240 / 256.0f - 0.0059f, 160 / 256.0f + 0.0059f, 176 / 256.0f - 0.0059f},
        // -42 as a signed byte: column -10, row -4, one row lower than unsigned arithmetic would give.
        {0xD6, -0.6191f, -0.5684f, 1.1934f, 1.2441f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.code));
        // The table holds unsigned codes so that 0xD6 fits; the cast makes it -42 where char is
        // signed, which the last row relies on.
        const GraphicsLetter::Glyph g = GraphicsLetter::glyphOf(static_cast<char>(c.code));
        EXPECT_NEAR(g.uLeft, c.uLeft, 1e-4f);
        EXPECT_NEAR(g.uRight, c.uRight, 1e-4f);
        EXPECT_NEAR(g.vBottom, c.vBottom, 1e-4f);
        EXPECT_NEAR(g.vTop, c.vTop, 1e-4f);
    }
}

TEST_F(GlyphTest, LetterQuadCarriesGlyphColourAndFontTexture)
{
    // The constructor below is given no texture id, so the letter has to arrive at the one
    // registered here under the font's name.
    const int font = addFakeTexture(kFontTexture, 256, 256);
    GraphicsLetter letter(10, 20, 46, 56, 'A', 0.5f, 0.25f, 1.0f, 0.75f);
    const GraphicsLetter::Glyph g = GraphicsLetter::glyphOf('A');
    // Corner order is lower left, upper left, upper right, lower right. Exact comparison is fine
    // because both sides come from the same glyphOf result.
    const std::vector<float> expected = {g.uLeft, g.vBottom, g.uLeft, g.vTop, g.uRight, g.vTop, g.uRight, g.vBottom};
    EXPECT_EQ(letter.polygon.texcoords, expected);
    EXPECT_EQ(letter.texture(), font);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(letter.polygon.colors[4 * k], 0.5f);
        EXPECT_FLOAT_EQ(letter.polygon.colors[4 * k + 3], 0.75f);
    }
    EXPECT_FLOAT_EQ(letter.left(), 10);
    EXPECT_FLOAT_EQ(letter.right(), 46);
    EXPECT_FLOAT_EQ(letter.bottom(), 20);
    EXPECT_FLOAT_EQ(letter.top(), 56);
}

// ---------------------------------------------------------------- texture mapping

TEST_F(TextureMappingTest, FitToBoundsSamplesEdgeTexelCentres)
{
    // The outer vertices land half a texel inside the image: 0.5 / 32 = 1 / 64 across and 0.5 / 16
    // = 1 / 32 up, with the far side at one minus that.
    const int tex = addFakeTexture("wall.tga", 32, 16);
    TransformGraphicsObject rect(makeRectPolygon(32, 16, tex, 0, 1, kTextureFitBounds, 1, 1, 1, 1), 0, 0);
    rect.updateTexcoords();
    // Vertices: lower left, upper left, upper right, lower right.
    const std::vector<float> expected = {1 / 64.0f,  1 / 32.0f,  1 / 64.0f,  31 / 32.0f,
                                         63 / 64.0f, 31 / 32.0f, 63 / 64.0f, 1 / 32.0f};
    ASSERT_EQ(rect.polygon.texcoords.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rect.polygon.texcoords[i], expected[i], kTol) << i;
}

// Fitting divides by the polygon's extent, which is 0 across a vertical line and in both
// directions for a single point. Such an axis must yield 0.5 for its coordinate, while the other
// axis is fitted as usual: the vertical line still starts at v = 0.5 / 32 = 1 / 64.
TEST_F(TextureMappingTest, ZeroRangeGivesTheMiddleNeverNaN)
{
    const int tex = addFakeTexture("wall.tga", 32, 32);
    struct Case
    {
        const char* name;
        std::vector<float> positions;
        int mode;
        float u, v; // expected for vertex 0; NaN means "not checked"
    };
    const float any = std::nanf("");
    const Case cases[] = {
        {"vertical line fit", {5, 0, 5, 10}, kTextureFitBounds, 0.5f, 1 / 64.0f},
        {"horizontal line fit", {0, 3, 10, 3}, kTextureFitBounds, 1 / 64.0f, 0.5f},
        {"single point fit", {7, 7}, kTextureFitBounds, 0.5f, 0.5f},
        {"horizontal line mixed", {0, 3, 10, 3}, kTextureTileXFitY, any, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolygonData data = polygonOf(c.positions, 0, tex);
        data.textureMode = c.mode;
        TransformGraphicsObject object(data, 0, 0);
        object.updateTexcoords();
        for (float value : object.polygon.texcoords)
            EXPECT_FALSE(std::isnan(value));
        // NaN compares unequal to everything, itself included, so the marker has to be recognised
        // with isnan.
        if (!std::isnan(c.u))
        {
            EXPECT_NEAR(object.polygon.texcoords[0], c.u, kTol);
        }
        EXPECT_NEAR(object.polygon.texcoords[1], c.v, kTol);
    }
}

// Tiling uses the world position, not the local one: half the texture size is subtracted and the
// rest divided by twice the size. With 64 pixels, x = 32 gives u = 0 and y = 96 gives v = 64 / 128
// = 0.5. Neighbouring polygons with the same texture therefore continue one pattern.
TEST_F(TextureMappingTest, TileInWorldFollowsTheOriginAndRotation)
{
    const int tex = addFakeTexture("rock.tga", 64, 64);
    TransformGraphicsObject still(polygonOf({0, 0, 32, 0, 32, 96, 0, 96}, 0, tex), 0, 0);
    still.mapTextureToWorld();
    for (size_t k = 0; k < 4; ++k)
    {
        const float x = still.polygon.positions[2 * k];
        const float y = still.polygon.positions[2 * k + 1];
        EXPECT_NEAR(still.polygon.texcoords[2 * k], (x - 32) / 128, kTol);
        EXPECT_NEAR(still.polygon.texcoords[2 * k + 1], (y - 32) / 128, kTol);
    }

    // Turned a quarter left and placed at (10, 20): local (x, y) lies at world (10 - y, 20 + x).
    TransformGraphicsObject turned(polygonOf({4, 0, 0, 8}, 0, tex), 10, 20);
    turned.ownTransform.getBasis().setEulerZYX(0, 0, static_cast<float>(M_PI / 2));
    turned.mapTextureToWorld();
    // Local (4, 0) lies at world (10, 24), so u = -22 / 128 and v = -8 / 128. Skipping the
    // rotation would give (14, 20) instead.
    EXPECT_NEAR(turned.polygon.texcoords[0], (10 - 0 - 32) / 128.0f, kTol);
    EXPECT_NEAR(turned.polygon.texcoords[1], (20 + 4 - 32) / 128.0f, kTol);
    EXPECT_NEAR(turned.polygon.texcoords[2], (10 - 8 - 32) / 128.0f, kTol);
    EXPECT_NEAR(turned.polygon.texcoords[3], (20 + 0 - 32) / 128.0f, kTol);
}

TEST_F(TextureMappingTest, ModeChoosesTheMappingAndMissingTextureUsesOnePixel)
{
    const int tex = addFakeTexture("rock.tga", 64, 32);
    struct Case
    {
        int mode;
        float u0, v0; // vertex 0 = (-32, -16) of a 64 by 32 rectangle at the origin
    };
    // The mixed mode takes u from world tiling and v from fitting. For this vertex tiling gives
    // -64 / 128 = -0.5, fitting v gives 0.5 / 32 = 1 / 64.
    const Case cases[] = {
        {kTextureFitBounds, 1 / 128.0f, 1 / 64.0f},
        {kTextureTileWorld, (-32 - 32) / 128.0f, (-16 - 16) / 64.0f},
        {kTextureTileXFitY, (-32 - 32) / 128.0f, 1 / 64.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        TransformGraphicsObject rect(makeRectPolygon(32, 16, tex, 0, 1, c.mode, 1, 1, 1, 1), 0, 0);
        // Starting from an empty array shows that updateTexcoords sizes it itself; the size is
        // then asserted before indexing.
        rect.polygon.texcoords.clear();
        rect.updateTexcoords();
        ASSERT_EQ(rect.polygon.texcoords.size(), rect.polygon.positions.size());
        EXPECT_NEAR(rect.polygon.texcoords[0], c.u0, kTol);
        EXPECT_NEAR(rect.polygon.texcoords[1], c.v0, kTol);
    }

    TransformGraphicsObject untextured(makeRectPolygon(2, 2, -1, 0, 1, kTextureTileWorld, 1, 1, 1, 1), 0, 0);
    // Capture surrounds just this one call, so the comparison also fails if the message is printed
    // twice or anything else is written. With a size of one pixel the tiling formula becomes (x -
    // 0.5) / 2.
    testing::internal::CaptureStdout();
    untextured.updateTexcoords();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "missing texture -1\n");
    EXPECT_NEAR(untextured.polygon.texcoords[0], (-2 - 0.5f) / 2, kTol);
}

// ---------------------------------------------------------------- bounds and geometry

TEST_F(BoundsTest, WorldBoxFollowsRotationOriginAndParallax)
{
    // The camera stands at (200, 100). The first box has parallax 1 and must not be shifted by it;
    // the second has 0.5 and moves by (1 - 0.5) * 200 = 100 and 50.
    FreeCamera camera(200, 100, 1);
    renderContext().camera = &camera;

    // A 20 by 10 box turned a quarter at (100, 50) stands 10 wide and 20 high.
    TransformGraphicsObject box(makeRectPolygon(10, 5, -1, 0, 1, kTextureTileWorld, 1, 1, 1, 1), 100, 50);
    box.ownTransform.getBasis().setEulerZYX(0, 0, static_cast<float>(M_PI / 2));
    box.updateBounds();
    float minX, minY, maxX, maxY;
    box.getBounds(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, 95, 1e-3f);
    EXPECT_NEAR(maxX, 105, 1e-3f);
    EXPECT_NEAR(minY, 40, 1e-3f);
    EXPECT_NEAR(maxY, 60, 1e-3f);

    // A layer at half parallax is placed where it appears: shifted by half the camera position.
    TransformGraphicsObject far(makeRectPolygon(10, 5, -1, 0, 0.5f, kTextureTileWorld, 1, 1, 1, 1), 0, 0);
    far.updateBounds();
    far.getBounds(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, 100 - 10, 1e-3f);
    EXPECT_NEAR(maxX, 100 + 10, 1e-3f);
    EXPECT_NEAR(minY, 50 - 5, 1e-3f);
    EXPECT_NEAR(maxY, 50 + 5, 1e-3f);
}

TEST_F(BoundsTest, LocalBoxCenterAndUncomputedBounds)
{
    TransformGraphicsObject tri(polygonOf({2, 3, 10, -1, 6, 7}), 0, 0);
    EXPECT_FLOAT_EQ(tri.localBoundsBox[0], 2);
    EXPECT_FLOAT_EQ(tri.localBoundsBox[1], -1);
    EXPECT_FLOAT_EQ(tri.localBoundsBox[2], 10);
    EXPECT_FLOAT_EQ(tri.localBoundsBox[3], 7);
    // Not yet placed in the world: the box contains everything, so nothing is culled by mistake.
    EXPECT_EQ(tri.worldBoundsBox[0], kUnboundedLow);
    EXPECT_EQ(tri.worldBoundsBox[3], kUnboundedHigh);

    // Moves the vertices by (-6, -3), the middle of the local box 2 to 10 by -1 to 7, so that the
    // centre becomes the local origin.
    tri.centerVertices();
    const btVector3 center = tri.getCenter();
    EXPECT_FLOAT_EQ(center.x(), 0);
    EXPECT_FLOAT_EQ(center.y(), 0);
    EXPECT_FLOAT_EQ(tri.polygon.positions[0], 2 - 6);
    EXPECT_FLOAT_EQ(tri.polygon.positions[1], 3 - 3);

    // With no vertices there is nothing to take a minimum of, and the local box must come out as
    // zeros.
    TransformGraphicsObject empty(PolygonData(), 0, 0);
    for (float value : empty.localBoundsBox)
        EXPECT_EQ(value, 0.0f);
}

TEST_F(BoundsTest, VertexOperationsAndWhereEachClassKeepsItsPosition)
{
    TransformGraphicsObject placed(polygonOf({1, 0, 0, 1}), 5, 6);
    placed.move(1, 2);
    // Despite its name, setPosition adds to the current position here: (5, 6) plus (1, 2) plus (1,
    // 1) ends at (7, 9).
    placed.setPosition(1, 1);
    EXPECT_FLOAT_EQ(placed.getOrigin().getOrigin().x(), 7);
    EXPECT_FLOAT_EQ(placed.getOrigin().getOrigin().y(), 9);
    EXPECT_FLOAT_EQ(placed.polygon.positions[0], 1) << "a placed polygon moves its transform, not its vertices";

    // This class changes the vertices themselves. (1, 0) is moved to (2, 2), turned a quarter left
    // to (-2, 2), and turned back to (2, 2) by the last transform, whose offset of 100 must leave
    // no trace.
    PhysicsGraphicsObject bound(polygonOf({1, 0, 0, 1}, 0.5f), nullptr);
    bound.move(1, 2);
    EXPECT_FLOAT_EQ(bound.polygon.positions[0], 2);
    EXPECT_FLOAT_EQ(bound.polygon.positions[3], 3);
    bound.rotate(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(bound.polygon.positions[0], -2, kTol);
    EXPECT_NEAR(bound.polygon.positions[1], 2, kTol);
    bound.transform(rotatedBy(static_cast<float>(-M_PI / 2), 100, 100, 100));
    EXPECT_NEAR(bound.polygon.positions[0], 2, kTol) << "the origin of the transform is ignored";
    EXPECT_NEAR(bound.polygon.positions[1], 2, kTol);

    // Without a body the drawing transform is the local one with the depth in origin z.
    bound.setTransform(rotatedBy(0, 3, 4, 0));
    const btTransform m = bound.getMatrix();
    EXPECT_FLOAT_EQ(m.getOrigin().x(), 3);
    EXPECT_FLOAT_EQ(m.getOrigin().z(), 0.5f);
    EXPECT_FLOAT_EQ(bound.getOrigin().getOrigin().x(), 0) << "identity without a body";

    // The arguments are left, bottom, right, top. After the move the quad spans 110 to 150 by 190
    // to 220, and the point (110, 220) is its upper left corner, so edges count as inside.
    InterfaceGraphicsObject quad(100, 200, 140, 230, -1);
    quad.setDepth(7);
    quad.move(10, -10);
    EXPECT_FLOAT_EQ(quad.left(), 110);
    EXPECT_FLOAT_EQ(quad.right(), 150);
    EXPECT_FLOAT_EQ(quad.bottom(), 190);
    EXPECT_FLOAT_EQ(quad.top(), 220);
    EXPECT_FLOAT_EQ(quad.getDepth(), 7) << "moving keeps the depth";
    EXPECT_TRUE(quad.containsPoint(110, 220));
    EXPECT_FALSE(quad.containsPoint(150.01f, 200));
    EXPECT_FLOAT_EQ(quad.parallax(), 0);
}

TEST_F(BoundsTest, BodyPolygonsDrawWithTheBodyThenTheirLocalTransform)
{
    // Declared before the part that points to it, so it is destroyed after the part. The body's
    // simulated transform and its renderTransform get the same placement, which keeps the expected
    // matrix independent of which of them is read.
    std::unique_ptr<PhysicsObject> body(PhysicsObject::makeBoxBody(0, 0, 1, 1, 0, 0.5f, 0));
    const btTransform placed = rotatedBy(static_cast<float>(M_PI / 2), 100, 0, 0);
    body->body->setWorldTransform(placed);
    body->renderTransform = rotatedBy(static_cast<float>(M_PI / 2), 100, 0, 0);

    PhysicsGraphicsObject part(makeRectPolygon(5, 5, -1, 0.25f, 1, kTextureTileWorld, 1, 1, 1, 1), nullptr);
    part.setPhysicsObject(body.get());
    part.setTransform(rotatedBy(0, 10, 0, 0));
    const btTransform m = part.getMatrix();
    // The local offset is turned with the body: (10, 0) becomes (0, 10).
    EXPECT_NEAR(m.getOrigin().x(), 100, 1e-4f);
    EXPECT_NEAR(m.getOrigin().y(), 10, 1e-4f);
    EXPECT_NEAR(m.getOrigin().z(), 0.25f, 1e-6f);
    EXPECT_EQ(&part.getOrigin(), &body->body->getWorldTransform()) << "the body's current transform itself";

    // The 10 by 10 square is centred at (100, 10) after both transforms, hence 95 on the left and
    // 15 at the top.
    part.updateBounds();
    float minX, minY, maxX, maxY;
    part.getBounds(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, 95, 1e-3f);
    EXPECT_NEAR(maxY, 15, 1e-3f);
}

TEST_F(BoundsTest, CirclesStartAtTheTopRunClockwiseAndStayFiniteWhenTiny)
{
    const PolygonData circle = makeCirclePolygon(64, -1, 0, 1, kTextureTileWorld, 1, 0, 0, 1);
    ASSERT_GE(circle.vertexCount(), 3);
    EXPECT_NEAR(circle.positions[0], 0, kTol);
    EXPECT_NEAR(circle.positions[1], 64, kTol);
    EXPECT_GT(circle.positions[2], 0) << "the second point lies to the right of the top: clockwise";
    // The angle step shrinks as the logarithm of the radius grows: for 64 it is the full circle
    // over 5 * 4.159 + 5 = 25.79, which gives 26 points. One point of slack allows for rounding at
    // the closing end.
    const int expectedCount = static_cast<int>(6.28318f / (6.28318f / (5 * std::log(64.0f) + 5))) + 1;
    EXPECT_NEAR(circle.vertexCount(), expectedCount, 1);
    EXPECT_EQ(circle.colors.size(), 4u * circle.vertexCount());

    // These radii break the step formula: 5 * ln(r) + 5 is about -1.02 for 0.3, about 0 for 1 / e
    // and minus infinity for 0. The circle must still end after a few finite points.
    for (float radius : {0.3f, 1.0f / 2.7182817f, 0.0f})
    {
        SCOPED_TRACE(radius);
        const PolygonData tiny = makeCirclePolygon(radius, -1, 0, 1, kTextureTileWorld, 1, 1, 1, 1);
        EXPECT_GE(tiny.vertexCount(), 1);
        EXPECT_LE(tiny.vertexCount(), 3);
        for (float value : tiny.positions)
            EXPECT_TRUE(std::isfinite(value));
    }
}

// ---------------------------------------------------------------- shadows

ShadowLight lightAt(float x, float y, float z = 0, float size = 1)
{
    // The light's box is fixed at -100 to 100 and does not follow the point, so a test with a
    // light farther out has to widen it.
    ShadowLight light;
    light.point = btVector3(x, y, z);
    light.size = size;
    light.minX = -100;
    light.minY = -100;
    light.maxX = 100;
    light.maxY = 100;
    return light;
}

// Corners run counterclockwise from the origin, so vertex k matches corners[k] in the silhouette
// test and local equals world position. The world box is computed here because shadowStrip
// compares it with the light's box.
std::unique_ptr<TransformGraphicsObject> unitSquare(float depth = 0, int textureId = -1)
{
    auto square =
        std::make_unique<TransformGraphicsObject>(polygonOf({0, 0, 1, 0, 1, 1, 0, 1}, depth, textureId), 0, 0);
    square->updateBounds();
    return square;
}

TEST_F(ShadowTest, SilhouetteRunsOverTheEdgesFacingAwayInVertexOrder)
{
    struct Case
    {
        const char* name;
        float lx, ly;
        std::vector<int> vertices;
    };
    // From below, just the bottom edge 0-1 faces the light. The edges from 1, 2 and 3 face away,
    // so the strip starts at 1 and ends at 0, the far end of the last of them.
    const Case cases[] = {
        {"below", 0.5f, -10, {1, 2, 3, 0}},
        {"above", 0.5f, 10, {3, 0, 1, 2}},
        {"right", 10, 0.5f, {2, 3, 0, 1}},
        // Only an end is found: the start stays at vertex 0.
        {"left", -10, 0.5f, {0, 1, 2, 3}},
    };
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto square = unitSquare();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<btVector3> strip;
        ASSERT_TRUE(square->shadowStrip(lightAt(c.lx, c.ly), strip));
        // Two points per vertex: the even entry is the vertex itself, the odd one its copy pushed
        // away from the light.
        ASSERT_EQ(strip.size(), 2 * c.vertices.size());
        for (size_t i = 0; i < c.vertices.size(); ++i)
        {
            EXPECT_FLOAT_EQ(strip[2 * i].x(), corners[c.vertices[i]][0]);
            EXPECT_FLOAT_EQ(strip[2 * i].y(), corners[c.vertices[i]][1]);
        }
    }
}

TEST_F(ShadowTest, FarEdgeIsPushedAwayFromTheLightByItsSizeOverTheDistance)
{
    auto square = unitSquare();
    for (float lightZ : {0.0f, 3.0f})
    {
        SCOPED_TRACE(lightZ);
        std::vector<btVector3> strip;
        ASSERT_TRUE(square->shadowStrip(lightAt(0.5f, -10, lightZ, 2), strip));
        // First emitted vertex is (1, 0); the distance includes the depth difference.
        const float d = std::sqrt(0.25f + 100.0f + lightZ * lightZ);
        // The push is size * 80.5 along the direction from the light, here (0.5, 10) / d. At light
        // height 0, d = 10.01 and the point lands near (9.04, 160.8); at height 3, d = 10.45
        // shortens the push to about (8.70, 154.0).
        EXPECT_NEAR(strip[1].x(), 1 + 2 * 80.5f * 0.5f / d, 1e-3f);
        EXPECT_NEAR(strip[1].y(), 0 + 2 * 80.5f * 10.0f / d, 1e-3f);
        EXPECT_FLOAT_EQ(strip[1].z(), 0);
    }
    // A light on a vertex has no direction: the strip stays finite.
    std::vector<btVector3> strip;
    // The return value is ignored on purpose: either answer is accepted, as long as the zero
    // distance does not put NaN or infinity into the strip.
    square->shadowStrip(lightAt(1, 0), strip);
    for (const btVector3& p : strip)
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

TEST_F(ShadowTest, LaterSilhouetteChangesReplaceEarlierOnes)
{
    // Edges facing, away, facing, away, facing for a light far below: the last change of each kind wins.
    TransformGraphicsObject zigzag(polygonOf({0, 0, 4, 0, 2, 1, 3, 2, 0, 3}), 0, 0);
    zigzag.updateBounds();
    std::vector<btVector3> strip;
    ShadowLight light = lightAt(0, -1000);
    light.minY = -2000;
    ASSERT_TRUE(zigzag.shadowStrip(light, strip));
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_FLOAT_EQ(strip[0].x(), 3);
    EXPECT_FLOAT_EQ(strip[0].y(), 2);
    EXPECT_FLOAT_EQ(strip[2].x(), 0);
    EXPECT_FLOAT_EQ(strip[2].y(), 3);
}

TEST_F(ShadowTest, WhoCastsAShadow)
{
    struct Case
    {
        const char* name;
        float depth;
        int castsShadow;
        float lightMinX; // light box from here to 100 in x
        bool casts;
    };
    // Depth limits are inclusive at -1 and 1, and so is the box test: the square ends at x = 1, so
    // a light box starting at 1 still touches and one at 1.001 does not.
    const Case cases[] = {
        {"in the plane", 0, 1, -100, true},       {"at depth 1", 1, 1, -100, true},
        {"at depth -1", -1, 1, -100, true},       {"at depth 1.5", 1.5f, 1, -100, false},
        {"at depth -1.5", -1.5f, 1, -100, false}, {"flag cleared", 0, 0, -100, false},
        {"light box touches", 0, 1, 1, true},     {"light box beside", 0, 1, 1.001f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto square = unitSquare(c.depth);
        square->setCastsShadow(c.castsShadow);
        ShadowLight light = lightAt(0.5f, -10);
        light.minX = c.lightMinX;
        std::vector<btVector3> strip;
        EXPECT_EQ(square->shadowStrip(light, strip), c.casts);
        // A refused shadow must also leave the output strip untouched, here empty.
        EXPECT_EQ(strip.empty(), !c.casts);
    }

    // Light inside: every edge faces away, no silhouette.
    std::vector<btVector3> strip;
    EXPECT_FALSE(unitSquare()->shadowStrip(lightAt(0.5f, 0.5f), strip));

    // Screen quads never cast this way.
    InterfaceGraphicsObject quad(0, 0, 1, 1, -1);
    quad.updateBounds();
    EXPECT_FALSE(quad.shadowStrip(lightAt(0.5f, -10), strip));
}

TEST_F(ShadowTest, PaperSpriteCastsAShorterOutline)
{
    const int paper = addFakeTexture("pap.tga", 16, 16);
    auto square = unitSquare(0, paper);
    std::vector<btVector3> strip;
    // The light and corners are those of the "below" silhouette case, so entry 2 is vertex 2
    // itself; its y of 1 can become 0.9175 only through the texture.
    ASSERT_TRUE(square->shadowStrip(lightAt(0.5f, -10), strip));
    EXPECT_FLOAT_EQ(strip[2].y(), 0.9175f) << "vertex 2 = (1, 1) scaled in y";
}

// ---------------------------------------------------------------- what render does without drawing

TEST_F(PolygonRenderTest, ModifiersRunWhenCulledButNotWhenTheLayerIsHidden)
{
    // The rectangle is far from the small squares at the origin, so each case is culled and render
    // issues no drawing, which would need a window.
    RenderContext& context = renderContext();
    context.visibleLeft = 1000;
    context.visibleRight = 2000;
    context.visibleBottom = 1000;
    context.visibleTop = 2000;
    struct Case
    {
        const char* name;
        int niceEffects;
        float parallax;
        int applied;
    };
    const Case cases[] = {
        {"culled world layer", 1, 1.0f, 1},
        {"culled slow layer with effects", 1, 0.5f, 1},
        {"slow layer without effects", 0, 0.5f, 0},
        {"world layer without effects", 0, 1.0f, 1},
    };
    // niceEffects is a global that outlives the test. The loop uses only non-fatal expectations,
    // so a mismatch does not skip the line that restores it.
    const int savedNiceEffects = niceEffects;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        niceEffects = c.niceEffects;
        PolygonData data = makeRectPolygon(1, 1, -1, 0, c.parallax, kTextureTileWorld, 1, 1, 1, 1);
        // A new counter per case, because the object takes ownership; it is read while that object
        // is still in scope.
        auto* modifier = new CountingModifier(0);
        data.modifiers.push_back(modifier);
        TransformGraphicsObject object(data, 0, 0);
        object.updateBounds();
        object.render();
        EXPECT_EQ(modifier->applied, c.applied);
    }
    niceEffects = savedNiceEffects;
}

TEST_F(PolygonRenderTest, ColoursAndPolygonDataCopies)
{
    PolygonData data = polygonOf({0, 0, 1, 0, 1, 1});
    data.modifiers.push_back(new CountingModifier(1));
    TransformGraphicsObject object(data, 0, 0);
    object.setColor(0.1f, 0.2f, 0.3f, 0.4f);
    // Starting at -1, outside the colour values used, makes an output that getColor leaves
    // unwritten show up as a failure.
    float r = -1, g = -1, b = -1, a = -1;
    object.getColor(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 0.1f);
    EXPECT_FLOAT_EQ(a, 0.4f);
    EXPECT_FLOAT_EQ(object.polygon.colors[8 + 2], 0.3f) << "every vertex";

    // The copy leaves the modifiers with their one owner, so an object built from it cannot free them twice.
    const PolygonData copy = object.getPolygonData();
    EXPECT_TRUE(copy.modifiers.empty());
    EXPECT_EQ(copy.positions, object.polygon.positions);
}
} // namespace
