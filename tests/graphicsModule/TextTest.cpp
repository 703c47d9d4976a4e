/*
 * Checks how a Text lays out its letters and how a MultiGraphics group answers for its children.
 * The text tests read the edges of the child quads and compare them either with numbers worked out
 * by hand or with a freshly built Text, which serves as the reference after changes. The group
 * tests cover both directions: geometry gathered from the children, and moves, depth, colour and
 * shadow settings passed down to them. An empty group or text has no children to ask, so it has to
 * remember its own place and look.
 */
#include "GraphicsTestSupport.h"

#include "graphicsModule/GraphicsLetter.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TransformGraphicsObject.h"

#include <string>
#include <vector>

namespace {
using TextTest = GraphicsTest;
using MultiGraphicsTest = GraphicsTest;

// The field order matters: the expected spans in the tables are filled in by position, with both
// horizontal edges before the vertical ones.
struct Span
{
    float left, right, bottom, top;
};

// Yields one span per child in text order. A blank has a child too, so "A B" gives three spans.
std::vector<Span> spansOf(Text& text)
{
    std::vector<Span> spans;
    for (GraphicsObject* child : text.children)
        spans.push_back({child->left(), child->right(), child->bottom(), child->top()});
    return spans;
}

void expectSameLayout(Text& actual, Text& expected)
{
    // Stops before the indexing below could run past the shorter list. It ends only this helper;
    // the calling test goes on.
    ASSERT_EQ(actual.children.size(), expected.children.size());
    const std::vector<Span> a = spansOf(actual);
    const std::vector<Span> e = spansOf(expected);
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(a[i].left, e[i].left);
        EXPECT_FLOAT_EQ(a[i].right, e[i].right);
        EXPECT_FLOAT_EQ(a[i].bottom, e[i].bottom);
        EXPECT_FLOAT_EQ(a[i].top, e[i].top);
        auto* la = static_cast<GraphicsLetter*>(actual.children[i]);
        auto* le = static_cast<GraphicsLetter*>(expected.children[i]);
        // All quads have the same size, so the spans cannot tell "XY" from "AB". The texture
        // coordinates show that a reused letter really switched to the new character.
        EXPECT_EQ(la->polygon.texcoords, le->polygon.texcoords);
        EXPECT_EQ(la->polygon.colors, le->polygon.colors);
    }
    EXPECT_FLOAT_EQ(actual.textWidth, expected.textWidth);
}

TEST_F(TextTest, LettersOverlapAndBlanksAreNarrow)
{
    struct Case
    {
        std::string text;
        std::vector<Span> spans;
        float width;
    };
    // Letter size 20: quads are 36 square; the first letter advances 36, later ones 29, blanks 26.
    const Case cases[] = {
        {"AB", {{0, 36, 0, 36}, {29, 65, 0, 36}}, 65},
        {"A B", {{0, 36, 0, 36}, {26, 62, 0, 36}, {55, 91, 0, 36}}, 91},
        {"A", {{0, 36, 0, 36}}, 36},
        // A leading blank's quad starts before the text; later letters are placed from that left edge.
        {" A", {{-10, 26, 0, 36}, {9, 45, 0, 36}}, 55},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The 300 and 400 do not appear in the expected spans: the letters of a newly built text
        // are laid out from 0.
        Text text(c.text, 300, 400, 20, 1, 1, 1);
        const std::vector<Span> spans = spansOf(text);
        ASSERT_EQ(spans.size(), c.spans.size());
        for (size_t i = 0; i < spans.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(spans[i].left, c.spans[i].left);
            EXPECT_FLOAT_EQ(spans[i].right, c.spans[i].right);
            EXPECT_FLOAT_EQ(spans[i].bottom, c.spans[i].bottom);
            EXPECT_FLOAT_EQ(spans[i].top, c.spans[i].top);
        }
        // The width is the sum of the advances, not the rightmost edge. For " A" it is 26 + 29 =
        // 55 although the last quad ends at 45, because the first one starts at -10.
        EXPECT_FLOAT_EQ(text.textWidth, c.width);
        EXPECT_EQ(text.text, c.text);
    }
}

TEST_F(TextTest, LettersTakeTheColourAndDepthOfTheText)
{
    Text text("", 0, 0, 10, 0.25f, 0.5f, 0.75f);
    // Set while there are no letters yet, so the text itself has to keep the depth, and the colour
    // from its constructor, for letters made later.
    text.setDepth(3);
    text.setText("Hi");
    for (GraphicsObject* letter : text.children)
    {
        float r, g, b, a;
        letter->getColor(r, g, b, a);
        EXPECT_FLOAT_EQ(r, 0.25f);
        EXPECT_FLOAT_EQ(g, 0.5f);
        EXPECT_FLOAT_EQ(b, 0.75f);
        EXPECT_FLOAT_EQ(a, 1);
        EXPECT_FLOAT_EQ(letter->getDepth(), 3);
    }
}

TEST_F(TextTest, ChangingTheTextReusesLettersAndLaysOutLikeANewText)
{
    Text changing("AB", 0, 0, 20, 1, 1, 1);
    // Moved before the text changes, so that added letters must join the moved ones instead of
    // starting again from 0.
    changing.move(100, 50);
    // Kept only to compare addresses: the same pointers after setText show that the letters were
    // changed in place and not replaced.
    GraphicsObject* first = changing.children[0];
    GraphicsObject* second = changing.children[1];

    changing.setText("ABC");
    EXPECT_EQ(changing.children[0], first) << "existing letters are reused";
    EXPECT_EQ(changing.children[1], second);
    Text fresh("ABC", 0, 0, 20, 1, 1, 1);
    fresh.move(100, 50);
    expectSameLayout(changing, fresh);

    // Shrinks from three letters to two and changes both remaining characters, so the surplus
    // letter must go and the width must be worked out anew.
    changing.setText("XY");
    Text freshXY("XY", 0, 0, 20, 1, 1, 1);
    freshXY.move(100, 50);
    expectSameLayout(changing, freshXY);

    // Setting the same text again must not append letters.
    changing.setText("XY");
    EXPECT_EQ(changing.children.size(), 2u);

    changing.setText("");
    EXPECT_TRUE(changing.children.empty());
    EXPECT_FLOAT_EQ(changing.textWidth, 0);
}

TEST_F(TextTest, AnEmptyTextPlacesItsFirstLetterAtItsPosition)
{
    Text text("", 0, 0, 20, 1, 1, 1);
    // With no letter to move, the position must be held by the text itself until the first letter
    // arrives; the letter then spans 100 to 100 + 36 = 136.
    text.setPosition(100, 200);
    text.setText("A");
    EXPECT_FLOAT_EQ(text.left(), 100);
    EXPECT_FLOAT_EQ(text.bottom(), 200);
    EXPECT_FLOAT_EQ(text.right(), 136);
    EXPECT_FLOAT_EQ(text.width(), 36);
}

// ---------------------------------------------------------------- groups

TEST_F(MultiGraphicsTest, AnEmptyGroupAnswersFromItsOwnPlace)
{
    MultiGraphics group;
    group.setPosition(5, 6);
    group.setDepth(2);
    EXPECT_FLOAT_EQ(group.left(), 5);
    EXPECT_FLOAT_EQ(group.right(), 5);
    EXPECT_FLOAT_EQ(group.bottom(), 6);
    EXPECT_FLOAT_EQ(group.top(), 6);
    EXPECT_FLOAT_EQ(group.getDepth(), 2);
    EXPECT_FLOAT_EQ(group.parallax(), 0);
    // An empty group contains no point, not even the one at which all its edges meet.
    EXPECT_FALSE(group.containsPoint(5, 6));
    // Filled with 9 beforehand to show that getColor leaves its outputs untouched when there is no
    // child to ask.
    float r = 9, g = 9, b = 9, a = 9;
    group.getColor(r, g, b, a);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(a, 9);
    // The origin stays at zero and does not follow the position (5, 6) set above.
    EXPECT_EQ(group.getOrigin().getOrigin(), btVector3(0, 0, 0));
    float minX, minY, maxX, maxY;
    group.getBounds(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, kUnboundedLow);
    EXPECT_EQ(maxY, kUnboundedHigh);
}

TEST_F(MultiGraphicsTest, GeometryComesFromTheChildrenAndChangesReachThemAll)
{
    MultiGraphics group;
    // The arguments run left, bottom, right, top. The two boxes do not overlap in height, which
    // lets the checks tell a first-child answer from a combined one.
    auto* low = new InterfaceGraphicsObject(10, 0, 20, 10, -1);
    auto* wide = new InterfaceGraphicsObject(-5, 50, 40, 60, -1);
    group.add(low);
    group.add(wide);
    // Left is the smallest and right the largest edge among the children: -5 from one box, and 40
    // against 20.
    EXPECT_FLOAT_EQ(group.left(), -5);
    EXPECT_FLOAT_EQ(group.right(), 40);
    EXPECT_FLOAT_EQ(group.bottom(), 0) << "bottom and top are the first child's";
    EXPECT_FLOAT_EQ(group.top(), 10);
    // The point lies in the second box only, above the group's reported top of 10, so the children
    // are tested one by one and not the group's own edges.
    EXPECT_TRUE(group.containsPoint(0, 55));

    group.move(1, 1);
    EXPECT_FLOAT_EQ(low->left(), 11);
    EXPECT_FLOAT_EQ(wide->left(), -4);
    group.setDepth(4);
    EXPECT_FLOAT_EQ(wide->getDepth(), 4);
    group.setColor(0, 1, 0, 1);
    float r, g, b, a;
    wide->getColor(r, g, b, a);
    EXPECT_FLOAT_EQ(g, 1);
    EXPECT_FLOAT_EQ(r, 0);
}

TEST_F(MultiGraphicsTest, DuplicateAddsAndMissingRemovesAreReportedAndChangeNothing)
{
    MultiGraphics group;
    auto* child = new InterfaceGraphicsObject(0, 0, 1, 1, -1);
    group.add(child);
    InterfaceGraphicsObject stranger(0, 0, 1, 1, -1);

    testing::internal::CaptureStdout();
    group.add(child);
    group.remove(&stranger);
    // The first line comes from the second add, the other from removing an object that was never
    // added. The text is compared exactly, line breaks included.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "jest juz taki obiekt GraphicsObject w MultiGraphics\n"
                                                      "niema takiego obiektu GraphicsObject w MultiGraphics\n");
    EXPECT_EQ(group.children.size(), 1u);

    group.remove(child);
    EXPECT_TRUE(group.children.empty());
}

TEST_F(MultiGraphicsTest, ShadowFlagReachesTheChildren)
{
    MultiGraphics group;
    auto* part = new TransformGraphicsObject(makeRectPolygon(1, 1, -1, 0, 1, kTextureTileWorld, 1, 1, 1, 1), 0, 0);
    group.add(part);
    // Set after the child was added, so the group has to pass the flag on to children it already
    // holds.
    group.setCastsShadow(0);
    EXPECT_EQ(part->castsShadow, 0);
}
} // namespace
