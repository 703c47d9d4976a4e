#include "flow/EngineModules.h"

#include "core/Module.h"
#include "platform/Glfw2.h"
#include "sound/SoundManager.h"

#include <GL/gl.h>
#include <cstdio>

// Stand-ins until the real input, physics and graphics modules are wired in: they keep the
// window responsive, the music pumped and the sound manager stepped.
namespace
{
class PlaceholderInput : public Module
{
public:
    PlaceholderInput()
    {
        glfw().hideCursor();
        glfw().setWindowSizeCallback([](int width, int height) { std::printf("%d %d\n", width, height); });
    }
    void update() override
    {
        if (SoundManager::exists())
            SoundManager::getInstance()->pumpMusic();
        glfw().pollEvents();
    }
};

class PlaceholderPhysics : public Module
{
public:
    void update() override
    {
        if (SoundManager::exists())
            SoundManager::getInstance()->update();
    }
};

class PlaceholderGraphics : public Module
{
public:
    void update() override
    {
        int width = 0, height = 0;
        glfw().getWindowSize(width, height);
        if (width == 0 || height == 0)
            return;
        glViewport(0, 0, width, height);
        glClearColor(0.02f, 0.02f, 0.03f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfw().swapBuffers();
    }
};
} // namespace

Module* makeInputModule() { return new PlaceholderInput(); }
Module* makePhysicsModule() { return new PlaceholderPhysics(); }
Module* makeGraphicsModule() { return new PlaceholderGraphics(); }
