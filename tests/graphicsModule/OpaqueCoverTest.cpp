/*
 * Checks which objects can be skipped, or drawn only in parts, because opaque ones drawn later
 * cover them. The tests turn table rows into graphics objects, work out their bounds, pass them to
 * build() in drawing order with one fixed window, and read back the first object's verdict or the
 * index of the object that paints the whole window. Where the verdict is kDrawnInBoxes, they visit
 * the centre of each window pixel and decide coverage with simple geometry of their own, so that a
 * pixel left visible cannot be missing from the boxes.
 */
#include "graphicsModule/OpaqueCover.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TransformGraphicsObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {
// A 1280 by 800 window showing the world from (-640, -400) to (640, 400).
OpaqueCover::View plainView()
{
    // The braces set the remaining fields to zero, including the viewport's first two entries. One
    // world unit is one pixel in this view, so pixel x has its centre at x + 0.5 - 640 in the
    // world.
    OpaqueCover::View view{};
    view.left = -640;
    view.bottom = -400;
    view.right = 640;
    view.top = 400;
    view.zoom = 1;
    view.viewport[2] = 1280;
    view.viewport[3] = 800;
    view.windowWidth = 1280;
    view.windowHeight = 800;
    return view;
}

// A rectangle given by its centre and half sizes, so x = 100 with halfW = 250 spans -150 to 350.
struct Quad
{
    float x, y, halfW, halfH;
    float alpha;
    float turn;
    // kNone means no texture. The value -2 is a placeholder that make() replaces with
    // clearTexture, since that number is not known until the fixture has added its record, after
    // the tables are built.
    int texture;
    // Outlined, it is no plain polygon: what it paints is not judged.
    bool outline = false;
};

struct Case
{
    const char* what;
    std::vector<Quad> quads;
    // The verdict for the first quad; the others come after it in drawing order.
    OpaqueCover::Verdict first;
};

constexpr int kNone = -1;
// A texture record that has a clear texel, added to the manager by the fixture.
int clearTexture = 0;

// Behind a wall laid edge to edge in columns, each in three tiles split at heights of its own, one
// tile cut out: what is left are slivers along the joints, which meet in far more pieces than the
// few that cover them once joined.
std::vector<Quad> behindATiledWall()
{
    // The object is larger than the window, so what stays visible is decided by the wall and the
    // window's edges.
    std::vector<Quad> quads = {{0, 0, 700, 450, 0.5f, 0, kNone}};
    // Twenty columns of width 64 fill the window exactly: the first spans -640 to -576 and the
    // last 576 to 640.
    for (int c = 0; c < 20; ++c)
    {
        // The two inner heights shift from column to column, so the joints of neighbours rarely
        // line up. In column 3 they are -131 and 93, and leaving out its middle tile opens a hole
        // from x -448 to -384 between those heights.
        const float heights[4] = {-450.0f, -200.0f + 23.0f * (c % 7), 150.0f - 19.0f * (c % 5), 450.0f};
        for (int t = 0; t < 3; ++t)
            if (c != 3 || t != 1)
                quads.push_back({-608.0f + 64.0f * c, (heights[t] + heights[t + 1]) / 2, 32,
                                 (heights[t + 1] - heights[t]) / 2, 1, 0, kNone});
    }
    return quads;
}

// Verdicts depend on how much of the visible part is covered. In the left-part case the occluder
// starts at -150, leaving a quarter of the object's width open, which is worth boxes; the sliver
// covers only 40 of 600 units, which is not. In the off-screen case just -640 to -600 is visible
// and the occluder reaches -590, so the object is hidden. An occluder reaching half a unit past
// the object on each side still gives boxes, so occluders count for slightly less than their exact
// outline.
const Case kCases[] = {
    {"covered wholly by an opaque box",
     {{0, 0, 100, 100, 0.5f, 0, kNone}, {0, 0, 200, 200, 1, 0, kNone}},
     OpaqueCover::kHidden},
    {"covered by a translucent box",
     {{0, 0, 100, 100, 1, 0, kNone}, {0, 0, 200, 200, 0.99f, 0, kNone}},
     OpaqueCover::kDrawn},
    {"covered by a box whose texture has a clear texel",
     {{0, 0, 100, 100, 1, 0, kNone}, {0, 0, 200, 200, 1, 0, -2}},
     OpaqueCover::kDrawn},
    {"well inside a turned box", {{0, 0, 50, 50, 1, 0, kNone}, {0, 0, 200, 200, 1, 0.3f, kNone}}, OpaqueCover::kHidden},
    {"its left part uncovered",
     {{0, 0, 300, 100, 0.5f, 0, kNone}, {100, 0, 250, 150, 1, 0, kNone}},
     OpaqueCover::kDrawnInBoxes},
    {"a sliver covered is not worth boxes",
     {{0, 0, 300, 100, 0.5f, 0, kNone}, {0, 0, 20, 150, 1, 0, kNone}},
     OpaqueCover::kDrawn},
    {"covered on screen, uncovered off it",
     {{-700, 0, 100, 100, 1, 0, kNone}, {-650, 0, 60, 150, 1, 0, kNone}},
     OpaqueCover::kHidden},
    {"at the screen edge, the part on screen uncovered",
     {{-640, 0, 100, 100, 1, 0, kNone}, {-740, 0, 120, 150, 1, 0, kNone}},
     OpaqueCover::kDrawnInBoxes},
    {"the occluder's edge one pixel short",
     {{0, 0, 100, 100, 1, 0, kNone}, {0, 0, 100.5f, 100.5f, 1, 0, kNone}},
     OpaqueCover::kDrawnInBoxes},
    {"covered by two boxes together",
     {{0, 0, 100, 100, 0.5f, 0, kNone}, {-60, 0, 70, 200, 1, 0, kNone}, {60, 0, 70, 200, 1, 0, kNone}},
     OpaqueCover::kHidden},
    {"behind a wall of tiles edge to edge", behindATiledWall(), OpaqueCover::kDrawnInBoxes},
};

class OpaqueCoverTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        TextureManager* textures = TextureManager::getInstance();
        TextureManager::Record record;
        record.opaque = false;
        // The texture's number is its index in the list, so it must be taken before the record is
        // added.
        record.glName = static_cast<int>(textures->records.size());
        record.fileName = "clear texel";
        clearTexture = record.glName;
        textures->records.push_back(record);
    }
    // Removes the last record, which is the fixture's own as long as a test adds none of its own
    // and leaves it there.
    void TearDown() override { TextureManager::getInstance()->records.pop_back(); }

    std::vector<std::unique_ptr<TransformGraphicsObject>> make(const std::vector<Quad>& quads)
    {
        // The objects are owned by this list, and its order is the drawing order that the verdicts
        // depend on.
        std::vector<std::unique_ptr<TransformGraphicsObject>> made;
        for (const Quad& q : quads)
        {
            const int texture = q.texture == -2 ? clearTexture : q.texture;
            made.emplace_back(new TransformGraphicsObject(
                makeRectPolygon(q.halfW, q.halfH, texture, 0, 1, kTextureFitBounds, 1, 1, 1, q.alpha), q.x, q.y));
            if (q.turn != 0)
                made.back()->rotate(q.turn);
            made.back()->setOutline(q.outline);
            // The bounds come last, after the turn, so that they describe the object as build()
            // will see it.
            made.back()->localBounds();
            made.back()->updateBounds();
        }
        return made;
    }

    // The cover judged for these quads, in this drawing order, in the plain view.
    OpaqueCover coverOf(const std::vector<Quad>& quads)
    {
        // The objects are destroyed on return, so the cover handed back is asked only for results
        // that build() has already worked out.
        auto made = make(quads);
        std::vector<GraphicsObject*> list;
        for (auto& object : made)
            list.push_back(object.get());
        OpaqueCover cover;
        cover.build(list, plainView());
        return cover;
    }
};

TEST_P(OpaqueCoverTest, JudgesTheFirstObjectByWhatIsDrawnAfterIt)
{
    const Case& c = GetParam();
    OpaqueCover cover = coverOf(c.quads);
    EXPECT_EQ(cover.verdictAt(0), c.first);
    // Nothing is ever hidden by what was drawn before it.
    EXPECT_EQ(cover.verdictAt(c.quads.size() - 1), OpaqueCover::kDrawn);
    if (c.first != OpaqueCover::kDrawnInBoxes)
        return;

    // The boxes are disjoint, lie on the window, and hold every pixel of the object that no
    // occluder paints, whose centre the occluders' own boxes leave out.
    std::set<std::pair<int, int>> boxed;
    // A box is its left and bottom pixel followed by width and height, so the far edges are
    // exclusive. Inserting a pixel a second time fails, which is how overlapping boxes are found;
    // overlap would blend a translucent object twice.
    for (const OpaqueCover::WindowBox& box : cover.boxesAt(0))
    {
        EXPECT_GE(box[0], 0);
        EXPECT_GE(box[1], 0);
        EXPECT_LE(box[0] + box[2], 1280);
        EXPECT_LE(box[1] + box[3], 800);
        for (int x = box[0]; x < box[0] + box[2]; ++x)
            for (int y = box[1]; y < box[1] + box[3]; ++y)
                EXPECT_TRUE(boxed.insert({x, y}).second) << "pixel " << x << ", " << y << " drawn twice";
    }
    const Quad& object = c.quads[0];
    for (int x = 0; x < 1280; ++x)
        for (int y = 0; y < 800; ++y)
        {
            const float cx = x + 0.5f - 640;
            const float cy = y + 0.5f - 400;
            // Turn and alpha are left out here. That holds because the rows that get this far have
            // unturned, fully opaque occluders; a new kDrawnInBoxes row with a turned one would
            // need more than this test. The strict comparison does not matter at the wall's
            // joints, which lie on whole numbers while pixel centres lie on halves.
            auto inside = [&](const Quad& q) { return std::fabs(cx - q.x) < q.halfW && std::fabs(cy - q.y) < q.halfH; };
            bool painted = false;
            for (size_t k = 1; k < c.quads.size(); ++k)
                painted = painted || inside(c.quads[k]);
            // The check goes one way: boxes may hold pixels that are covered, but may not miss one
            // that shows. ASSERT stops at the first lost pixel instead of reporting possibly
            // hundreds of thousands.
            if (inside(object) && !painted)
                ASSERT_TRUE(boxed.count({x, y})) << c.what << ": pixel " << x << ", " << y << " is lost";
        }
}

// GoogleTest allows only letters, digits and underscores in these names, so the index is used and
// not the descriptive text.
INSTANTIATE_TEST_SUITE_P(Cases, OpaqueCoverTest, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// The object that paints the whole window first, in place of the frame's clear.
struct PainterCase
{
    const char* what;
    std::vector<Quad> quads;
    // Index into quads, or kNoPainter when the frame still needs its clear.
    size_t painter;
};

constexpr size_t kNoPainter = OpaqueCover::kNoPainter;
// Objects before the painter are no obstacle if they are hidden or off screen, but one that is not
// judged rules the painter out, since it may have painted something. The window's half width is
// 640, and a backdrop of exactly that half width is refused, so it must reach past the edge. In
// the last row the first backdrop is itself hidden, which makes the later one the painter.
const PainterCase kPainterCases[] = {
    {"an opaque backdrop over the window, then the rest",
     {{0, 0, 700, 450, 1, 0, kNone}, {0, 0, 100, 100, 0.5f, 0, kNone}},
     0},
    {"the backdrop after what it hides and what lies off screen",
     {{0, 0, 100, 100, 0.5f, 0, kNone}, {2000, 0, 100, 100, 0.5f, 0, kNone}, {0, 0, 700, 450, 1, 0, kNone}},
     2},
    {"something before it that is not judged",
     {{0, 0, 100, 100, 1, 0, kNone, true}, {0, 0, 700, 450, 1, 0, kNone}},
     kNoPainter},
    {"a backdrop one pixel short of the window's edge", {{0, 0, 640, 450, 1, 0, kNone}}, kNoPainter},
    {"a translucent backdrop", {{0, 0, 700, 450, 0.99f, 0, kNone}}, kNoPainter},
    {"a backdrop hidden by a later one: the later paints",
     {{0, 0, 700, 450, 1, 0, kNone}, {0, 0, 800, 500, 1, 0, kNone}},
     1},
};

// Borrows the fixture for coverOf() and its texture record. Its tests use TEST_F and have no
// parameter, so GetParam() must not be called in them.
class PainterTest : public OpaqueCoverTest
{
};

TEST_F(PainterTest, TheFirstToPaintTheWholeWindowStandsForTheClear)
{
    for (const PainterCase& c : kPainterCases)
    {
        SCOPED_TRACE(c.what);
        OpaqueCover cover = coverOf(c.quads);
        EXPECT_EQ(cover.wholeWindowPainter(), c.painter);
        // Clearing must also forget the painter, or a stale index could stand in for the clear of
        // a later frame.
        cover.clear();
        EXPECT_EQ(cover.wholeWindowPainter(), kNoPainter);
    }
}

// Opaque polygons other than boxes hide by a rectangle inside them: what lies behind their slopes
// and corners is drawn, and a polygon that is not convex hides nothing.
struct PolygonCase
{
    const char* what;
    std::vector<float> occluder; // world points, in drawing order
    float alpha;
    Quad object;
    OpaqueCover::Verdict verdict;
};

// The ridge's top falls from 0 at x = -200 to -40 at x = 200. The first object tops out at -50,
// below all of it, and is hidden; the second reaches 10 and shows above the slope. The triangle is
// 175 wide on either side at y = -50, so the box of half width 290 sticks out there. The turned
// box has half side 200, but the object's corners at 190 still poke past its edges. The notched
// polygon does surround its object, yet hides nothing because it is not convex.
const PolygonCase kPolygonCases[] = {
    {"below a ridge's lower corner", {-200, -300, -200, 0, 200, -40, 200, -300}, 1, {0, -100, 80, 50, 1, 0, kNone},
     OpaqueCover::kHidden},
    {"reaching above a ridge's lower corner", {-200, -300, -200, 0, 200, -40, 200, -300}, 1,
     {0, -50, 80, 60, 1, 0, kNone}, OpaqueCover::kDrawnInBoxes},
    {"the same ridge translucent", {-200, -300, -200, 0, 200, -40, 200, -300}, 0.9f, {0, -100, 80, 50, 1, 0, kNone},
     OpaqueCover::kDrawn},
    {"well inside a triangle", {-300, -300, 0, 300, 300, -300}, 1, {0, -200, 30, 30, 1, 0, kNone},
     OpaqueCover::kHidden},
    {"a triangle over the whole of a wide box", {-300, -300, 0, 300, 300, -300}, 1, {0, -150, 290, 100, 1, 0, kNone},
     OpaqueCover::kDrawnInBoxes},
    {"the corners of a box turned over it", {-132.0f, -250.2f, 250.2f, -132.0f, 132.0f, 250.2f, -250.2f, 132.0f}, 1,
     {0, 0, 190, 190, 1, 0, kNone}, OpaqueCover::kDrawnInBoxes},
    {"under a notched polygon", {-300, -300, -300, 300, 0, 0, 300, 300, 300, -300}, 1, {0, -100, 50, 50, 1, 0, kNone},
     OpaqueCover::kDrawn},
};

// Tells whether a point lies strictly inside a convex polygon, by checking that it is on the same
// side of each edge. Either winding works. For the triangle (-300, -300), (0, 300), (300, -300)
// and the point (0, 0) the three cross products are -90000, -90000 and -180000, so it is inside.
// The notched polygon would give wrong answers, but its row expects kDrawn and returns before this
// is used.
bool insideConvex(const std::vector<float>& p, float x, float y)
{
    int sign = 0;
    const size_t n = p.size() / 2;
    for (size_t k = 0; k < n; ++k)
    {
        const float ax = p[2 * k], ay = p[2 * k + 1];
        // The remainder wraps the last point back to the first, which closes the outline.
        const float bx = p[2 * ((k + 1) % n)], by = p[2 * ((k + 1) % n) + 1];
        const float cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        // A point on an edge counts as outside, so the test then demands that the boxes hold that
        // pixel.
        if (s == 0 || (sign != 0 && s != sign))
            return false;
        sign = s;
    }
    return true;
}

class OpaquePolygonTest : public ::testing::TestWithParam<PolygonCase>
{
};

TEST_P(OpaquePolygonTest, HidesOnlyWhatItsInsideCovers)
{
    const PolygonCase& c = GetParam();
    const Quad& q = c.object;
    // Only the place and half sizes are taken from the row; the alpha is 0.5 whatever the row
    // says.
    TransformGraphicsObject object(makeRectPolygon(q.halfW, q.halfH, kNone, 0, 1, kTextureFitBounds, 1, 1, 1, 0.5f),
                                   q.x, q.y);
    object.localBounds();
    object.updateBounds();
    PolygonData shape;
    shape.positions = c.occluder;
    // Texture coordinates come in pairs like the positions, hence the same length, while the loop
    // below adds four colour values for each point.
    shape.texcoords.assign(c.occluder.size(), 0.0f);
    for (size_t k = 0; k < c.occluder.size() / 2; ++k)
        shape.colors.insert(shape.colors.end(), {0.2f, 0.2f, 0.2f, c.alpha});
    shape.textureId = kNone;
    shape.depth = 1;
    shape.parallax = 1;
    TransformGraphicsObject occluder(shape, 0, 0);
    occluder.localBounds();
    occluder.updateBounds();
    OpaqueCover cover;
    // The object comes first and the occluder second, since only what is drawn later can hide
    // something.
    cover.build({&object, &occluder}, plainView());
    ASSERT_EQ(cover.verdictAt(0), c.verdict) << c.what;
    if (c.verdict != OpaqueCover::kDrawnInBoxes)
        return;
    std::set<std::pair<int, int>> boxed;
    for (const OpaqueCover::WindowBox& box : cover.boxesAt(0))
        for (int x = box[0]; x < box[0] + box[2]; ++x)
            for (int y = box[1]; y < box[1] + box[3]; ++y)
                EXPECT_TRUE(boxed.insert({x, y}).second) << "pixel " << x << ", " << y << " drawn twice";
    int uncovered = 0;
    for (int x = 0; x < 1280; ++x)
        for (int y = 0; y < 800; ++y)
        {
            const float cx = x + 0.5f - 640;
            const float cy = y + 0.5f - 400;
            if (std::fabs(cx - q.x) >= q.halfW || std::fabs(cy - q.y) >= q.halfH || insideConvex(c.occluder, cx, cy))
                continue;
            ++uncovered;
            ASSERT_TRUE(boxed.count({x, y})) << c.what << ": pixel " << x << ", " << y << " is lost";
        }
    // Without an uncovered pixel the loop above would have checked nothing.
    EXPECT_GT(uncovered, 0);
    // The boxes leave out a good part of what the polygon covers.
    EXPECT_LT(boxed.size(), 0.9 * 4 * q.halfW * q.halfH);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpaquePolygonTest, ::testing::ValuesIn(kPolygonCases),
                         [](const testing::TestParamInfo<PolygonCase>& info) {
                             return "case" + std::to_string(info.index);
                         });
} // namespace
