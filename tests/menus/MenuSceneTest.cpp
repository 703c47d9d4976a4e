/*
 * Runs the real menu code over live input, physics and graphics modules in an actual window, then
 * checks the scene, the menu frames and the fades it leaves. The fixture builds the modules for
 * each test and takes them down afterwards, because the singletons, the frame pointers and flags
 * such as inGame are shared by the whole process. Scripts and fades are moved on by calling
 * physics->update(), so delays are measured by counting those calls. Results are read straight
 * from the modules' object lists, frames and overlay colours.
 */
#include "menus/MenuScene.h"
#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "flow/GameFlow.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "menus/MenuPanel.h"
#include "menus/PauseMenu.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"
#include "support/FreshGameFlags.h"
#include "support/GameModules.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

namespace {
// The game's modules in a real window over the shipped data, with the start-up registration done.
class MenuSceneTest : public testing::Test
{
protected:
    // The order matters: the config is reset before the engine starts, and the window is open
    // before the graphics module is made. Without a window the skip leaves the module pointers
    // null; GoogleTest then passes over the test body but still runs TearDown.
    void SetUp() override
    {
        TestEnvironment::reset(kDefaultConfigText);
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        // Keeps only the names of music events, in the order they are played. The lambda holds
        // this fixture's pointer, so TearDown has to drop it before the fixture dies.
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Music)
                music.push_back(event.name);
        };
        // A process-wide path, set before anything is loaded and emptied again in TearDown. One
        // test points it elsewhere after SetUp to make the menu map go missing.
        dataPath = TestEnvironment::gameFolder();
        Engine::getInstance()->loadLanguageFile();
        installCallbackTable();
        std::tie(input, physics, graphics) = addGameModules();
        SoundManager::getInstance();
        SceneManager::getInstance();
        installMenus();
    }
    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        // Cleared after SoundManager is destroyed, so events sent during its shutdown still find a
        // living fixture.
        SoundManager::recorder = nullptr;
        GameInput::openPauseMenu = nullptr;
        dataPath = "";
        resetGameFlags();
    }

    // The logo: the one object whose drawing is not lit by the scene's darkness.
    SceneObject* logo() const
    {
        // The cast gives null for other kinds of graphics, so those objects are passed over; the
        // first unlit one is returned.
        for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
            if (auto* drawn = dynamic_cast<GraphicsObjecte*>(object->graphics); drawn && drawn->unlit)
                return object;
        return nullptr;
    }

    // The alpha of the scene overlay: 0.5 while the pause menu is open and 0 when it is gone.
    float sceneVeil() const
    {
        float r, g, b, a;
        graphics->sceneOverlay->getColor(r, g, b, a);
        return a;
    }

    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    std::vector<std::string> music;
};

TEST_F(MenuSceneTest, CreateMenuAddsTheMapTheLogoAndTheMainMenu)
{
    // The lock and the moved, zoomed camera are set wrong on purpose, so the checks below prove
    // that createMenu itself resets them.
    menuLock = true;
    graphics->setCamera(new FreeCamera(300, 300, 2));
    createMenu();
    EXPECT_FALSE(menuLock);
    EXPECT_TRUE(Engine::getInstance()->running);
    SceneManager* scene = SceneManager::getInstance();
    EXPECT_GT(scene->sceneObjects.size(), 1u) << "the map's backdrop and the logo";
    SceneObject* title = logo();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title, scene->sceneObjects.back());
    EXPECT_NE(title->getAddition(LightAdd::kType), nullptr);
    const btVector3 centre = title->physics->body->getWorldTransform().getOrigin();
    EXPECT_EQ(centre.x(), 400.0f);
    EXPECT_EQ(centre.y(), 250.0f);
    auto* camera = dynamic_cast<FreeCamera*>(graphics->camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->x, 0.0f);
    EXPECT_EQ(camera->zoom, 1.0f);
    EXPECT_EQ(graphics->ambientTarget[0], 0.0f);
    EXPECT_EQ(music, (std::vector<std::string>{"cambience1.ogg"}));
    EXPECT_NE(mainMenuFrame, nullptr);
    EXPECT_NE(subMenuFrame, nullptr);
    // The logo has a physics body, so stepping the world shows that it is still in the scene 120
    // steps later.
    for (int step = 0; step < 120; ++step)
        physics->update();
    EXPECT_TRUE(scene->hasObject(title));
}

TEST_F(MenuSceneTest, MissingMenuMapIsReportedAndEndsTheGameAfterTheMenuIsBuilt)
{
    // The language file was already loaded from the game folder in SetUp, so the map is what
    // createMenu fails to find here. It reports this and clears running, yet still builds the menu
    // and the logo.
    dataPath = TestEnvironment::folder();
    testing::internal::CaptureStdout();
    createMenu();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("MENU.kdm - no such file or directory\n"), std::string::npos) << printed;
    EXPECT_FALSE(Engine::getInstance()->running);
    EXPECT_NE(mainMenuFrame, nullptr);
    EXPECT_NE(logo(), nullptr);
}

TEST_F(MenuSceneTest, EscapeTogglesThePauseButNotDuringAFade)
{
    // The first call differs from the second only in the full-screen overlay's alpha, 0.3 against
    // 0, so that alpha is what blocks the pause.
    graphics->setSceneFadeColor(0, 0, 0, 0);
    graphics->fullScreenOverlay->setColor(0, 0, 0, 0.3f);
    buildPauseMenu();
    EXPECT_EQ(subMenuFrame, nullptr) << "no pause while a fade shows";
    EXPECT_TRUE(physics->enabled);

    graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
    buildPauseMenu();
    ASSERT_NE(subMenuFrame, nullptr);
    EXPECT_FALSE(physics->enabled);
    EXPECT_EQ(sceneVeil(), 0.5f);
    EXPECT_EQ(subMenuFrame->graphics->left(), 920.0f);
    EXPECT_EQ(subMenuFrame->graphics->bottom(), 250.0f);

    // The same function closes the menu when it is already open, and physics runs again.
    buildPauseMenu();
    EXPECT_EQ(subMenuFrame, nullptr);
    EXPECT_TRUE(physics->enabled);
    EXPECT_EQ(sceneVeil(), 0.0f) << "the veil goes at once";
    EXPECT_EQ(graphics->sceneFadeTarget[3], 0.0f);
    EXPECT_TRUE(input->frames.empty());
}

TEST_F(MenuSceneTest, BackToMenuClearsTheGameAndBuildsTheMenuAHundredStepsLater)
{
    createMenu();
    // The object count of the first menu is the reference for the one built after the return.
    const size_t menuObjects = SceneManager::getInstance()->sceneObjects.size();
    inGame = true;
    simulationEnabled = false;
    movementLocked = 1;
    // Stands for a game script still waiting when the player leaves. It must be thrown away, which
    // the count of one global script after the first step confirms.
    physics->addScript(parseScript("DELAY 1000 REMOVESCRIPT"));
    graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
    graphics->setSceneFadeColor(0, 0, 0, 0);
    input->removeAllFrames();
    buildPauseMenu();

    backToMenu();
    EXPECT_TRUE(SceneManager::getInstance()->sceneObjects.empty());
    EXPECT_TRUE(input->frames.empty());
    EXPECT_EQ(mainMenuFrame, nullptr);
    EXPECT_EQ(subMenuFrame, nullptr);
    // The pause had switched physics off. It has to be on again, because the script that builds
    // the menu moves forward with the physics steps.
    EXPECT_TRUE(physics->enabled);
    EXPECT_FALSE(inGame);
    EXPECT_TRUE(simulationEnabled) << "a lock left by a cut-off script must not freeze the menu";
    EXPECT_EQ(movementLocked, 0);

    auto fullScreenAlpha = [&] {
        float r, g, b, a;
        graphics->fullScreenOverlay->getColor(r, g, b, a);
        return a;
    };
    int builtAt = 0;
    float alphaWhenBuilt = 0;
    // Stops at the first step that finds a main menu. If none appears within 110 steps, builtAt
    // stays 0 and the lower bound of 99 fails.
    for (int step = 1; step <= 110 && !builtAt; ++step)
    {
        physics->update();
        if (step == 1)
            EXPECT_EQ(physics->globalScripts.size(), 1u) << "only the way back runs";
        if (mainMenuFrame)
        {
            builtAt = step;
            alphaWhenBuilt = fullScreenAlpha();
        }
    }
    EXPECT_GE(builtAt, 99);
    EXPECT_LE(builtAt, 101);
    EXPECT_EQ(SceneManager::getInstance()->sceneObjects.size(), menuObjects);
    // The menu is built under a black screen, which clears over the next hundred steps.
    EXPECT_GT(alphaWhenBuilt, 0.95f);
    // Fifty steps land in the middle of the fade, so the alpha is between its start and 0. Sixty
    // more make 110, past the hundred the fade needs.
    for (int step = 0; step < 50; ++step)
        physics->update();
    EXPECT_GT(fullScreenAlpha(), 0.0f);
    EXPECT_LT(fullScreenAlpha(), alphaWhenBuilt);
    for (int step = 0; step < 60; ++step)
        physics->update();
    EXPECT_EQ(fullScreenAlpha(), 0.0f);
}
} // namespace

namespace {
// Goes through onKey and the default input object instead of calling buildPauseMenu directly, so
// the wiring from key to menu is covered too.
TEST_F(MenuSceneTest, EscapeInAGamePausesThroughTheControlsAndAgainResumes)
{
    registerGameCallbacks();
    input->removeAllFrames();
    graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
    graphics->setSceneFadeColor(0, 0, 0, 0);
    // Zeroes all four components of the target as well as the current colour, so no fade is left
    // to start again and hold up the pause.
    std::fill(graphics->fullScreenFadeTarget, graphics->fullScreenFadeTarget + 4, 0.0f);
    input->setDefaultObject(new GameInput());
    Player player(nullptr, nullptr, SceneObject::kKindPlayer);
    SceneManager::getInstance()->currentPlayer = &player;

    input->onKey(GLFW2_KEY_ESC, GLFW2_PRESS);
    input->onKey(GLFW2_KEY_ESC, GLFW2_RELEASE);
    ASSERT_NE(subMenuFrame, nullptr);
    EXPECT_FALSE(physics->enabled);
    EXPECT_EQ(sceneVeil(), 0.5f);
    input->onKey(GLFW2_KEY_ESC, GLFW2_PRESS);
    input->onKey(GLFW2_KEY_ESC, GLFW2_RELEASE);
    EXPECT_EQ(subMenuFrame, nullptr);
    EXPECT_TRUE(physics->enabled);
    EXPECT_EQ(sceneVeil(), 0.0f);
    SceneManager::getInstance()->currentPlayer = nullptr;
}
} // namespace
