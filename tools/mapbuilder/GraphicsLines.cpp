/*
 * Builds lights, light readers, particle emitters and water from split source lines. The words
 * after the command are joined again into a stream, which the engine's record readers or the water
 * branch then consume, so source values keep the order of the records. The first three become
 * additions on the last object of the list, while water is appended as an object of its own.
 */
#include "GraphicsLines.h"

#include "core/EngineError.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/StaticWaterGraphics.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/WaterGraphics.h"
#include "sceneManager/SceneObject.h"

#include <memory>
#include <sstream>
#include <stdexcept>

namespace {
// The words after the command as the record text the engine's own readers take.
std::istringstream recordOf(const std::vector<std::string>& words)
{
    std::string text;
    // Starts at 1 to leave out the command; the blank after each word keeps neighbouring values
    // apart.
    for (size_t i = 1; i < words.size(); ++i)
        text += words[i] + ' ';
    return std::istringstream(text);
}

SceneObject& objectAbove(std::vector<SceneObject*>& objects, const std::string& command)
{
    if (objects.empty())
        throw std::runtime_error(command + " needs an object above it");
    return *objects.back();
}

void requireTexture(const std::string& name)
{
    // The name "unknown" passes without a lookup; for other names a negative id means that no such
    // texture exists.
    if (name != "unknown" && TextureManager::getInstance()->getTextureId(name) < 0)
        throw std::runtime_error("no such texture: " + name);
}

void requireAllRead(std::istringstream& in, const std::string& command)
{
    // Run after the properties are read: one more word that can be extracted means the line was
    // too long.
    std::string more;
    if (in >> more)
        throw std::runtime_error("too many values for " + command);
}
} // namespace

bool parseGraphicsLine(const std::vector<std::string>& words, std::vector<SceneObject*>& objects,
                       const WaterStyle& style)
{
    const std::string& command = words[0];
    try
    {
        if (command == "light")
        {
            // Fetched before the values are read, so a missing object is reported ahead of bad
            // values.
            SceneObject& holder = objectAbove(objects, command);
            // The texture is the last value of a light line.
            requireTexture(words.back());
            std::istringstream in = recordOf(words);
            LightProperties properties(in);
            requireAllRead(in, command);
            holder.addAddition(new LightAdd(properties));
            return true;
        }
        if (command == "reader")
        {
            objectAbove(objects, command).addAddition(new LightReaderAdd());
            return true;
        }
        if (command == "emitter")
        {
            SceneObject& holder = objectAbove(objects, command);
            // The texture is the third value; a line too short to have one is left to the reader
            // below.
            if (words.size() > 3)
                requireTexture(words[3]);
            std::istringstream in = recordOf(words);
            ParticleProperties properties = readParticleProperties(in);
            requireAllRead(in, command);
            holder.addAddition(new ParticleEmiter(properties));
            return true;
        }
        if (command == "water")
        {
            std::istringstream in = recordOf(words);
            float box[4];
            for (float& value : box)
                if (!(in >> value))
                    throw std::runtime_error("water needs left, bottom, right and surface");
            std::string kind;
            // The fifth word is optional: a failed extraction means moving water, and a word other
            // than still is refused.
            const bool still = static_cast<bool>(in >> kind);
            if (still && kind != "still")
                throw std::runtime_error("unknown option " + kind);
            const float* c = style.colour;
            std::unique_ptr<GraphicsObject> water(
                still ? new StaticWaterGraphics(box[0], box[1], box[2], box[3], style.textureId, style.depth,
                                                style.parallax, style.textureMode, c[0], c[1], c[2], c[3])
                      : new WaterGraphics(box[0], box[1], box[2], box[3], style.textureId, style.depth, style.parallax,
                                          style.textureMode, c[0], c[1], c[2], c[3]));
            // Water has no physics body, so the object gets a null one and the bodyless kind.
            // Being the last object now, it is also what a following light or emitter line
            // attaches to.
            objects.push_back(new SceneObject(nullptr, water.release(), SceneObject::kKindBodyless));
            return true;
        }
    }
    catch (const EngineError&)
    {
        // The engine's own error becomes a runtime_error naming the command, the type callers are
        // promised for a bad line. The runtime_errors raised above already carry their message.
        throw std::runtime_error("bad values for " + command);
    }
    // Not a fault: the caller decides what an unrecognised command means.
    return false;
}
