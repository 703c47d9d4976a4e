/*
 * Feeds arbitrary bytes to the game's readers and checks rules that must hold for whatever they
 * accept. A check returns an empty string when all is well, or a sentence that names the broken
 * rule; input that a reader refuses in the expected way is no problem. Images, config and language
 * text are checked by reading back or counting, scene text by comparing two readers and two
 * writers. runScene goes furthest: it builds the modules, steps the scene, looks for non-finite
 * numbers, saves and reloads, then takes the modules down. The Engine, the paths and the random
 * seed are process-wide, so the targets set what they depend on first.
 */
#include "FuzzInputs.h"

#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "core/Language.h"
#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/GraphicsRecords.h"
#include "graphicsModule/LightSource.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/RenderContext.h"
#include "graphicsModule/TextureManager.h"
#include "graphicsModule/TgaImage.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/GameplayRecords.h"
#include "sceneManager/SceneData.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneOutput.h"
#include "sceneManager/SceneInput.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace {
// One folder per process for what the targets write: config.txt, the language file, saves.
const std::string& scratchFolder()
{
    // The static is filled on the first call, so later calls return the same folder.
    static const std::string folder = [] {
        char pattern[] = "/tmp/umbrane-fuzz-XXXXXX";
        char* made = mkdtemp(pattern);
        return made ? std::string(made) + "/" : std::string("/tmp/");
    }();
    return folder;
}

// Scene text, or a compressed block, by the first byte; throws the reader's error.
std::string sceneTextOf(const std::string& bytes)
{
    // The input must have at least one byte; both callers turn empty input away first. Only the
    // lowest bit of that byte counts: 0x01 sends the rest through uncompressScene, 0x02 leaves it
    // as plain text.
    std::string rest = bytes.substr(1);
    return (bytes[0] & 1) ? uncompressScene(rest) : rest;
}

// The game's readers of every record, put back each time: a test may have replaced some.
void registerReaders()
{
    registerGraphicsRecords();
    registerScriptReaders();
    registerGameplayRecords();
}

// A window that is open and has a size but no OpenGL context: every GL call is a no-op, so the
// renderer walks everything it would draw without drawing it.
FakeGlfwLayer& headlessWindow()
{
    // One window serves every run. It is never deleted here; endRun only replaces the installed
    // layer with null.
    static FakeGlfwLayer* window = [] {
        auto* made = new FakeGlfwLayer();
        made->opened = true;
        return made;
    }();
    return *window;
}

bool finite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Looks at all twelve numbers, the origin and the three rows of the basis, and returns an empty
// string when they are finite.
std::string checkTransform(const char* what, size_t index, const btTransform& t)
{
    const btMatrix3x3& b = t.getBasis();
    if (finite(t.getOrigin()) && finite(b[0]) && finite(b[1]) && finite(b[2]))
        return std::string();
    return std::string(what) + " " + std::to_string(index) + " has a non-finite transform";
}

// Checks the transform first, then the bounds, then, for an emitter, the particles, and reports
// the first that fails.
std::string checkDrawable(const char* what, size_t index, GraphicsObject* object)
{
    std::string problem = checkTransform(what, index, object->getMatrix());
    if (!problem.empty())
        return problem;
    float bounds[4];
    object->getBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    for (float value : bounds)
        if (!std::isfinite(value))
            return std::string(what) + " " + std::to_string(index) + " has non-finite bounds";
    if (auto* emitter = dynamic_cast<ParticleEmiter*>(object))
        for (const Particle& particle : emitter->particles)
            if (!finite(particle.transform.getOrigin()) || !std::isfinite(particle.size))
                return std::string(what) + " " + std::to_string(index) + " has a non-finite particle";
    return std::string();
}

std::string describeError(const char* during, const EngineError& error)
{
    return std::string(during) + ": " + error.what();
}
} // namespace

std::string FuzzInputs::gameFolder()
{
    // The environment variable wins over the folder built into the program. It is given without a
    // trailing slash, which is added here.
    if (const char* folder = std::getenv("UMBRANE_GAME_FOLDER"))
        return std::string(folder) + "/";
    return UMBRANE_DEFAULT_GAME_FOLDER "/";
}

std::string FuzzInputs::readTga(const std::string& bytes)
{
    TgaImage image;
    // A refusal is fine, but it must leave the image empty: no pixels and a width of 0.
    if (!TgaImage::decode(bytes, image))
        return image.pixels.empty() && image.width == 0 ? std::string() : "a refused image left pixels behind";
    // A 4 by 2 image with 3 bytes per pixel must hold 24 bytes. The cast makes the whole product a
    // size_t, so large sides do not overflow an int.
    if (image.pixels.size() != size_t(image.width) * image.height * image.bytesPerPixel)
        return "the pixels do not fill the image";
    if (image.format != TgaImage::formatFor(image.bytesPerPixel))
        return "the format does not match the bytes per pixel";
    // What was decoded must survive a round trip: encoding it and decoding the result has to give
    // the same size and the same pixels.
    TgaImage again;
    if (!TgaImage::decode(TgaImage::encode(image), again))
        return "a decoded image does not read back once written";
    if (again.width != image.width || again.height != image.height || again.pixels != image.pixels)
        return "a decoded image changes when written and read again";
    return std::string();
}

std::string FuzzInputs::readConfig(const std::string& bytes)
{
    userPath = scratchFolder();
    dataPath = gameFolder();
    // A scratch file that cannot be written says nothing about the reader, so it is not reported.
    if (!writeWholeFile(bytes, userPath + "config.txt"))
        return std::string();
    // The old Engine has to go before getInstance, which would otherwise return it with its
    // earlier config instead of reading the new file.
    Engine::destroy();
    Engine* engine = Engine::getInstance();
    if (engine->config.content() != bytes)
        return "config.txt was not taken as it stands";
    // Every key written keeps its value, whatever the text around it.
    static const char* const keys[] = {"FULLSCREEN", "WINDOW_WIDTH", "WINDOW_HEIGHT", "V_SYNC",     "MULTISAMPLE",
                                       "MAX_FPS",    "NICE_EFFECTS", "BRIGHTNESS",    "RENDER_MODE"};
    // The keys get 1, 2, 3 and so on up to 9. As the values differ, a lookup that lands on a key
    // written earlier gives a wrong number and is caught.
    int value = 0;
    for (const char* key : keys)
    {
        setModifierInt(key, ++value);
        try
        {
            if (getModifierInt(key) != value)
                return std::string(key) + " does not read back what was written";
        }
        catch (const EngineError& error)
        {
            return describeError(key, error);
        }
    }
    if (!saveConfig())
        return "config.txt could not be written";
    if (readWholeFile(userPath + "config.txt") != engine->config.content())
        return "the saved config.txt differs from the text in memory";
    // Drops the Engine with the fuzzed settings, so the next target starts from one of its own.
    Engine::destroy();
    return std::string();
}

std::string FuzzInputs::readLanguage(const std::string& bytes)
{
    dataPath = scratchFolder();
    if (!writeWholeFile(bytes, dataPath + "fuzz_lang.txt"))
        return std::string();
    Engine::createWithConfig("LANGUAGE_FILE fuzz_lang.txt");
    Engine::getInstance()->loadLanguageFile();
    // Every byte is in a text but the line ends (LF, or CR LF).
    size_t kept = bytes.size();
    // Takes the line ends off the count: "a\r\nb\n" has 5 bytes, loses 2 for the first end and 1
    // for the second, and keeps 2, the letters. The test for at > 0 covers a file that begins with
    // a line feed.
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        kept -= at > 0 && bytes[at - 1] == '\r' ? 2 : 1;
    size_t held = 0;
    for (const std::string& text : languageTexts)
    {
        if (text.find('\n') != std::string::npos)
            return "a text holds a line end";
        held += text.size();
    }
    if (held != kept)
        return "the texts hold " + std::to_string(held) + " bytes of the file's " + std::to_string(kept);
    // Asks for every number from 0 to one past the last text. Texts count from 1, so both ends lie
    // outside and must give a single space.
    for (unsigned n = 0; n <= languageTexts.size() + 1; ++n)
        getText(n);
    if (getText(0) != " " || getText(static_cast<unsigned>(languageTexts.size()) + 1) != " ")
        return "a text number outside the file gives a text";
    Engine::destroy();
    return std::string();
}

namespace {
// Reads the text one way: the scene's values written with every digit a float needs, or nothing
// when it was refused. The in-place writer must give the standard inserters' characters.
template <typename Read> bool readBack(const std::string& text, Read read, std::string& exact, std::string& problem)
{
    try
    {
        SceneTail tail;
        SceneData scene = read(text, tail);
        std::ostringstream full;
        // With this many digits two different floats never print alike, so comparing the written
        // text compares the values themselves.
        full.precision(std::numeric_limits<float>::max_digits10);
        writeScene(full, scene.objects, scene.joints, tail);
        exact = full.str();
        // This stream keeps its default precision, because that is the output the in-place writer
        // has to match character for character.
        std::ostringstream plain;
        writeScene(plain, scene.objects, scene.joints, tail);
        SceneOutput inPlace;
        writeScene(inPlace, scene.objects, scene.joints, tail);
        if (inPlace.text() != plain.str())
            problem = "the in-place writer differs from the standard inserters";
        // The scene was read only for comparison and is never handed to the scene manager, so it
        // is disposed of here.
        scene.discard();
        return true;
    }
    catch (const EngineError& error)
    {
        // This one message is the readers' normal refusal. Any other error text is reported as a
        // problem, though the result is false in both cases.
        if (std::string(error.what()) != "file corrupted")
            problem = describeError("reading", error);
        return false;
    }
}
} // namespace

// The in-place reader and the standard extractors must agree on whether the text reads and on
// every value read.
std::string FuzzInputs::readScene(const std::string& bytes)
{
    if (bytes.empty())
        return std::string();
    // An Engine left from an earlier input is kept; this target only needs one to exist.
    if (!Engine::exists())
        Engine::createWithConfig("");
    registerReaders();
    std::string text;
    try
    {
        text = sceneTextOf(bytes);
    }
    catch (const EngineError&)
    {
        // A block that does not unpack never reaches either reader, so there is nothing to
        // compare.
        return std::string();
    }
    std::string exactInPlace, exactStream, problem;
    const bool inPlace = readBack(
        text,
        [](const std::string& t, SceneTail& tail) {
            SceneInput in(t);
            return readSceneWithTail(in, tail);
        },
        exactInPlace, problem);
    // The problem is looked at after each reading, before the results are compared, so a strange
    // error is not mistaken for a disagreement.
    if (!problem.empty())
        return problem;
    const bool stream = readBack(
        text,
        [](const std::string& t, SceneTail& tail) {
            std::istringstream in(t);
            return readSceneWithTailByExtractors(in, tail);
        },
        exactStream, problem);
    if (!problem.empty())
        return problem;
    if (inPlace != stream)
        return inPlace ? "the in-place reader accepts what the extractors refuse"
                       : "the in-place reader refuses what the extractors accept";
    // When both refuse, both strings are still empty and the input passes.
    if (exactInPlace != exactStream)
        return "the in-place reader reads other values than the extractors";
    return std::string();
}

std::string FuzzInputs::firstNonFiniteDrawable()
{
    // Asking exists first keeps this check from creating a graphics module just to find it empty.
    if (!GraphicsModule::exists())
        return std::string();
    GraphicsModule* graphics = GraphicsModule::getInstance();
    for (size_t i = 0; i < graphics->worldObjects.size(); ++i)
    {
        std::string problem = checkDrawable("drawable", i, graphics->worldObjects[i]);
        if (!problem.empty())
            return problem;
    }
    for (size_t i = 0; i < graphics->lights.size(); ++i)
    {
        std::string problem = checkDrawable("light", i, graphics->lights[i]->lightDrawable());
        if (!problem.empty())
            return problem;
    }
    // A scene may have no camera; then there is nothing to check here.
    if (Camera* camera = graphics->camera)
        if (!std::isfinite(camera->getX()) || !std::isfinite(camera->getY()) || !std::isfinite(camera->getZoom()))
            return "the camera stands at a non-finite place";
    return std::string();
}

// Takes down what a run built, the scene before the modules. The exists checks avoid making a
// module only to delete it. The Engine and the sound manager stay for the next input.
void FuzzInputs::endRun()
{
    SceneManager::destroy();
    PhysicsModule::destroy();
    if (GraphicsModule::exists())
        delete GraphicsModule::getInstance();
    if (InputModule::exists())
        delete InputModule::getInstance();
    resetRenderContext();
    installGlfwLayer(nullptr);
}

std::string FuzzInputs::runScene(const std::string& bytes, bool* accepted)
{
    // Set at the start, so every early return reports the input as not accepted.
    if (accepted)
        *accepted = false;
    if (bytes.empty())
        return std::string();
    // The last argument 0 keeps a driver that the environment already names; the dummy is only the
    // default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    installGlfwLayer(&headlessWindow());
    dataPath = gameFolder();
    userPath = scratchFolder();
    // What a test or an earlier input left is kept when it is there: the Engine holds the textures.
    if (!Engine::exists())
        Engine::createWithConfig(kDefaultConfigText);
    installCallbackTable();
    registerReaders();
    SoundManager::getInstance();
    // The same seed for each input makes a run depend on its bytes and not on how many inputs came
    // before, so a failure can be repeated.
    seedEngineRandom(1);
    simulationEnabled = true;
    // The modules in the order the game makes them. The textures are read once per process and
    // not uploaded: decoding them again for every input would take most of its time.
    TextureManager* textures = TextureManager::getInstance();
    // Has to be set before the graphics module is made, since making it is what reads the
    // textures.
    textures->uploadToGl = false;
    InputModule::getInstance();
    PhysicsModule::getInstance();
    // Once the records are filled, the graphics module is made with the data path on the scratch
    // folder, where it finds no textures to decode again. The real folder must be back before the
    // scene is read.
    if (!textures->records.empty())
        dataPath = scratchFolder();
    GraphicsModule* graphics = GraphicsModule::getInstance();
    dataPath = gameFolder();
    SceneManager* scene = SceneManager::getInstance();

    std::string problem;
    try
    {
        std::istringstream in(sceneTextOf(bytes));
        // The leading colons pick the game's reader; without them the name would mean the member
        // function of this class.
        SceneData data = ::readScene(in, true);
        scene->addObjects(data);
        // Set only after addObjects has returned too, so an error thrown while adding still counts
        // as a refusal.
        if (accepted)
            *accepted = true;
    }
    catch (const EngineError& error)
    {
        if (std::string(error.what()) != "file corrupted")
            problem = describeError("reading", error);
        // The modules already exist when a text is refused, so this path has to take them down as
        // well.
        endRun();
        return problem;
    }
    // Stops at the first step that leaves a non-finite number, so the report names the step where
    // it first appeared, counted from 1.
    for (int step = 0; step < kRunSteps && problem.empty(); ++step)
    {
        physicsModule->update();
        graphics->update();
        problem = firstNonFiniteDrawable();
        if (!problem.empty())
            problem = "step " + std::to_string(step + 1) + ": " + problem;
    }
    if (problem.empty())
    {
        // What the game saves it must be able to read again, whole.
        std::string save = userPath + "save/fuzz.kds";
        // Counted after the steps, because running the scene may have changed the number of
        // objects since it was read.
        size_t saved = SceneManager::getInstance()->sceneObjects.size();
        if (!SceneManager::getInstance()->saveSceneFile(save))
            problem = "the scene could not be saved";
        else
        {
            try
            {
                SceneData back = loadSceneFile(save, false);
                if (back.objects.size() != saved)
                    problem = "the save reads back " + std::to_string(back.objects.size()) + " of " +
                              std::to_string(saved) + " objects";
                // The reloaded objects are needed only for their count and never join the scene.
                back.discard();
            }
            catch (const EngineError& error)
            {
                problem = describeError("reading the save", error);
            }
        }
    }
    endRun();
    return problem;
}
