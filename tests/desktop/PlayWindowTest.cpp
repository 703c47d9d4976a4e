// Playing in a real window under Xvfb: xdotool holds real keys and buttons over the game's own
// modules and controls in the playground fixture map, and the pictures are saved to be looked at.
#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "flow/MapStart.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Hands.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include "DesktopWindow.h"

#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {
using namespace desktop;
// Limit the fixture's runUntil hands to desktop::runUntil, so every conditional wait here shares
// it.
constexpr int kMaxFrames = 400;

// Runs the engine's modules in a real window while xdotool sends input from outside. SetUp adds
// the input, physics and graphics modules, and frame() then updates them by hand in that order. A
// key or button sent by xdotool reaches the game only when a later frame polls the window, so the
// tests send a command and then run frames until its effect shows, instead of checking right after
// it.
class PlayWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset(kDefaultConfigText);
        const std::string map = TestEnvironment::gameFolder() + "maps/fixtures/playground.kdm";
        if (!std::filesystem::exists(map) || !std::filesystem::exists(TestEnvironment::gameFolder() + "data/leg.tga"))
            GTEST_SKIP() << "the generated data is missing";
        if (!openWindowOnce())
            GTEST_SKIP() << "no window";
        if (!xdotool("search --name '^" + windowTitle() + "$'"))
            GTEST_SKIP() << "xdotool cannot reach the window";
        dataPath = TestEnvironment::gameFolder();
        Engine::getInstance()->loadLanguageFile();
        installCallbackTable();
        SoundManager::getInstance();
        Engine* engine = Engine::getInstance();
        input = InputModule::getInstance();
        InputModule::installCallbacks();
        engine->addModule(input);
        physics = PhysicsModule::getInstance();
        engine->addModule(physics);
        graphics = GraphicsModule::getInstance();
        engine->addModule(graphics);
        input->setDefaultObject(new GameInput());
        ready = true;
    }

    void TearDown() override
    {
        // Keys and buttons stay down in the X server when a test leaves early on a failed ASSERT,
        // so they are released here before the next test. TearDown also runs after a skip in
        // SetUp, where ready is still false and there is nothing to release.
        if (ready)
            xdotool("mouseup 1 keyup d keyup w mousemove 0 0");
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        // A static member, so it is cleared separately from the scene manager object.
        SceneManager::registerCallbacks = nullptr;
        dataPath = "";
    }

    TestPlayer* startPlaying()
    {
        if (!startInMap(TestEnvironment::gameFolder() + "maps/fixtures/playground.kdm"))
            return nullptr;
        // The cast is unchecked: it relies on the playground map's player being a TestPlayer. A
        // null player stays null and is caught by the callers' ASSERT_NE.
        return static_cast<TestPlayer*>(SceneManager::getInstance()->currentPlayer);
    }

    // One frame of the loop with one physics step: input (which polls the window), world, picture.
    void frame()
    {
        input->update();
        physics->update();
        graphics->update();
    }

    bool runUntil(const std::function<bool()>& done)
    {
        return desktop::runUntil([this] { frame(); }, done, kMaxFrames);
    }

    void runFrames(int count)
    {
        desktop::runFrames([this] { frame(); }, count);
    }

    void screenshot(const std::string& name)
    {
        // The hook fires inside the next frame, before the buffers are swapped, and is cleared
        // afterwards so later frames save nothing. Taking a picture therefore also moves the game
        // on by one step.
        graphics->beforeSwap = [name] { saveScreenshot(name); };
        frame();
        graphics->beforeSwap = nullptr;
    }

    static btVector3 at(const SceneObject* object) { return object->physics->body->getWorldTransform().getOrigin(); }

    bool ready = false;
    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
};
} // namespace

TEST_F(PlayWindowTest, HeldKeysWalkAndJumpAndTheMouseAims)
{
    TestPlayer* player = startPlaying();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(moveTo("640 400"));
    player->talk("Where am I?", 400);
    runFrames(30);
    ASSERT_NE(player->speechText, nullptr);
    screenshot("play_start");

    const float startX = at(player).x();
    ASSERT_TRUE(xdotool("keydown d"));
    EXPECT_TRUE(runUntil([&] { return at(player).x() > startX + 60; })) << "D never walked the player right";
    screenshot("play_walk");
    ASSERT_TRUE(xdotool("keyup d"));
    // The release is seen only once a frame has polled it. The 40 frames after it let the player
    // come to rest, so that groundY is a standing height.
    EXPECT_TRUE(runUntil([&] { return !(player->flags & Player::kRight); }));
    runFrames(40);

    const float groundY = at(player).y();
    ASSERT_TRUE(xdotool("keydown w"));
    EXPECT_TRUE(runUntil([&] { return at(player).y() > groundY + 30; })) << "W never made the player jump";
    screenshot("play_jump");
    ASSERT_TRUE(xdotool("keyup w"));
    runFrames(60);

    ASSERT_TRUE(moveTo("1100 400"));
    EXPECT_TRUE(runUntil([&] { return player->aimPoint.x() > at(player).x() + 150; })) << "no aim to the right";
    // Window y grows downward and world y upward, so a pointer near the top edge must put the aim
    // above the player, with x within 100 of it.
    ASSERT_TRUE(moveTo("640 60"));
    EXPECT_TRUE(runUntil([&] {
        return player->aimPoint.y() > at(player).y() + 150 && std::fabs(player->aimPoint.x() - at(player).x()) < 100;
    })) << "no aim upward";
}

TEST_F(PlayWindowTest, HoldingTheButtonCarriesABoxThatFollowsTheAim)
{
    TestPlayer* player = startPlaying();
    ASSERT_NE(player, nullptr);
    Hands* hands = player->hands();
    ASSERT_NE(hands, nullptr);
    // Aim toward the box on the player's left, then hold the button once the hands may act.
    ASSERT_TRUE(moveTo("450 400"));
    runFrames(25);
    ASSERT_TRUE(xdotool("mousedown 1"));
    ASSERT_TRUE(runUntil([&] { return hands->heldObject != nullptr; })) << "nothing was picked";
    SceneObject* box = hands->heldObject;
    // Bullet gives the inverse mass, so 0.5 means a mass of 2.
    EXPECT_FLOAT_EQ(box->physics->body->getInvMass(), 0.5f) << "the light box is carried";

    ASSERT_TRUE(moveTo("640 60"));
    EXPECT_TRUE(runUntil([&] { return at(box).y() > at(player).y() + 15; })) << "the box never swung up";
    screenshot("play_carry_up");
    ASSERT_TRUE(moveTo("1100 400"));
    EXPECT_TRUE(runUntil([&] { return at(box).x() > at(player).x() + 15; })) << "the box never swung right";
    screenshot("play_carry_right");

    ASSERT_TRUE(xdotool("mouseup 1"));
    // Waits for the joint to go as well as heldObject, so the fall measured next starts from a box
    // no longer tied to the hands.
    ASSERT_TRUE(runUntil([&] { return hands->heldObject == nullptr && hands->joint == nullptr; }));
    const float droppedY = at(box).y();
    runFrames(40);
    EXPECT_LT(at(box).y(), droppedY - 5) << "a dropped box falls";
}

TEST_F(PlayWindowTest, OneClickOnTheStartTextStartsTheIntro)
{
    registerGameCallbacks();
    ASSERT_NE(startTextFrame, nullptr);
    GraphicsObject* text = startTextFrame->graphics;
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(moveTo(windowPoint((text->left() + text->right()) / 2, (text->bottom() + text->top()) / 2)));
    runFrames(10);
    screenshot("play_start_text");
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 0.0f);
    // Press and release are both sent before another frame runs, so the click has to survive until
    // the next poll. The fade target was checked as 0 just before, so a 1 afterwards comes from
    // this click.
    ASSERT_TRUE(xdotool("click 1"));
    EXPECT_TRUE(runUntil([&] { return graphics->fullScreenFadeTarget[3] == 1.0f; }))
        << "the click never reached the wait";
}
