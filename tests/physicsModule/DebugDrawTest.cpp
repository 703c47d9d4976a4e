/*
 * Checks how MyDebugDraw breaks its shapes into lines. A subclass overrides drawLine to store each
 * request, so the inherited contact point and triangle calls are judged by the endpoints and
 * colours they pass on. The same drawer then has its mode read back and its warning text caught on
 * standard output.
 */
#include "physicsModule/MyDebugDraw.h"

#include "graphicsModule/TestGlWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Records the lines the drawer is asked for instead of drawing them.
class LineRecorder : public MyDebugDraw
{
public:
    struct Line
    {
        btVector3 from, to, colour;
    };
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override
    {
        lines.push_back({from, to, colour});
    }
    std::vector<Line> lines;
};
} // namespace

TEST(DebugDrawTest, AContactPointIsALineAlongItsNormalInTheComplementColour)
{
    if (!openTestWindow())
        GTEST_SKIP() << "no window";
    LineRecorder drawer;
    // The line ends at the point plus normal times distance, 20 + 1 * 2.5 = 22.5, and each colour
    // channel is taken from 1, so 0.25 becomes 0.75.
    drawer.drawContactPoint(btVector3(10, 20, 0), btVector3(0, 1, 0), 2.5f, 3, btVector3(1, 0.25f, 0));
    ASSERT_EQ(drawer.lines.size(), 1u);
    EXPECT_EQ(drawer.lines[0].from, btVector3(10, 20, 0));
    EXPECT_EQ(drawer.lines[0].to, btVector3(10, 22.5f, 0));
    EXPECT_EQ(drawer.lines[0].colour, btVector3(0, 0.75f, 1));

    drawer.lines.clear();
    drawer.drawTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(1, 1, 1), 1);
    ASSERT_EQ(drawer.lines.size(), 3u);
    // The third edge closes the triangle, from the last corner back to the first.
    EXPECT_EQ(drawer.lines[2].from, btVector3(0, 1, 0));
    EXPECT_EQ(drawer.lines[2].to, btVector3(0, 0, 0));

    drawer.setDebugMode(0x3fff);
    EXPECT_EQ(drawer.getDebugMode(), 0x3fff);
    testing::internal::CaptureStdout();
    drawer.reportErrorWarning("solver gave up");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "solver gave up\n");
}
