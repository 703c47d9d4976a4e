// Builds scene maps (.kdm) from readable sources with the engine's own scene classes and writer,
// then reads every map back and writes it again: a map that does not survive that is not written.
//
// mapbuilder GAME_FOLDER SOURCE.scene OUTPUT.kdm [SOURCE.scene OUTPUT.kdm ...]
// Texture names are resolved from GAME_FOLDER/data without a window.

#include "SceneSource.h"

#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "graphicsModule/GraphicsRecords.h"
#include "graphicsModule/TextureManager.h"
#include "sceneManager/GameplayRecords.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {
std::string textOf(const SceneData& scene, const SceneTail& tail)
{
    std::ostringstream out;
    writeScene(out, scene.objects, scene.joints, tail);
    return out.str();
}

void build(const std::string& source, const std::string& output)
{
    SceneSource parsed;
    parsed.parseFile(source);
    std::string text = textOf(parsed.scene, parsed.tail);
    parsed.scene.discard();

    std::istringstream in(text);
    SceneTail tail;
    SceneData back = readSceneWithTail(in, tail);
    std::string again = textOf(back, tail);
    back.discard();
    if (again != text)
        throw std::runtime_error(source + ": the map does not read back as written");

    std::filesystem::create_directories(std::filesystem::path(output).parent_path());
    if (!writeWholeFile(compressScene(text), output))
        throw std::runtime_error(output + ": cannot be written");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0)
    {
        std::fprintf(stderr, "usage: mapbuilder GAME_FOLDER SOURCE.scene OUTPUT.kdm ...\n");
        return 2;
    }
    Engine::createWithConfig("");
    // Every kind of record a map may hold, so each map is read back in full.
    registerGraphicsRecords();
    registerScriptReaders();
    registerGameplayRecords();
    dataPath = std::string(argv[1]) + "/";
    TextureManager::getInstance()->uploadToGl = false;
    TextureManager::getInstance()->loadAll();
    try
    {
        for (int i = 2; i + 1 < argc; i += 2)
            build(argv[i], argv[i + 1]);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mapbuilder: %s\n", error.what());
        Engine::destroy();
        return 1;
    }
    Engine::destroy();
    return 0;
}
