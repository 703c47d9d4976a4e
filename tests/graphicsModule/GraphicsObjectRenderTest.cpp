/*
 * Draws squares and a screen quad into a real OpenGL window, then reads pixels back to check
 * culling, tinting, outlines and colours. SetUp prepares a black window with a fixed projection,
 * so a pixel that nothing has covered reads 0. The tests then adjust the shared render context,
 * build objects, render them and capture the window, in that order. Culling compares an object's
 * world bounds with the context's visible rectangle, so both must be set before render.
 */
#include "GraphicsTestSupport.h"
#include "TestGlWindow.h"

#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/TransformGraphicsObject.h"

#include <GL/gl.h>
#include <algorithm>
#include <memory>

namespace {
// Polygons drawn straight into the test window, without the graphics module: no camera, so world
// coordinates are the 1280 by 800 virtual screen's.
class PolygonDrawTest : public GraphicsTest
{
protected:
    // A failed ASSERT here is fatal, so googletest skips the test body and nothing is drawn
    // without a window. The projection matches the viewport, which makes one world unit one pixel.
    void SetUp() override
    {
        GraphicsTest::SetUp();
        ASSERT_TRUE(openTestWindow()) << "no window: run under xvfb-run";
        glViewport(0, 0, 1280, 800);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1280, 0, 800, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (GLenum state : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_SCISSOR_TEST})
            glDisable(state);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Takes the lower left corner, while the polygon itself is built around its centre:
    // square(200, 400, 100, ...) is placed at (250, 450) and covers x 200 to 300, y 400 to 500.
    // updateBounds must follow, because the world box is what culling looks at.
    std::unique_ptr<TransformGraphicsObject> square(float x0, float y0, float side, float depth, float grey)
    {
        auto object = std::make_unique<TransformGraphicsObject>(
            makeRectPolygon(side / 2, side / 2, -1, depth, 1, kTextureTileWorld, grey, grey, grey, 1), x0 + side / 2,
            y0 + side / 2);
        object->updateBounds();
        return object;
    }
};

TEST_F(PolygonDrawTest, TouchingTheVisibleEdgeIsDrawnJustOutsideIsNot)
{
    RenderContext& context = renderContext();
    context.visibleLeft = 300;
    context.visibleRight = 1280;
    context.visibleBottom = 0;
    context.visibleTop = 800;

    auto touching = square(200, 400, 100, 0, 1);     // right edge at 300
    auto outside = square(199.999f, 200, 100, 0, 1); // right edge 0.001 short of it
    auto* touchingSteps = new CountingModifier(0);
    auto* outsideSteps = new CountingModifier(0);
    // The polygon takes over the raw pointer, so the counters may be read only while the two
    // objects are alive.
    touching->polygon.modifiers.push_back(touchingSteps);
    outside->polygon.modifiers.push_back(outsideSteps);
    touching->render();
    outside->render();

    const Screenshot shot = Screenshot::capture();
    shot.save("polygon_culling");
    EXPECT_EQ(shot.at(250, 450, 0), 255) << "touching the visible rectangle counts as visible";
    EXPECT_EQ(shot.at(250, 250, 0), 0) << "culled";
    EXPECT_EQ(touchingSteps->applied, 1);
    EXPECT_EQ(outsideSteps->applied, 1) << "a culled object's animation still runs";
}

TEST_F(PolygonDrawTest, TintOutlineAndScreenQuads)
{
    RenderContext& context = renderContext();
    context.ambient[0] = context.ambient[1] = context.ambient[2] = 0.2f;

    auto lit = square(100, 500, 100, 1, 1);      // depth 1: keeps its colour
    auto front = square(300, 500, 100, 1.2f, 1); // in front of the light map: tinted
    auto unlit = square(500, 500, 100, 1.2f, 1);
    unlit->unlit = true;
    // Black on a black background: only the outline can show up, and the interior sample must stay
    // 0.
    auto outlined = square(700, 500, 100, 0, 0);
    outlined->setOutline(true);
    // Drawn before the visible rectangle is moved to x = -5000 below, which would cull these world
    // squares.
    for (auto* object : {lit.get(), front.get(), unlit.get(), outlined.get()})
        object->render();

    // A screen quad ignores the world's visible rectangle and the ambient colour.
    context.visibleLeft = context.visibleRight = -5000;
    InterfaceGraphicsObject quad(900, 500, 1000, 600, -1);
    quad.setDepth(5);
    quad.setColor(0, 0, 1, 1);
    quad.render();

    const Screenshot shot = Screenshot::capture();
    shot.save("polygon_tint_outline");
    struct Sample
    {
        const char* name;
        int x, y;
        int rgb[3];
    };
    // The ambient 0.2 turns white into 0.2 * 255 = 51 at depth 1.2, unless the object is unlit.
    const Sample samples[] = {
        {"depth 1", 150, 550, {255, 255, 255}},
        {"depth 1.2", 350, 550, {51, 51, 51}},
        {"depth 1.2 unlit", 550, 550, {255, 255, 255}},
        {"outlined interior", 750, 550, {0, 0, 0}},
        {"screen quad", 950, 550, {0, 0, 255}},
    };
    for (const Sample& s : samples)
    {
        SCOPED_TRACE(s.name);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shot.at(s.x, s.y, c), s.rgb[c], 2);
    }
    // The loop runs along x = 700, which lies between two pixel columns.
    EXPECT_EQ(std::max(shot.at(699, 550, 1), shot.at(700, 550, 1)), 255) << "white outline";
}
} // namespace
