// Frame rate of real play on every map: each map is set up as the game sets it up (the chapter's
// set-up word, the player, the camera), then 300 frames are played, one physics step and one picture
// a frame, with the player standing at its start and then at two more places of the chapter. For
// each map it prints the median and the 95th percentile of the frame time, the share of the physics
// step, and the frame time of plain OpenGL replaying the very calls of a frame of that map (its
// polygons, lights, shadows and particles) without the engine around them.
// Run it from the game folder under a display: cd build/game && xvfb-run -a -s "-screen 0 1280x800x24"
// ../bench/frame_bench [MAP ...] (MENU, CHAPTER1 .. CHAPTER15; all sixteen without arguments).
#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "flow/GameFlags.h"
#include "flow/GameFlow.h"
#include "flow/GameRegistration.h"
#include "frame/GlCapture.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/TextureManager.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/Glfw2.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kPlaces = 3;
constexpr int kFramesPerPlace = 100;
constexpr int kSettleFrames = 10;
constexpr int kReplays = 30;
constexpr double kTargetMs = 1000.0 / 60.0;

// Two places of each chapter besides the start, by the names its logic uses; a missing name falls
// back to a distance east of the start.
struct Places
{
    int chapter;
    const char* first;
    const char* second;
};
const Places kPlacesOf[] = {
    {1, "OBSCUR", "ZAP"}, {2, "MOVE", "TH3"},  {3, "WINDA", "GATEND"}, {4, "KOC", "GATES"},
    {5, "KOLO", "WODA"},  {6, "TRI3", "TOCZ"}, {7, "ZAMK", "SLID1"},
};
const float kFallbackOffsets[kPlaces] = {0.0f, 600.0f, 1200.0f};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

void fire(const std::string& word)
{
    auto found = callbackRegistry.find(word);
    if (found != callbackRegistry.end())
        found->second(nullptr, nullptr);
}

// Clears what the last map left, as the way back to the menu does.
void clearGame()
{
    SceneManager::getInstance()->removeAllObjects();
    PhysicsModule::getInstance()->removeAllScripts();
    InputModule::getInstance()->removeAllFrames();
    startTextFrame = nullptr;
    inGame = false;
    releaseGameLocks();
}

// The map set up as the game does; false when it left nothing to play in.
bool setUp(const std::string& map)
{
    clearGame();
    if (map == "MENU")
    {
        fire("CREATEMENU");
        fire("FADENORMAL");
        return true;
    }
    const int chapter = std::atoi(map.c_str() + std::string("CHAPTER").size());
    if (chapter == 1)
    {
        startNewGame();
        PhysicsModule::getInstance()->removeAllScripts();
        fire("FADENORMAL");
        fire("INEWGAME1");
        PhysicsModule::getInstance()->addScript(parseScript("CHECKINGFORPLAYERDEATH"));
    }
    else
    {
        fire("FADENORMAL");
        fire(map);
    }
    SceneObject* player = SceneManager::getInstance()->currentPlayer;
    if (!player)
        return false;
    // Standing still must not end the run in the jaws of whatever hunts there.
    if (Player* character = player->asPlayer())
        character->statistics.armour = 100;
    return true;
}

btVector3 where(const SceneObject* object)
{
    return object->physics->body->getWorldTransform().getOrigin();
}

// Where the player stands for each third of the frames.
std::vector<btVector3> placesOf(const std::string& map)
{
    SceneManager* scene = SceneManager::getInstance();
    std::vector<btVector3> places;
    if (!scene->currentPlayer)
        return places;
    const SceneObject* marker = scene->getObject("STARTPOS");
    const btVector3 start = marker && marker->physics ? where(marker) : where(scene->currentPlayer);
    const int chapter = std::atoi(map.c_str() + std::string("CHAPTER").size());
    const char* names[kPlaces] = {nullptr, nullptr, nullptr};
    for (const Places& p : kPlacesOf)
        if (p.chapter == chapter)
        {
            names[1] = p.first;
            names[2] = p.second;
        }
    for (int i = 0; i < kPlaces; ++i)
    {
        const SceneObject* named = names[i] ? scene->getObject(names[i]) : nullptr;
        if (i == 0)
            places.push_back(where(scene->currentPlayer));
        else if (named && named->physics)
            places.push_back(where(named) + btVector3(0, 40, 0));
        else
            places.push_back(start + btVector3(kFallbackOffsets[i], 40, 0));
    }
    return places;
}

void putPlayer(const btVector3& at)
{
    SceneObject* player = SceneManager::getInstance()->currentPlayer;
    if (!player || !player->physics)
        return;
    btRigidBody* body = player->physics->body;
    body->getWorldTransform().setOrigin(at);
    body->setLinearVelocity(btVector3(0, 0, 0));
    player->physics->previousTransform = body->getWorldTransform();
    PhysicsModule::getInstance()->refreshBounds(player->physics);
}

struct Figures
{
    std::vector<double> frames;
    double physicsMs = 0.0;
    double totalMs = 0.0;
    std::vector<double> plain;
};

// One frame of play: a physics step and a picture, finished before the clock stops.
void playFrame(Figures* figures)
{
    const Clock::time_point start = Clock::now();
    PhysicsModule::getInstance()->update();
    const double physics = msSince(start);
    GraphicsModule::getInstance()->update();
    glFinish();
    if (!figures)
        return;
    const double total = msSince(start);
    figures->frames.push_back(total);
    figures->physicsMs += physics;
    figures->totalMs += total;
}

// The calls of the next frame, then the same calls replayed as plain OpenGL.
void timePlainFrames(Figures& figures)
{
    GlCapture::begin();
    playFrame(nullptr);
    const std::vector<GlCapture::Call> calls = GlCapture::end();
    for (int i = 0; i < kReplays; ++i)
    {
        const Clock::time_point start = Clock::now();
        GlCapture::replay(calls);
        glfw().swapBuffers();
        glFinish();
        figures.plain.push_back(msSince(start));
    }
    // The replay bound textures behind the manager's back.
    TextureManager::getInstance()->boundId = -2;
}

Figures measure(const std::string& map)
{
    Figures figures;
    std::vector<btVector3> places = placesOf(map);
    if (places.empty())
        places.assign(kPlaces, btVector3(0, 0, 0));
    for (const btVector3& place : places)
    {
        putPlayer(place);
        for (int i = 0; i < kSettleFrames; ++i)
            playFrame(nullptr);
        for (int i = 0; i < kFramesPerPlace; ++i)
            playFrame(&figures);
        timePlainFrames(figures);
    }
    return figures;
}

bool openWindow()
{
    if (!glfw().init())
        return false;
    WindowRequest request;
    request.width = 1280;
    request.height = 800;
    request.alphaBits = 8;
    request.samples = 0;
    if (!glfw().openWindow(request))
        return false;
    glfw().swapInterval(0);
    return true;
}

// The engine as start-up makes it, with saves going to a folder of their own.
void startEngine()
{
    SDL_Init(SDL_INIT_NOPARACHUTE);
    char pattern[] = "/tmp/umbrane-frame-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern))
        userPath = std::string(made) + "/";
    Engine* engine = Engine::createWithConfig(kDefaultConfigText);
    seedEngineRandom(1);
    engine->loadLanguageFile();
    installCallbackTable();
    engine->addModule(InputModule::getInstance());
    PhysicsModule* physics = PhysicsModule::getInstance();
    physics->period = 1.0 / 60.0;
    engine->addModule(physics);
    engine->addModule(GraphicsModule::getInstance());
    TextureManager::getInstance()->loadAll();
    SoundManager::getInstance();
    registerGameCallbacks();
}
} // namespace

int main(int argc, char** argv)
{
    if (!openWindow())
    {
        std::printf("no window (run under xvfb-run)\n");
        return 1;
    }
    startEngine();
    std::vector<std::string> maps;
    for (int i = 1; i < argc; ++i)
        maps.push_back(argv[i]);
    if (maps.empty())
    {
        maps.push_back("MENU");
        for (int chapter = 1; chapter <= 15; ++chapter)
            maps.push_back("CHAPTER" + std::to_string(chapter));
    }

    std::printf("frame_bench: %d frames a map (%d places), 1280x800; plain = the same GL calls replayed\n",
                kPlaces * kFramesPerPlace, kPlaces);
    std::printf("%-10s %9s %9s %9s %9s %7s %s\n", "map", "median ms", "p95 ms", "physics", "plain ms", "ratio",
                "60 fps");
    for (const std::string& map : maps)
    {
        if (!setUp(map))
        {
            std::printf("%-10s could not be set up\n", map.c_str());
            continue;
        }
        const Figures figures = measure(map);
        const double median = percentile(figures.frames, 0.5);
        const double p95 = percentile(figures.frames, 0.95);
        const double plain = percentile(figures.plain, 0.5);
        const double share = figures.totalMs > 0 ? 100.0 * figures.physicsMs / figures.totalMs : 0.0;
        std::printf("%-10s %9.2f %9.2f %8.1f%% %9.2f %7.2f %s\n", map.c_str(), median, p95, share, plain,
                    plain > 0 ? median / plain : 0.0, p95 <= kTargetMs ? "yes" : "MISSED");
        std::fflush(stdout);
    }
    clearGame();
    std::error_code ignored;
    std::filesystem::remove_all(userPath, ignored);
    Engine::destroy();
    SoundManager::destroy();
    glfw().terminate();
    return 0;
}
