/*
 * Sets up the menu scene and connects it to the rest of the game. createMenu releases the locks,
 * loads the map, sets camera, ambient light and music, then adds the logo and the main menu. It is
 * reached through the CREATEMENU script word, which installMenus registers; installMenus also
 * gives GameInput the function that opens the pause menu.
 */
#include "menus/MenuScene.h"

#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "flow/GameFlow.h"
#include "flow/GameInput.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/TextureManager.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanel.h"
#include "menus/PauseMenu.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cstdio>

namespace {
int textureId(const char* name)
{
    return TextureManager::getInstance()->getTextureId(name);
}

// A map that fails to load is reported on the console and clears the running flag. The error goes
// no further, so createMenu still completes before the frame loop ends.
void addMenuMap()
{
    try
    {
        SceneData data = loadSceneFile(dataPath + "maps\\MENU.kdm", false);
        SceneManager::getInstance()->addObjects(data);
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
        Engine::getInstance()->running = false;
    }
}

LightProperties logoLight()
{
    LightProperties light;
    light.size = 300.0f;
    light.red = light.green = light.blue = 0.5f;
    light.flicker = 40;
    light.castsShadows = false;
    light.polygonOffsetX = -10.0f;
    light.texture = textureId("light1.tga");
    return light;
}

// The fade time equals the lifetime of 300, and particles shrink from size 20 to 0. Only the end
// colour is set here; the start colour keeps the default of ParticleProperties.
ParticleProperties logoParticles()
{
    ParticleProperties particles;
    particles.startSize = 20.0f;
    particles.depth = 3.5f;
    particles.texture = textureId("particle14.tga");
    particles.lifetime = 300.0f;
    particles.fadeTime = 300.0f;
    particles.endSize = 0.0f;
    const float endColor[4] = {0.7f, 0.2f, 0.4f, 0.0f};
    std::copy(endColor, endColor + 4, particles.endColor);
    particles.speed = 20.0f;
    particles.spinRange = 8.0f;
    particles.spread = 3.14f;
    particles.rate = 0.36f;
    particles.additive = 1;
    return particles;
}

// The logo is a box of 200 by 50 carrying its own light and particle emitter, both attached as
// additions.
void addLogo()
{
    const ObjectDesc desc(true, 0.4f, 0.0f, 0.0f, 0, 1.0f, textureId("umbrane.tga"), 1.999f, 1.0f, 1.0f, 1.0f, 1.0f);
    const ObjectParts parts = makeBoxObject(desc, 400.0f, 250.0f, 200.0f, 50.0f);
    auto* logo = new SceneObject(parts.physics, parts.graphics, 0);
    // Drawn over the ambient tint at full strength: the dark scene must not darken the title.
    if (auto* drawn = dynamic_cast<GraphicsObjecte*>(parts.graphics))
        drawn->unlit = true;
    SceneManager::getInstance()->addObject(logo);
    logo->addAddition(new LightAdd(logoLight()));
    logo->addAddition(new ParticleEmiter(logoParticles()));
}
} // namespace

void createMenu()
{
    // Undoes the lock that runStartAction set when the last game started; without this the start
    // buttons of the new menu would ignore clicks.
    menuLock = false;
    releaseGameLocks();
    addMenuMap();
    GraphicsModule* graphics = GraphicsModule::getInstance();
    graphics->setCamera(new FreeCamera(0.0f, 0.0f, 1.0f));
    // Taken by reference so that the module's own values change. With all channels heading to 0,
    // the scene is lit by its lights alone.
    for (float& channel : graphics->ambientTarget)
        channel = 0.0f;
    SoundManager::getInstance()->playMusic("cambience1.ogg");
    addLogo();
    buildMainMenu();
}

void onCREATEMENU(SceneObject*, So_Addition*)
{
    createMenu();
}

void installMenus()
{
    // The check lets installMenus run again without registering the word twice.
    if (!callbackRegistry.count("CREATEMENU"))
        registerCallback("CREATEMENU", onCREATEMENU);
    GameInput::openPauseMenu = buildPauseMenu;
}
