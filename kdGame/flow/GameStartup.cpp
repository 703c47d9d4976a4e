#include "flow/GameStartup.h"

#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "core/FpsCounter.h"
#include "flow/EngineModules.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "flow/MapStart.h"
#include "input/InputModule.h"
#include "menus/MenuScene.h"
#include "platform/AchievementService.h"
#include "sceneManager/SceneManager.h"
#include "sound/SoundManager.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kMaxVideoModes = 100;
constexpr int kMinModeSide = 512;
constexpr double kPhysicsPeriod = 1.0 / 60.0;

// No window: say why, wait for a key so a console stays readable, and give up.
int windowFailed()
{
    std::fprintf(stderr, "Unable to open the game window\n");
    std::getchar();
    return -1;
}
} // namespace

bool pickVideoMode(const std::vector<VideoMode>& modes, int& width, int& height)
{
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
    {
        bool eightBits = it->redBits == 8 || it->greenBits == 8 || it->blueBits == 8;
        if (eightBits && it->width > kMinModeSide && it->height > kMinModeSide)
        {
            width = it->width;
            height = it->height;
            return true;
        }
    }
    return false;
}

void applyPhysicsTiming(Module& physics)
{
    try
    {
        physics.catchUp = !getModifierBool("LAZY_PHYSICS");
    }
    catch (const EngineError&)
    {
        physics.catchUp = false;
    }
    physics.period = kPhysicsPeriod;
    try
    {
        int speed = getModifierInt("PHYSICS_SPEED");
        // A step of 1/0 or a negative step would wreck the world; keep the default instead.
        if (speed > 0)
            physicsStep = 1.0f / static_cast<float>(speed);
    }
    catch (const EngineError&)
    {
    }
}

void applyFrameRateCap(Module& graphics)
{
    if (maxFps >= 1)
    {
        graphics.catchUp = false;
        graphics.period = 1.0 / maxFps;
    }
}

void startSoundAndGameInput()
{
    SoundManager::getInstance();
    InputModule::getInstance()->setDefaultObject(new GameInput());
}

int runGame()
{
    // SDL starts with no subsystem; the sound manager opens audio later.
    SDL_Init(SDL_INIT_NOPARACHUTE);
    startAchievements();
    userPath = "";
    std::printf("%s", dataPath.c_str());

    Engine* engine = Engine::getInstance();

    if (!glfw().init())
        return windowFailed();
    if (windowWidth == -1)
    {
        std::vector<VideoMode> modes = glfw().getVideoModes(kMaxVideoModes);
        if (pickVideoMode(modes, windowWidth, windowHeight))
        {
            setModifierInt("WINDOW_WIDTH", windowWidth);
            setModifierInt("WINDOW_HEIGHT", windowHeight);
            saveConfig();
        }
    }
    WindowRequest request;
    request.width = windowWidth;
    request.height = windowHeight;
    request.mode = windowMode;
    request.samples = multisample;
    if (!glfw().openWindow(request))
        return windowFailed();
    glfw().setWindowTitle("Umbrane");
    glfw().swapInterval(vSync);

    // The first scene manager, made with the physics module, registers the words from this table.
    installCallbackTable();
    Module* input = makeInputModule();
    engine->addModule(new FpsCounter());
    engine->addModule(input);
    Module* physics = makePhysicsModule();
    engine->addModule(physics);
    Module* graphics = makeGraphicsModule();
    engine->addModule(graphics);
    applyPhysicsTiming(*physics);
    InputModule::installCallbacks();
    applyFrameRateCap(*graphics);
    startSoundAndGameInput();
    // A map named in the environment is played at once (for testing); otherwise the intro runs.
    const char* map = std::getenv("UMBRANE_MAP");
    if (!map || !startInMap(map))
        registerGameCallbacks();
    else
        installMenus();

    engine->run();

    setModifierFloat("BRIGHTNESS", brightness);
    saveConfig();
    glfw().terminate();
    SceneManager::destroy();
    SoundManager::destroy();
    Engine::destroy();
    achievements().shutdown();
    SDL_Quit();
    return 0;
}
