/*
 * Checks the text form of graphics objects: what save writes, what GraphicsObject::read builds
 * from it, and which texts it refuses. The sample builders make objects, saved turns one into text
 * and readText turns text back, so a test can compare the copy's fields or save it again and
 * compare the texts. Textures travel by file name, so a test that expects one to survive must
 * enter it with addFakeTexture first. The corruption tests pass cut or hand-written records to
 * expectCorrupt, which wants an EngineError with one fixed message.
 */
#include "GraphicsTestSupport.h"

#include "core/EngineError.h"
#include "graphicsModule/GraphicsRecordFactory.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/TransformGraphicsObject.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
using GraphicsRecordTest = GraphicsTest;

std::string saved(GraphicsObject& object)
{
    std::ostringstream out;
    object.save(out);
    return out.str();
}

// Text left over after the record goes unnoticed here, so a test that cares where reading stops
// must keep its own stream, as the round trip test does.
std::unique_ptr<GraphicsObject> readText(const std::string& text)
{
    std::istringstream in(text);
    return std::unique_ptr<GraphicsObject>(GraphicsObject::read(in));
}

PolygonData sampleData(int textureId, float depth, int modifiers)
{
    PolygonData data;
    // Three vertices, each with two position, four colour and two texcoord numbers. Tiny, negative
    // and inexact values show whether the text keeps enough digits to be written the same again.
    data.positions = {-12.5f, 3.25f, 100.125f, -0.001f, 7, 1e-7f};
    data.colors = {0.1f, 0.2f, 0.3f, 1, 1, 0.5f, 0.25f, 0.125f, 0, 0, 0, 0};
    data.texcoords = {0.0625f, 0.9f, 1.5f, -2.75f, 0.333333f, 3};
    data.textureId = textureId;
    data.parallax = 0.35f;
    data.depth = depth;
    data.textureMode = kTextureFitBounds;
    // The modifiers carry 0.5, 1.5 and so on, so their order can be checked after reading.
    for (int i = 0; i < modifiers; ++i)
        data.modifiers.push_back(new CountingModifier(0.5f + i));
    return data;
}

std::unique_ptr<TransformGraphicsObject> sampleTransform(int textureId)
{
    auto object = std::make_unique<TransformGraphicsObject>(sampleData(textureId, 0.75f, 2), 31.5f, -8);
    btMatrix3x3& b = object->ownTransform.getBasis();
    // Bullet takes these angles as x, y, z, so this turns by 0.3 radians about z. An unturned
    // basis would hide swapped or lost entries.
    b.setEulerZYX(0, 0, 0.3f);
    object->setCastsShadow(0);
    return object;
}

// Covers a placed polygon, a body polygon and a group within a group. The empty group comes last,
// so the record ends in "3 0 ", the one-digit ending the truncation test needs.
std::unique_ptr<MultiGraphics> sampleGroup(int textureId)
{
    auto group = std::make_unique<MultiGraphics>();
    group->add(sampleTransform(textureId).release());
    group->add(new PhysicsGraphicsObject(sampleData(-1, -0.5f, 0), nullptr));
    auto* inner = new MultiGraphics();
    inner->add(new PhysicsGraphicsObject(sampleData(textureId, 2, 1), nullptr));
    inner->add(new MultiGraphics());
    group->add(inner);
    return group;
}

TEST_F(GraphicsRecordTest, EveryRecordTypeWritesReadsAndWritesTheSameText)
{
    const int rock = addFakeTexture("rock.tga", 64, 64);
    struct Case
    {
        const char* name;
        std::unique_ptr<GraphicsObject> object;
    };
    // Filled one by one because a braced list would have to copy the unique_ptr members.
    std::vector<Case> cases;
    cases.push_back({"placed polygon", sampleTransform(rock)});
    cases.push_back(
        {"body polygon without texture", std::make_unique<PhysicsGraphicsObject>(sampleData(-1, 1, 1), nullptr)});
    cases.push_back({"nested groups", sampleGroup(rock)});
    cases.push_back({"empty group", std::make_unique<MultiGraphics>()});
    cases.push_back({"polygon without vertices", std::make_unique<PhysicsGraphicsObject>(PolygonData(), nullptr)});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string first = saved(*c.object);
        // The record ends in a blank, so "tail" is a word of its own; a reader that took one value
        // too many would damage it.
        std::istringstream in(first + "tail");
        std::unique_ptr<GraphicsObject> copy(GraphicsObject::read(in));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->type, c.object->type);
        EXPECT_EQ(saved(*copy), first);
        std::string rest;
        in >> rest;
        EXPECT_EQ(rest, "tail") << "the reader stops at the end of its record";
    }
}

TEST_F(GraphicsRecordTest, ReadPolygonKeepsPlacementShadowFlagAndTextureByName)
{
    // An id is the record's slot, so with this texture ahead of it rock cannot be slot 0, and a
    // reader falling back on the first texture would be caught.
    addFakeTexture("moss.tga", 8, 8);
    const int rock = addFakeTexture("rock.tga", 64, 64);
    auto original = sampleTransform(rock);
    auto copy = readText(saved(*original));
    auto* placed = dynamic_cast<TransformGraphicsObject*>(copy.get());
    ASSERT_NE(placed, nullptr);
    const btTransform& a = original->ownTransform;
    const btTransform& b = placed->ownTransform;
    EXPECT_NEAR(b.getOrigin().x(), 31.5f, 1e-4f);
    EXPECT_NEAR(b.getOrigin().y(), -8, 1e-4f);
    EXPECT_NEAR(placed->getDepth(), 0.75f, 1e-6f) << "the depth is the origin z";
    // The record holds just these four basis numbers, the turn in the plane.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            EXPECT_NEAR(b.getBasis()[row][col], a.getBasis()[row][col], 1e-5f);
    EXPECT_EQ(placed->castsShadow, 0);
    EXPECT_EQ(placed->texture(), rock);
    EXPECT_EQ(placed->polygon.textureMode, kTextureTileWorld) << "read data always tiles in the world";
    EXPECT_NEAR(placed->parallax(), 0.35f, 1e-6f);
    ASSERT_EQ(placed->polygon.modifiers.size(), 2u);
    // The second modifier was made with 0.5 + 1; the size assertion above guards the index.
    EXPECT_FLOAT_EQ(static_cast<CountingModifier*>(placed->polygon.modifiers[1])->value, 1.5f);
    EXPECT_FLOAT_EQ(placed->localBoundsBox[2], 100.125f) << "bounds are computed for read data";
}

TEST_F(GraphicsRecordTest, UnloadedTexturesAreSavedAsUnknownAndReadAsNone)
{
    PhysicsGraphicsObject object(sampleData(5, 0, 0), nullptr);
    const std::string text = saved(object);
    EXPECT_NE(text.find(" unknown "), std::string::npos);
    // A similar file name must not turn the word "unknown" into a texture.
    addFakeTexture("unknown.tga", 1, 1);
    EXPECT_EQ(readText(text)->texture(), -1);
}

TEST_F(GraphicsRecordTest, RecordTextIsBlankSeparatedWithATrailingBlank)
{
    const int rock = addFakeTexture("rock.tga", 64, 64);
    PolygonData data;
    data.positions = {1, 2};
    data.colors = {0.5f, 0.25f, 1, 1};
    data.texcoords = {0.125f, 3};
    data.textureId = rock;
    data.depth = 0.5f;
    TransformGraphicsObject object(data, 4, 5);
    // In order: tag 1, two position numbers (not two vertices), x and y, four colour values, two
    // texcoords, texture name, parallax, depth, no modifiers, origin 4 5, basis 1 0 0 1 and the
    // shadow flag.
    EXPECT_EQ(saved(object), "1 2 1 2 0.5 0.25 1 1 0.125 3 rock.tga 1 0.5 0 4 5 1 0 0 1 1 ");
    PhysicsGraphicsObject bound(data, nullptr);
    // The same polygon under tag 2, without the six placement numbers.
    EXPECT_EQ(saved(bound), "2 2 1 2 0.5 0.25 1 1 0.125 3 rock.tga 1 0.5 0 1 ");
    MultiGraphics group;
    EXPECT_EQ(saved(group), "3 0 ");
}

TEST_F(GraphicsRecordTest, LaterKindsRegisterTheirReaders)
{
    static int reads = 0;
    GraphicsRecordFactory::registerReader(kGraphicsTriangleMesh, [](std::istream& in, int) -> GraphicsObject* {
        ++reads;
        PolygonData data = GraphicsRecordFactory::readPolygonData(in);
        return new PhysicsGraphicsObject(data, nullptr);
    });
    PhysicsGraphicsObject mesh(sampleData(-1, 0, 1), nullptr);
    // The tag written by save follows this field, so a body polygon can pose as a mesh record.
    mesh.type = kGraphicsTriangleMesh;
    std::string text = saved(mesh);
    text.erase(text.size() - 2); // a mesh record has no shadow flag
    auto copy = readText(text);
    // Done before the assertions, so that a failed one cannot leave the reader registered, and
    // because the last check needs the tag unknown again.
    GraphicsRecordFactory::unregisterReader(kGraphicsTriangleMesh);
    EXPECT_EQ(reads, 1);
    ASSERT_TRUE(copy);
    EXPECT_THROW(readText(text), EngineError) << "an unregistered tag is corrupt";
}

// ---------------------------------------------------------------- corrupt input

void expectCorrupt(const std::string& text)
{
    // An exception of another type is not caught and fails the test. ADD_FAILURE does not leave
    // the function, so a caller's loop goes on to its next text.
    try
    {
        readText(text);
        ADD_FAILURE() << "read succeeded";
    }
    catch (const EngineError& error)
    {
        EXPECT_STREQ(error.what(), "file corrupted");
    }
}

TEST_F(GraphicsRecordTest, EveryTruncationOfEveryRecordIsCorrupt)
{
    const int rock = addFakeTexture("rock.tga", 64, 64);
    std::vector<std::unique_ptr<GraphicsObject>> objects;
    objects.push_back(sampleTransform(rock));
    objects.push_back(std::make_unique<PhysicsGraphicsObject>(sampleData(rock, 0, 2), nullptr));
    objects.push_back(sampleGroup(rock));
    for (auto& object : objects)
    {
        const std::string full = saved(*object);
        // With a last value such as 10, a cut could leave a 1 that still reads as a whole record.
        ASSERT_TRUE(full.size() > 3 && full[full.size() - 3] == ' ' && std::isdigit(full[full.size() - 2]))
            << "each ends in a one-digit value";
        // Cutting the final blank still leaves a whole record; any shorter cut loses a value.
        for (size_t length = 0; length + 1 < full.size(); ++length)
        {
            SCOPED_TRACE(full.substr(0, length));
            expectCorrupt(full.substr(0, length));
        }
    }
}

TEST_F(GraphicsRecordTest, CraftedRecordsAreCorrupt)
{
    // One vertex: position 0 0, colour 1 1 1 1, texcoords 0 0. It therefore goes with an entry
    // count of 2.
    const std::string vertex = "0 0 1 1 1 1 0 0 ";
    const std::string tail = "none 1 0 0 0 0 1 0 0 1 1 ";
    struct Case
    {
        const char* name;
        std::string text;
    };
    std::string deep;
    // One wrapper more than the nesting test below reads. With a limit of 2 this gives three "3 1
    // " before the empty group, and nothing but the depth is wrong.
    for (int i = 0; i <= GraphicsRecordFactory::kMaxNesting; ++i)
        deep += "3 1 ";
    deep += "3 0 ";
    // The vertex counts climb: 100 outruns the text, 4000000000 outruns a signed 32-bit int, the
    // next outruns 64 bits. Code 77 is the registered CountingModifier, so "second modifier bad"
    // fails at 98, after one modifier has been read. 1e39 lies above the largest float.
    const Case cases[] = {
        {"empty", ""},
        {"garbage tag", "x "},
        {"unknown tag", "7 0 none 1 0 0 "},
        {"negative tag", "-1 0 none 1 0 0 "},
        {"screen quad tag", "0 2 " + vertex + "none 0 0 0 "},
        {"odd vertex entries", "1 3 " + vertex + tail},
        {"negative vertex entries", "1 -2 " + vertex + tail},
        {"vertex entries beyond the bytes left", "1 100 " + vertex + tail},
        {"huge vertex entries", "1 4000000000 " + vertex + tail},
        {"vertex entries beyond 64 bits", "1 99999999999999999999999 " + vertex + tail},
        {"letters in a vertex", "1 2 0 0 1 q 1 1 0 0 " + tail},
        {"NaN coordinate", "1 2 nan 0 1 1 1 1 0 0 " + tail},
        {"infinite colour", "1 2 0 0 inf 1 1 1 0 0 " + tail},
        {"float overflow", "1 2 1e39 0 1 1 1 1 0 0 " + tail},
        {"unregistered modifier code", "2 2 " + vertex + "none 1 0 1 99 1 "},
        {"negative modifier code", "2 2 " + vertex + "none 1 0 1 -1 1 "},
        {"second modifier bad", "2 2 " + vertex + "none 1 0 2 77 0.5 98 1 "},
        {"modifier without its data", "2 2 " + vertex + "none 1 0 1 77 "},
        {"huge modifier count", "2 2 " + vertex + "none 1 0 4000000000 77 0.5 1 "},
        {"modifiers beyond the bytes left", "2 2 " + vertex + "none 1 0 50 77 0.5 1 "},
        {"group missing children", "3 5 3 0 "},
        {"group with negative count", "3 -1 "},
        {"group with a bad child", "3 2 3 0 9 "},
        {"groups nested too deep", deep},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectCorrupt(c.text);
    }
}

TEST_F(GraphicsRecordTest, NestingUpToTheLimitIsRead)
{
    std::string deep;
    for (int i = 0; i < GraphicsRecordFactory::kMaxNesting; ++i)
        deep += "3 1 ";
    deep += "3 0 ";
    auto group = readText(deep);
    ASSERT_TRUE(group);
    EXPECT_EQ(saved(*group), deep);
}

TEST_F(GraphicsRecordTest, ScreenQuadsWriteTheirPolygonUnderTagZero)
{
    InterfaceGraphicsObject quad(10, 20, 30, 60, -1);
    quad.setDepth(5);
    // The corners 10, 20 and 30, 60 become four vertices from 0 0 to 20 40, each followed by its
    // own colour and texcoords. No placement or shadow flag follows the modifier count. Reading
    // refuses tag 0, as the crafted records show.
    EXPECT_EQ(saved(quad), "0 8 0 0 1 1 1 1 0 0 0 40 1 1 1 1 0 1 20 40 1 1 1 1 1 1 20 0 1 1 1 1 1 0 unknown 0 5 0 ");
}
} // namespace
