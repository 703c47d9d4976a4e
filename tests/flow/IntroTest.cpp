/*
 * Plays the game's intro by hand: it sets up the modules, runs the start-up registration and then
 * steps physics with no input, reading the text frame, the music and the overlays. One call of
 * physics->update() is one step of the intro's clock, so its waits are counted in calls and not in
 * real time. Modules, scene and sound are shared by the process, so each test starts them afresh
 * and takes them down in a fixed order.
 */
#include "callbacks/CallbackTable.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "flow/GameRegistration.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sound/SoundManager.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <gtest/gtest.h>

namespace
{
// The game's modules over a language file whose text 5 is given, after the start-up registration.
class IntroTest : public testing::Test
{
protected:
    // The order counts: the language text is loaded and the modules added before
    // registerGameCallbacks(), the call after which the tests expect the start text and the music
    // to be there.
    void start(const std::string& startText)
    {
        TestEnvironment::reset("LANGUAGE_FILE lang.txt");
        std::string lines;
        // Ten lines, alike but for the fifth, so the wording on screen is known to come from text
        // 5.
        for (int i = 1; i <= 10; ++i)
            lines += (i == 5 ? startText : "text") + "\r\n";
        TestEnvironment::writeFile("lang.txt", lines);
        Engine::getInstance()->loadLanguageFile();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        // Set before the sound manager is made and the callbacks registered, or the first track
        // would go unrecorded. Other kinds of sound are dropped.
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Music)
                music.push_back(event.name);
        };
        installCallbackTable();
        Engine* engine = Engine::getInstance();
        engine->addModule(InputModule::getInstance());
        physics = PhysicsModule::getInstance();
        engine->addModule(physics);
        graphics = GraphicsModule::getInstance();
        engine->addModule(graphics);
        // The language file came from the test's own folder; from here on data is looked up in the
        // real game folder.
        dataPath = TestEnvironment::gameFolder();
        SoundManager::getInstance();
        registerGameCallbacks();
    }
    void TearDown() override
    {
        // The intro's objects go with the scene before the modules they are drawn and moved by.
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        // The recorder holds this fixture's address, so it is cleared once the sound manager is
        // gone.
        SoundManager::recorder = nullptr;
        dataPath = "";
    }

    static float alpha(InterfaceGraphicsObject& overlay)
    {
        float r, g, b, a;
        overlay.getColor(r, g, b, a);
        return a;
    }
    static void colourOf(InputObject* object, float rgba[4])
    {
        object->graphics->getColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }

    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    std::vector<std::string> music;
};
} // namespace

TEST_F(IntroTest, TheFirstWordOfTheStartTextIsRedAndTheMusicStarts)
{
    start("WARNING: keep the lights off");
    ASSERT_NE(startTextFrame, nullptr);
    ASSERT_TRUE(InputModule::getInstance()->hasFrame(startTextFrame));
    // Two pieces at least are needed to compare the coloured first word with the rest.
    ASSERT_GE(startTextFrame->children.size(), 2u);
    float first[4], second[4];
    colourOf(startTextFrame->children[0], first);
    colourOf(startTextFrame->children[1], second);
    // Red and white both have full red, so the green channel is what tells them apart: 0 in the
    // first piece, 1 in the second.
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[1], 0.0f);
    EXPECT_EQ(second[1], 1.0f);
    EXPECT_EQ(music, (std::vector<std::string>{"cambience1.ogg"}));
}

TEST_F(IntroTest, OneWordStaysWhite)
{
    start("Listen");
    ASSERT_NE(startTextFrame, nullptr);
    // A lone word has nothing following it, and then the red is not applied: green stays 1.
    ASSERT_EQ(startTextFrame->children.size(), 1u);
    float colour[4];
    colourOf(startTextFrame->children[0], colour);
    EXPECT_EQ(colour[1], 1.0f);
}

TEST_F(IntroTest, WithoutInputTheIntroEndsAfterItsWaitAndTheFades)
{
    start("WARNING: keep the lights off");
    // The black full-screen overlay lifts in steps of 0.01 (in single precision, so the last
    // crumb goes in step 101); the scene overlay stays black.
    EXPECT_EQ(alpha(*graphics->fullScreenOverlay), 1.0f);
    for (int step = 0; step < 100; ++step)
        physics->update();
    EXPECT_GT(alpha(*graphics->fullScreenOverlay), 0.0f);
    physics->update();
    EXPECT_EQ(alpha(*graphics->fullScreenOverlay), 0.0f);
    EXPECT_EQ(alpha(*graphics->sceneOverlay), 1.0f);

    // DELAYORKEY 60000 passes at step 60000: the screen darkens again.
    for (int step = 101; step < 60000; ++step)
        physics->update();
    // 101 updates above and 59899 here make 60000. Only the fade's target has turned to black by
    // now, and the text is still up.
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 1.0f);
    EXPECT_NE(startTextFrame, nullptr);

    // 150 steps later the start text goes and both overlays clear.
    for (int step = 60000; step < 60149; ++step)
        physics->update();
    // The loop adds 149 updates, 60149 in all; with the 60000th counted as the first, that makes
    // the 150.
    EXPECT_EQ(startTextFrame, nullptr);
    // The targets are checked, not the present alpha, since the overlays still have to fade
    // towards them.
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 0.0f);
    EXPECT_EQ(graphics->sceneFadeTarget[3], 0.0f);
}
