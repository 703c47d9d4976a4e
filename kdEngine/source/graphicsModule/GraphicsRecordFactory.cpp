/*
 * Turns the tagged records of a scene stream into graphics objects. readRecord takes the tag,
 * finds its reader in one table shared by the whole program and hands over the stream; a group's
 * reader calls readRecord again for its children, one level deeper. readPolygonData reads the part
 * that polygon records have in common and hands its modifiers to the caller as raw pointers. Input
 * that breaks a rule ends in a thrown fileCorrupted, not in a null result.
 */
#include "graphicsModule/GraphicsRecordFactory.h"

#include "graphicsModule/Gr_Modifier.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/MultiGraphics.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "sceneManager/SceneStream.h"

#include <map>

namespace {
// The fewest characters one vertex's eight values can take ("0 " each), per position entry.
constexpr size_t kMinBytesPerPositionEntry = 8;
// A modifier record is at least its type code and a blank.
constexpr size_t kMinBytesPerModifier = 2;

// The table is built on the first call, so a registration made during static initialisation
// elsewhere still finds it ready.
std::map<int, GraphicsRecordFactory::Reader>& readers()
{
    // Built in here rather than by self-registration: the engine is a static library, whose unreferenced
    // objects the linker would drop together with their registrations.
    static std::map<int, GraphicsRecordFactory::Reader> table = {
        {kGraphicsTransform, &TransformGraphicsObject::readRecord},
        {kGraphicsPhysics, &PhysicsGraphicsObject::readRecord},
        {kGraphicsMulti, &MultiGraphics::readRecord},
    };
    return table;
}
} // namespace

void GraphicsRecordFactory::registerReader(int tag, Reader reader)
{
    // A second registration for a tag replaces the first, and this holds for the built-in tags
    // too.
    readers()[tag] = reader;
}

void GraphicsRecordFactory::unregisterReader(int tag)
{
    readers().erase(tag);
}

GraphicsObject* GraphicsRecordFactory::readRecord(std::istream& in, int nesting)
{
    // Checked before anything is read: a record at nesting 32 is still accepted, one at 33 is
    // refused.
    if (nesting > kMaxNesting)
        throw fileCorrupted();
    const int tag = sceneStream::read<int>(in);
    auto found = readers().find(tag);
    // A null reader stored under a tag counts the same as no reader.
    if (found == readers().end() || !found->second)
        throw fileCorrupted();
    GraphicsObject* object = found->second(in, nesting);
    if (!object)
        throw fileCorrupted();
    return object;
}

PolygonData GraphicsRecordFactory::readPolygonData(std::istream& in)
{
    PolygonData data;
    // The count is of position floats, two to a vertex, so a square has 8 entries and an odd count
    // cannot be right. A vertex takes at least 16 characters, hence 8 for each entry.
    const size_t entries = sceneStream::readCount(in, kMinBytesPerPositionEntry);
    if (entries % 2 != 0)
        throw fileCorrupted();
    data.positions.resize(entries);
    data.colors.resize(2 * entries);
    data.texcoords.resize(entries);
    // The values lie interleaved in the stream, vertex by vertex: x, y, four colour values, u, v.
    for (size_t k = 0; k < entries / 2; ++k)
    {
        data.positions[2 * k] = sceneStream::readFloat(in);
        data.positions[2 * k + 1] = sceneStream::readFloat(in);
        for (size_t c = 0; c < 4; ++c)
            data.colors[4 * k + c] = sceneStream::readFloat(in);
        data.texcoords[2 * k] = sceneStream::readFloat(in);
        data.texcoords[2 * k + 1] = sceneStream::readFloat(in);
    }
    const std::string textureName = sceneStream::read<std::string>(in);
    data.textureId = TextureManager::getInstance()->getTextureId(textureName);
    data.parallax = sceneStream::readFloat(in);
    data.depth = sceneStream::readFloat(in);
    // The texture mode is not part of the record, so it is set here.
    data.textureMode = kTextureTileWorld;

    const size_t modifiers = sceneStream::readCount(in, kMinBytesPerModifier);
    try
    {
        for (size_t i = 0; i < modifiers; ++i)
            data.modifiers.push_back(Gr_Modifier::read(in));
    }
    catch (...)
    {
        // The vector holds plain pointers and would not free them, so the modifiers read before
        // the failure are deleted here and the error passed on.
        for (Gr_Modifier* modifier : data.modifiers)
            delete modifier;
        throw;
    }
    return data;
}
