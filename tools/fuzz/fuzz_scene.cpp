// Feeds arbitrary bytes to the scene reader: as scene text when the first byte is even, else as a
// compressed map block. Any outcome but success or the reader's own error is a finding, and so is
// any difference between the in-place reader and the standard extractors: in whether the text
// reads, in any value read (written back with all the digits a float needs), or in the characters
// the in-place writer gives against the standard inserters.
#include "core/Engine.h"
#include "core/EngineError.h"
#include "graphicsModule/GraphicsRecords.h"
#include "sceneManager/GameplayRecords.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneInput.h"
#include "sceneManager/SceneOutput.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {
// Reads `text` one way; the scene's values in full precision, or nothing when it was refused.
template <typename Read> bool readBack(const std::string& text, Read read, std::string& exact, std::string& standard)
{
    try
    {
        SceneTail tail;
        SceneData scene = read(text, tail);
        std::ostringstream full;
        full.precision(std::numeric_limits<float>::max_digits10);
        writeScene(full, scene.objects, scene.joints, tail);
        exact = full.str();
        std::ostringstream plain;
        writeScene(plain, scene.objects, scene.joints, tail);
        SceneOutput inPlace;
        writeScene(inPlace, scene.objects, scene.joints, tail);
        standard = plain.str();
        if (inPlace.text() != standard)
            std::abort();
        scene.discard();
        return true;
    }
    catch (const EngineError&)
    {
        return false;
    }
}
} // namespace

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
    std::string text;
    try
    {
        text = (data[0] & 1) ? uncompressScene(bytes) : bytes;
    }
    catch (const EngineError&)
    {
        return 0;
    }
    std::string exactInPlace, exactStream, standardInPlace, standardStream;
    bool inPlace = readBack(
        text,
        [](const std::string& t, SceneTail& tail) {
            SceneInput in(t);
            return readSceneWithTail(in, tail);
        },
        exactInPlace, standardInPlace);
    bool stream = readBack(
        text,
        [](const std::string& t, SceneTail& tail) {
            std::istringstream in(t);
            return readSceneWithTailByExtractors(in, tail);
        },
        exactStream, standardStream);
    if (inPlace != stream || exactInPlace != exactStream)
        std::abort();
    return 0;
}
