/*
 * Checks the arithmetic between window pixels and world places, and how a following camera moves.
 * The picture is a virtual screen of 1280 by 800 units, centred on the camera and divided by its
 * zoom; window size and bars are globals that the fixture sets and restores. A free camera takes
 * its view at once, while a locked one eases towards its target, its zoom goal and the pointer, a
 * tenth of the remaining way per update. The fake window layer supplies the pointer, so tests
 * place the mouse by writing its fields.
 */
#include "core/Config.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LockedCamera.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/SceneObject.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {
// A window of the given size with the given bars, put back as the tests found it.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        setWindow(1280, 800, 0, 0);
    }
    void TearDown() override { setWindow(1280, 800, 0, 0); }

    static void setWindow(int width, int height, int barX, int barY)
    {
        windowWidth = width;
        windowHeight = height;
        letterboxX = barX;
        letterboxY = barY;
    }

    FakeGlfwLayer window;
};

// The base's own behaviour, with only the abstract transform filled in.
class BareCamera : public Camera
{
public:
    void applyTransform(float) override {}
};

struct RectCase
{
    float x, y, zoom;
    float left, bottom, right, top;
};

TEST_F(CameraTest, VisibleRectFollowsPositionAndZoom)
{
    // Half the screen over the zoom is added to each side of the centre. In the last row that is
    // 640 / 0.5 = 1280 and 400 / 0.5 = 800, so left is 100 - 1280 = -1180 and bottom -50 - 800 =
    // -850.
    const RectCase cases[] = {
        {0, 0, 1, -640, -400, 640, 400},
        {0, 0, 2, -320, -200, 320, 200},
        {100, -50, 1, -540, -450, 740, 350},
        {100, -50, 0.5f, -1180, -850, 1380, 750},
    };
    for (const RectCase& c : cases)
    {
        FreeCamera camera(c.x, c.y, c.zoom);
        float left, bottom, right, top;
        camera.getVisibleRect(left, bottom, right, top);
        SCOPED_TRACE(testing::Message() << "camera " << c.x << ", " << c.y << " zoom " << c.zoom);
        EXPECT_FLOAT_EQ(left, c.left);
        EXPECT_FLOAT_EQ(bottom, c.bottom);
        EXPECT_FLOAT_EQ(right, c.right);
        EXPECT_FLOAT_EQ(top, c.top);
    }
}

// Pixels count down from the window's top while world y grows upward, so a larger py gives a
// smaller worldY.
struct PixelCase
{
    int windowWidth, windowHeight, barX, barY;
    int px, py;
    float worldX, worldY;
};

TEST_F(CameraTest, ScreenToWorldMapsWindowPixelsThroughTheLetterbox)
{
    // Camera at (10, 20), zoom 2: the virtual screen's corner (0, 800) is world (10 - 320, 20 + 200).
    const PixelCase cases[] = {
        {1280, 800, 0, 0, 640, 400, 10, 20},
        {1280, 800, 0, 0, 0, 0, -310, 220},
        {1280, 800, 0, 0, 1280, 800, 330, -180},
        // Bars of 80 pixels left and right: the picture starts at pixel 80.
        {1440, 800, 80, 0, 80, 0, -310, 220},
        {1440, 800, 80, 0, 1360, 800, 330, -180},
        // A pointer on the bar maps beyond the picture's edge.
        {1440, 800, 80, 0, 0, 400, -350, 20},
        {1280, 1024, 0, 112, 640, 112, 10, 220},
    };
    FreeCamera camera(10, 20, 2);
    for (const PixelCase& c : cases)
    {
        // The bar comes off before scaling. Pixel 0 behind an 80 pixel bar is -80, which is 720
        // left of the centre; over zoom 2 that is 360, and 10 - 360 = -350.
        setWindow(c.windowWidth, c.windowHeight, c.barX, c.barY);
        float x, y;
        camera.screenToWorld(c.px, c.py, x, y);
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " pixel " << c.px << ", " << c.py);
        EXPECT_FLOAT_EQ(x, c.worldX);
        EXPECT_FLOAT_EQ(y, c.worldY);
    }
}

TEST_F(CameraTest, ViewportAndMouseMappings)
{
    FreeCamera camera(0, 0, 1);
    // The light map's 512 by 512 viewport ignores the window and its bars.
    setWindow(1440, 800, 80, 0);
    float x, y;
    camera.viewportToWorld(256, 256, x, y, 512, 512);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    // Two of 512 pixels are 5 of 1280 units and 3.125 of 800, hence -640 + 5 and 400 - 3.125.
    camera.viewportToWorld(2, 2, x, y, 512, 512);
    EXPECT_FLOAT_EQ(x, -635);
    EXPECT_FLOAT_EQ(y, 396.875f);

    // Unlike the viewport mapping above, this one does take off the 80 pixel bar: 1360 is the
    // picture's right edge.
    window.mouseX = 1360;
    window.mouseY = 0;
    camera.mouseToWorld(x, y);
    EXPECT_FLOAT_EQ(x, 640);
    EXPECT_FLOAT_EQ(y, 400);
}

TEST_F(CameraTest, BaseCameraAnswersMinusOneAndIgnoresSetters)
{
    // -1 is the answer of a camera that keeps no view, so it must stay the same after each setter.
    BareCamera bare;
    bare.setView(5, 6, 7);
    bare.setX(5);
    bare.setY(6);
    bare.setZoom(7);
    EXPECT_EQ(bare.getX(), -1);
    EXPECT_EQ(bare.getY(), -1);
    EXPECT_EQ(bare.getZoom(), -1);
    EXPECT_EQ(bare.getTargetZoom(), -1);
    EXPECT_EQ(bare.followedObject, nullptr);

    FreeCamera free(0, 0, 1);
    free.setView(3, 4, 1.5f);
    EXPECT_EQ(free.getX(), 3);
    EXPECT_EQ(free.getY(), 4);
    EXPECT_EQ(free.getTargetZoom(), 1.5f);
    // There is nothing to ease towards, so an update leaves the free camera where it was put.
    free.update();
    EXPECT_EQ(free.getX(), 3);
}

// A target body at rest at (x, y), for the following camera.
class LockedCameraTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The base part comes first, as it resets the environment and window that the target and
        // pointer are set up in.
        CameraTest::SetUp();
        target = new SceneObject(PhysicsObject::makeBoxBody(300, -100, 10, 10, 0, 0.5f, 1), nullptr, 0);
        // Pointer at the window centre: no lead.
        window.mouseX = 640;
        window.mouseY = 400;
    }
    void TearDown() override
    {
        // The cameras are locals of the test bodies, so they are already gone when their target is
        // discarded.
        SceneObject::discard(target);
        CameraTest::TearDown();
    }

    // Moves only the render transform, the place the camera follows; no physics step is needed for
    // the camera to notice.
    void moveTarget(float x, float y) { target->physics->renderTransform.setOrigin(btVector3(x, y, 0)); }

    SceneObject* target = nullptr;
};

TEST_F(LockedCameraTest, StartsOnTheTargetAndEasesItsZoom)
{
    LockedCamera camera(target, 1);
    EXPECT_EQ(camera.followedObject, target);
    EXPECT_FLOAT_EQ(camera.getX(), 300);
    EXPECT_FLOAT_EQ(camera.getY(), -100);

    camera.setZoom(2);
    EXPECT_FLOAT_EQ(camera.getTargetZoom(), 2);
    EXPECT_FLOAT_EQ(camera.getZoom(), 1);
    // A tenth of what is left each time: 1 + 0.1, then 1.1 + 0.09, then 1.19 + 0.081.
    const float expected[] = {1.1f, 1.19f, 1.271f};
    for (float zoom : expected)
    {
        camera.update();
        EXPECT_NEAR(camera.getZoom(), zoom, 1e-6);
    }
    // The rectangle uses the eased zoom, not the goal.
    float left, bottom, right, top;
    camera.getVisibleRect(left, bottom, right, top);
    EXPECT_NEAR(right - left, 1280 / 1.271, 1e-3);

    // A locked camera takes no view from outside: its place still comes from the target, and the
    // zoom goal stays 2 rather than 5.
    camera.setView(0, 0, 5);
    EXPECT_FLOAT_EQ(camera.getX(), 300);
    EXPECT_FLOAT_EQ(camera.getTargetZoom(), 2);
}

TEST_F(LockedCameraTest, ClosesATenthOfTheWayEachFrame)
{
    LockedCamera camera(target, 1);
    moveTarget(400, 0);
    camera.update();
    // The target moved by 100 on each axis, so one update covers 10 of it.
    EXPECT_FLOAT_EQ(camera.getX(), 310);
    EXPECT_FLOAT_EQ(camera.getY(), -90);
    for (int i = 0; i < 300; ++i)
        camera.update();
    EXPECT_NEAR(camera.getX(), 400, 1e-3);
    EXPECT_NEAR(camera.getY(), 0, 1e-3);

    // LOOKAT moves the view at once; the next frames ease it back.
    camera.setX(0);
    EXPECT_FLOAT_EQ(camera.getX(), 0);
    camera.update();
    // From 0 back towards 400, a tenth of the way is 40.
    EXPECT_FLOAT_EQ(camera.getX(), 40);
}

TEST_F(LockedCameraTest, LeadsHalfwayTowardThePointer)
{
    struct LeadCase
    {
        int mouseX, mouseY;
        float zoom;
        float goalX, goalY;
    };
    // Relative to the target: the pointer's distance from the screen centre, halved, at the zoom.
    const LeadCase cases[] = {
        {1280, 400, 1, 320, 0},
        {0, 400, 1, -320, 0},
        {640, 0, 1, 0, 200},
        {1280, 800, 2, 160, -100},
    };
    for (const LeadCase& c : cases)
    {
        moveTarget(300, -100);
        // Made afresh for each row, so it starts on the target at the row's zoom and nothing is
        // carried over but the pointer, which is set next.
        LockedCamera camera(target, c.zoom);
        window.mouseX = c.mouseX;
        window.mouseY = c.mouseY;
        for (int i = 0; i < 400; ++i)
            camera.update();
        SCOPED_TRACE(testing::Message() << "pointer " << c.mouseX << ", " << c.mouseY << " zoom " << c.zoom);
        EXPECT_NEAR(camera.getX() - 300, c.goalX, 1e-2);
        EXPECT_NEAR(camera.getY() + 100, c.goalY, 1e-2);
    }
}

TEST_F(LockedCameraTest, LockSwitchesTargetAndZoomGoal)
{
    LockedCamera camera(target, 1);
    SceneObject* other = new SceneObject(PhysicsObject::makeCircleBody(-500, 50, 5, 0, 0.5f, 1), nullptr, 0);
    // Place and zoom are not jumped to: only the goals change here, and the updates below ease
    // towards them.
    camera.lock(other, 1.3f);
    EXPECT_EQ(camera.followedObject, other);
    EXPECT_FLOAT_EQ(camera.getTargetZoom(), 1.3f);
    for (int i = 0; i < 400; ++i)
        camera.update();
    EXPECT_NEAR(camera.getX(), -500, 1e-2);
    EXPECT_NEAR(camera.getY(), 50, 1e-2);
    EXPECT_NEAR(camera.getZoom(), 1.3f, 1e-4);
    // Discarded after the last update, since the camera goes on following it until then.
    SceneObject::discard(other);
}
} // namespace
