// Frame rate of real play on every map: each map is set up as the game sets it up (the chapter's
// set-up word, the player, the camera), then 300 frames are played, one physics step and one picture
// a frame, with the player standing at its start and then at two more places of the chapter. For
// each map it prints the median and the 95th percentile of the frame time, the share of the physics
// step, and the frame time of plain OpenGL replaying the very calls of a frame of that map (its
// polygons, lights, shadows and particles) without the engine around them. The processor time of a
// frame (all the renderer's threads together) stands beside them: it holds still when the machine
// is busy with other work, where the times do not.
// Beside the times it counts the fragments each stretch of a frame shades (occlusion queries around
// the shadows, the lights, each band of the world, the overlays and the interface), per window pixel.
// Then it runs itself again with Mesa's software renderer held to four threads (LP_NUM_THREADS=4)
// and prints that table too; with LP_NUM_THREADS set by the caller it prints only its own.
// With --detail it names, per map, the layers and objects that shade the most and how much of what
// they shade still shows in the picture (found by drawing the frame without them). With --stages it
// times each stretch of a frame by replaying the frame's calls up to it.
// Run it from the game folder under a display: cd build/game && xvfb-run -a -s "-screen 0 1280x800x24"
// ../bench/frame_bench [--detail] [--stages] [MAP ...] (MENU, CHAPTER1 .. CHAPTER15; all sixteen without arguments).
#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "flow/GameFlags.h"
#include "flow/GameFlow.h"
#include "flow/GameRegistration.h"
#include "frame/FragmentCounter.h"
#include "frame/GlCapture.h"
#include "frame/StageTimer.h"
#include "frame/WasteReport.h"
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
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// Processor time of the whole process, the renderer's threads included: what a frame costs the
// machine, whatever else runs beside it.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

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

// The columns of the fragment table: the stretches of a frame, some taken together.
enum Column
{
    kShadowColumn,
    kLightColumn,
    kClearColumn,
    kBand1Column,
    kLightMapColumn,
    kBand2Column,
    kGlowColumn,
    kBand3Column,
    kOverlayColumn,
    kGuiColumn,
    kBrightnessColumn,
    kColumns
};
const char* const kColumnNames[kColumns] = {"shadow", "light", "clear",   "band1", "lmap",  "band2",
                                            "glow",   "band3", "overlay", "gui",   "bright"};

Column columnOf(FrameStage stage)
{
    switch (stage)
    {
    case FrameStage::Shadows:
        return kShadowColumn;
    case FrameStage::Light:
        return kLightColumn;
    case FrameStage::ShadowClear:
        return kClearColumn;
    case FrameStage::LitBand:
        return kBand1Column;
    case FrameStage::LightMapQuad:
        return kLightMapColumn;
    case FrameStage::MiddleBand:
        return kBand2Column;
    case FrameStage::Glows:
        return kGlowColumn;
    case FrameStage::FrontBand:
        return kBand3Column;
    case FrameStage::SceneOverlay:
    case FrameStage::FullScreenOverlay:
        return kOverlayColumn;
    case FrameStage::Interface:
    case FrameStage::Cursor:
        return kGuiColumn;
    case FrameStage::Brightness:
    case FrameStage::Done:
        break;
    }
    return kBrightnessColumn;
}

struct Figures
{
    std::vector<double> frames;
    double physicsMs = 0.0;
    double totalMs = 0.0;
    double cpuMs = 0.0;
    std::vector<double> plain;
    // Fragments of one counted frame at each place, summed over the places.
    double fragments[kColumns] = {};
    int countedFrames = 0;
    // With --stages: the milliseconds of each column's stretches in one replayed frame at each
    // place, summed over the places, and of what comes before them and the swap.
    double stageMs[kColumns] = {};
    double startMs = 0.0;
    int timedFrames = 0;
    // Pixels the renderer's cuts changed, summed over the places.
    double changedByCuts = 0;
    double changedByAnimation = 0;
};

// One frame of play: a physics step and a picture, finished before the clock stops.
void playFrame(Figures* figures)
{
    const Clock::time_point start = Clock::now();
    const double cpuStart = processCpuMs();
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
    figures->cpuMs += processCpuMs() - cpuStart;
}

// The calls of the next frame, then the same calls replayed as plain OpenGL.
void timePlainFrames(Figures& figures, bool stages)
{
    StageTimer timer;
    if (stages)
        timer.attach(*GraphicsModule::getInstance());
    GlCapture::begin();
    playFrame(nullptr);
    const std::vector<GlCapture::Call> calls = GlCapture::end();
    if (stages)
    {
        for (const StageTimer::Stretch& stretch : timer.time(calls, [] { glfw().swapBuffers(); }))
            figures.stageMs[columnOf(stretch.stage)] += stretch.ms;
        figures.startMs += timer.startMs();
        ++figures.timedFrames;
    }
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

// One more frame at the place, with every stretch's fragments counted.
void countFragments(Figures& figures)
{
    FragmentCounter counter;
    counter.attach(*GraphicsModule::getInstance());
    playFrame(nullptr);
    for (const FragmentCounter::Stretch& stretch : counter.finish())
        figures.fragments[columnOf(stretch.stage)] += static_cast<double>(stretch.fragments);
    ++figures.countedFrames;
}

struct Options
{
    bool detail = false;
    bool timesOnly = false;
    bool uncut = false;
    bool stages = false;
    std::vector<std::string> maps;
};

Figures measure(const std::string& map, const Options& options, WasteReport* waste)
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
        timePlainFrames(figures, options.stages);
        if (!options.timesOnly && FragmentCounter::available())
            countFragments(figures);
        if (!options.timesOnly)
        {
            figures.changedByCuts += WasteReport::pixelsChangedByCuts(false);
            figures.changedByAnimation += WasteReport::pixelsChangedByCuts(true);
        }
        if (waste)
            waste->examinePlace();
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

double loadAverage()
{
    std::ifstream in("/proc/loadavg");
    double load = 0.0;
    in >> load;
    return load;
}

Options readOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--detail")
            options.detail = true;
        else if (arg == "--times-only")
            options.timesOnly = true;
        else if (arg == "--uncut")
            options.uncut = true;
        else if (arg == "--stages")
            options.stages = true;
        else
            options.maps.push_back(arg);
    }
    if (options.maps.empty())
    {
        options.maps.push_back("MENU");
        for (int chapter = 1; chapter <= 15; ++chapter)
            options.maps.push_back("CHAPTER" + std::to_string(chapter));
    }
    return options;
}

void printFragmentTable(const std::vector<std::pair<std::string, Figures>>& results)
{
    const double pixels = 1280.0 * 800.0;
    std::printf("\nfragments per window pixel (1280x800), one frame at each place, the mean of the places;\n"
                "cut diff = pixels of the places' pictures that differ with the renderer's cuts off, control = the\n"
                "same with the cuts on (what the animations alone change)\n");
    std::printf("%-10s", "map");
    for (const char* name : kColumnNames)
        std::printf(" %7s", name);
    std::printf(" %7s %8s %8s\n", "total", "cut diff", "control");
    for (const auto& [map, figures] : results)
    {
        if (figures.countedFrames == 0)
            continue;
        std::printf("%-10s", map.c_str());
        double total = 0.0;
        for (double fragments : figures.fragments)
        {
            const double perPixel = fragments / figures.countedFrames / pixels;
            total += perPixel;
            std::printf(" %7.3f", perPixel);
        }
        std::printf(" %7.3f %8.0f %8.0f\n", total, figures.changedByCuts, figures.changedByAnimation);
    }
}

void printStageTable(const std::vector<std::pair<std::string, Figures>>& results)
{
    std::printf("\nmilliseconds of each stretch of one frame at each place, its calls replayed alone, the mean\n"
                "of the places; start = what comes before the first stretch and the swap\n");
    std::printf("%-10s %7s", "map", "start");
    for (const char* name : kColumnNames)
        std::printf(" %7s", name);
    std::printf(" %7s\n", "total");
    for (const auto& [map, figures] : results)
    {
        if (figures.timedFrames == 0)
            continue;
        const double frames = figures.timedFrames;
        double total = figures.startMs / frames;
        std::printf("%-10s %7.2f", map.c_str(), total);
        for (double ms : figures.stageMs)
        {
            total += ms / frames;
            std::printf(" %7.2f", ms / frames);
        }
        std::printf(" %7.2f\n", total);
    }
}

// The same maps again in a child process whose software renderer has four threads.
void runWithFourThreads(const char* self, const Options& options)
{
    std::vector<std::string> args = {self, "--times-only"};
    if (options.uncut)
        args.push_back("--uncut");
    if (options.stages)
        args.push_back("--stages");
    args.insert(args.end(), options.maps.begin(), options.maps.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"LP_NUM_THREADS=4"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LP_NUM_THREADS=", 0) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::fflush(stdout);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0)
    {
        std::printf("could not run the four-thread table\n");
        return;
    }
    int status = 0;
    waitpid(child, &status, 0);
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = readOptions(argc, argv);
    if (!openWindow())
    {
        std::printf("no window (run under xvfb-run)\n");
        return 1;
    }
    startEngine();
    GraphicsModule::getInstance()->skipHidden = !options.uncut;
    const char* threads = std::getenv("LP_NUM_THREADS");

    std::printf("\nframe_bench: %d frames a map (%d places), 1280x800, renderer threads %s, load %.2f%s;\n"
                "plain = the same GL calls replayed\n",
                kPlaces * kFramesPerPlace, kPlaces, threads ? threads : "all", loadAverage(),
                options.uncut ? ", drawing everything (--uncut)" : "");
    std::printf("%-10s %9s %9s %9s %9s %9s %7s %s\n", "map", "median ms", "p95 ms", "cpu ms", "physics", "plain ms",
                "ratio", "60 fps");
    std::vector<std::pair<std::string, Figures>> results;
    std::vector<WasteReport> wastes;
    for (const std::string& map : options.maps)
    {
        if (!setUp(map))
        {
            std::printf("%-10s could not be set up\n", map.c_str());
            continue;
        }
        WasteReport waste(map);
        const Figures figures = measure(map, options, options.detail && !options.timesOnly ? &waste : nullptr);
        const double median = percentile(figures.frames, 0.5);
        const double p95 = percentile(figures.frames, 0.95);
        const double plain = percentile(figures.plain, 0.5);
        const double share = figures.totalMs > 0 ? 100.0 * figures.physicsMs / figures.totalMs : 0.0;
        const double cpu = figures.frames.empty() ? 0.0 : figures.cpuMs / static_cast<double>(figures.frames.size());
        std::printf("%-10s %9.2f %9.2f %9.2f %8.1f%% %9.2f %7.2f %s\n", map.c_str(), median, p95, cpu, share, plain,
                    plain > 0 ? median / plain : 0.0, p95 <= kTargetMs ? "yes" : "MISSED");
        std::fflush(stdout);
        results.emplace_back(map, figures);
        if (options.detail && !options.timesOnly)
            wastes.push_back(std::move(waste));
    }
    std::printf("load after the table %.2f\n", loadAverage());
    if (options.stages)
        printStageTable(results);
    if (!options.timesOnly)
    {
        if (!FragmentCounter::available())
            std::printf("\nno occlusion queries here: no fragment counts\n");
        else
            printFragmentTable(results);
        for (const WasteReport& waste : wastes)
            waste.print();
    }
    std::fflush(stdout);
    clearGame();
    std::error_code ignored;
    std::filesystem::remove_all(userPath, ignored);
    Engine::destroy();
    SoundManager::destroy();
    glfw().terminate();
    if (!threads)
        runWithFourThreads(argv[0], options);
    return 0;
}
