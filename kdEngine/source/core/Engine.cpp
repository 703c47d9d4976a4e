#include "core/Engine.h"

#include "core/Config.h"
#include "core/EngineError.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "core/Module.h"
#include "graphicsModule/TextureManager.h"
#include "platform/Glfw2.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

Engine* Engine::instance = nullptr;

Engine* Engine::getInstance()
{
    if (!instance)
        instance = new Engine(true);
    return instance;
}

Engine* Engine::createWithConfig(const std::string& configText)
{
    destroy();
    instance = new Engine(false, configText);
    return instance;
}

void Engine::destroy()
{
    Engine* engine = instance;
    delete engine;
    if (instance == engine)
        instance = nullptr;
}

Engine::Engine(bool readConfigFile, const std::string& configText)
{
    // The pointer is set first: the settings loader below reads the config through it.
    instance = this;
    if (readConfigFile)
    {
        try
        {
            config.replaceContent(readWholeFile(userPath + "config.txt"));
        }
        catch (const EngineError& error)
        {
            // Without the file the game still starts, from the settings it ships with;
            // saveConfig then creates the file.
            std::printf("%s\n", error.what());
            config.replaceContent(kDefaultConfigText);
        }
    }
    else
        config.replaceContent(configText);
    seedEngineRandom(1);
    TextureManager::getInstance();
    try
    {
        loadSettings();
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
    }
}

Engine::~Engine()
{
    // Modules go in the order they were added; later ones may still reach the Engine.
    while (!modules.empty())
    {
        Module* module = modules.front();
        modules.erase(modules.begin());
        delete module;
    }
    TextureManager::destroy();
}

void Engine::addModule(Module* module)
{
    if (std::find(modules.begin(), modules.end(), module) != modules.end())
    {
        std::printf("jest juz taki obiekt Module");
        return;
    }
    modules.push_back(module);
}

void Engine::run()
{
    for (;;)
    {
        tick();
        if (glfw().getKey(GLFW2_KEY_LALT) == GLFW2_PRESS && glfw().getKey(GLFW2_KEY_F4) == GLFW2_PRESS)
            break;
        if (!glfw().getWindowParam(GLFW2_OPENED) || !running)
            break;
    }
}

void Engine::tick()
{
    double now = glfw().getTime();
    frameTime = now - lastTime;
    lastTime = now;
    if (frameTime > kMaxFrameTime)
        frameTime = kMaxFrameTime;
    recentFrameTimes.push_back(static_cast<float>(frameTime));
    if (recentFrameTimes.size() > kSmoothedFrames)
        recentFrameTimes.pop_front();
    double sum = 0.0;
    for (float t : recentFrameTimes)
        sum += t;
    frameTime = sum / static_cast<double>(recentFrameTimes.size());

    // Index loop: a module's update may add modules.
    for (size_t i = 0; i < modules.size(); ++i)
    {
        Module* module = modules[i];
        if (!module->enabled)
            continue;
        module->accumulator += frameTime;
        // Catching up needs a positive period; without one a module updates once.
        if (module->catchUp && module->period > 0.0)
        {
            while (module->period <= module->accumulator)
            {
                module->accumulator -= module->period;
                module->update();
            }
        }
        else
        {
            if (module->period <= module->accumulator)
            {
                module->accumulator -= module->period;
                module->update();
            }
            // A module that steps once a frame keeps at most one period: the excess of slow frames
            // is dropped, so the game slows down under them and never plays in fast-forward after.
            if (module->period > 0.0 && module->accumulator > module->period)
                module->accumulator = module->period;
        }
    }
}

void Engine::loadSettings()
{
    // Each key in its own guard: one bad key does not stop the others.
    auto read = [](const char* key, auto apply)
    {
        try
        {
            apply(key);
        }
        catch (const EngineError& error)
        {
            std::printf("%s\n", error.what());
        }
    };
    read("FULLSCREEN", [](const char* key) { if (getModifierBool(key)) windowMode = GLFW2_FULLSCREEN; });
    read("WINDOW_WIDTH", [](const char* key) { windowWidth = getModifierInt(key); });
    read("WINDOW_HEIGHT", [](const char* key) { windowHeight = getModifierInt(key); });
    read("V_SYNC", [](const char* key) { vSync = getModifierInt(key); });
    read("MULTISAMPLE", [](const char* key) { multisample = getModifierInt(key); });
    read("MAX_FPS", [](const char* key) { maxFps = getModifierInt(key); });
    read("NICE_EFFECTS", [](const char* key) { niceEffects = getModifierInt(key); });
    loadLanguageFile();
}
