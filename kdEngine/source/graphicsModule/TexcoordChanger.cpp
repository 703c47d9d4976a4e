#include "graphicsModule/TexcoordChanger.h"

#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

namespace {
unsigned readUnsigned(std::istream& in)
{
    const long long value = sceneStream::read<long long>(in);
    if (value < 0 || value > std::numeric_limits<uint32_t>::max())
        throw fileCorrupted();
    return static_cast<unsigned>(value);
}

// Whether a scene object (or a piece of debris) holds this drawing: then it is not the module's to delete.
bool heldBySceneObject(const GraphicsObject* object)
{
    if (!SceneManager::exists())
        return false;
    const SceneManager* scene = SceneManager::getInstance();
    auto holds = [object](const SceneObject* owner) { return owner->graphics == object; };
    return std::any_of(scene->sceneObjects.begin(), scene->sceneObjects.end(), holds) ||
           std::any_of(scene->debris.begin(), scene->debris.end(), holds);
}
} // namespace

TexcoordChanger::TexcoordChanger(unsigned rows, float du, float dv, bool once, unsigned columns, unsigned interval,
                                 unsigned frame)
    : du(du), dv(dv), columns(columns), rows(rows), interval(interval), once(once), frame(frame)
{
}

void TexcoordChanger::apply(GraphicsObjecte& object)
{
    const int t = physicsModule ? physicsModule->stepCount : 0;
    if (static_cast<unsigned>(t - last) < interval)
        return;
    std::vector<float>& uv = object.polygon.texcoords;
    // A row is done: down to the next one.
    if (columns != 0 && frame % columns == 0)
        for (size_t k = 1; k < uv.size(); k += 2)
            uv[k] -= dv;
    for (size_t k = 0; k < uv.size(); k += 2)
        uv[k] += du;
    last = t;
    if (frame > static_cast<uint64_t>(columns) * rows)
    {
        if (once)
            finish(object);
        else
        {
            // Back to the first cell. The sheet moves back by columns rows of dv and rows cells of du.
            for (size_t k = 1; k < uv.size(); k += 2)
                uv[k] += columns * dv;
            for (size_t k = 0; k < uv.size(); k += 2)
                uv[k] -= rows * du;
            frame = 1;
        }
    }
    frame += 1;
}

void TexcoordChanger::finish(GraphicsObjecte& object)
{
    if (GraphicsModule::exists() && !heldBySceneObject(&object))
    {
        GraphicsModule* module = GraphicsModule::getInstance();
        const std::vector<GraphicsObject*>& world = module->worldObjects;
        if (std::find(world.begin(), world.end(), &object) != world.end())
        {
            module->queueRemoval(&object);
            return;
        }
    }
    // Its owner deletes it; until then it neither shows nor casts a shadow.
    std::vector<float>& colours = object.polygon.colors;
    for (size_t k = 3; k < colours.size(); k += 4)
        colours[k] = 0.0f;
    object.setCastsShadow(0);
}

void TexcoordChanger::save(std::ostream& out)
{
    Gr_Modifier::save(out);
    using sceneStream::write;
    write(out, rows);
    write(out, du);
    write(out, dv);
    sceneStream::writeBool(out, once);
    write(out, columns);
    write(out, interval);
    write(out, frame);
}

Gr_Modifier* TexcoordChanger::readRecord(std::istream& in)
{
    const unsigned rows = readUnsigned(in);
    const float du = sceneStream::readFloat(in);
    const float dv = sceneStream::readFloat(in);
    const bool once = sceneStream::readBool(in);
    const unsigned columns = readUnsigned(in);
    const unsigned interval = readUnsigned(in);
    const unsigned frame = readUnsigned(in);
    // A row of no cells has no place to step to.
    if (columns == 0)
        throw fileCorrupted();
    return new TexcoordChanger(rows, du, dv, once, columns, interval, frame);
}
