// Feeds arbitrary bytes to the scene reader: as scene text when the first byte is even, else as a
// compressed map block. Any outcome but success or the reader's own error is a finding.
#include "core/Engine.h"
#include "core/EngineError.h"
#include "graphicsModule/GraphicsRecords.h"
#include "sceneManager/GameplayRecords.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = false;
    if (!started)
    {
        Engine::createWithConfig("");
        registerGraphicsRecords();
        registerScriptReaders();
        registerGameplayRecords();
        started = true;
    }
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try
    {
        std::string text = (data[0] & 1) ? uncompressScene(bytes) : bytes;
        std::istringstream in(text);
        SceneTail tail;
        SceneData scene = readSceneWithTail(in, tail);
        scene.discard();
    }
    catch (const EngineError&)
    {
    }
    return 0;
}
