#pragma once
#include "core/ConfigStore.h"

#include <deque>
#include <string>
#include <vector>

class Module;

// The one core object: the config text, the modules of a frame, the running flag and the frame
// timing. Created on first use; main deletes it last, which deletes its modules in order.
class Engine
{
public:
    static Engine* getInstance();
    static bool exists() { return instance != nullptr; }
    // Deletes the Engine (if any) and clears the process-wide pointer.
    static void destroy();
    // Makes the Engine from a config text instead of config.txt, for tests and tools.
    static Engine* createWithConfig(const std::string& configText);

    ~Engine();

    void addModule(Module* module);
    void run();
    void tick();

    void loadSettings();
    void loadLanguageFile();

    std::vector<Module*> modules;
    ConfigStore config;
    bool running = true;
    double lastTime = 0.0;
    double frameTime = 0.0;
    std::deque<float> recentFrameTimes;

private:
    explicit Engine(bool readConfigFile, const std::string& configText = std::string());
    static Engine* instance;
};

// Frames averaged by the smoothed frame time, and the longest frame counted.
constexpr size_t kSmoothedFrames = 10;
constexpr double kMaxFrameTime = 0.25;
