/*
 * Runs the engine on a fake clock and checks its timing, its loop and its config. A test moves the
 * clock and calls tick, which averages the frame time and adds it to each enabled module's
 * accumulator; the module updates when a period has gathered. The config tests go through the same
 * engine singleton: destroying it and asking for it again makes it load config.txt anew. Settings
 * are kept in globals that outlive the engine, so a test that changes them has to put them back.
 */
#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineRandom.h"
#include "core/Files.h"
#include "core/FpsCounter.h"
#include "core/Module.h"
#include "platform/FakeGlfwLayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Counts its updates. With its period left at the default it is updated once every frame.
struct CountingModule : Module
{
    void update() override { ++updates; }
    int updates = 0;
};

// Runs frames whose raw durations are given, on the fake clock.
void runFrames(FakeGlfwLayer& layer, std::initializer_list<double> durations)
{
    for (double d : durations)
    {
        // The clock moves before the tick, so the tick sees a frame of just this length.
        layer.time += d;
        Engine::getInstance()->tick();
    }
}
} // namespace

TEST(Engine, FramesAreClampedAndSmoothedOverTenFrames)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset();
    Engine* engine = Engine::getInstance();
    layer.time = 5.0; // a first frame long after the library started counts as 0.25 s
    engine->tick();
    EXPECT_DOUBLE_EQ(engine->frameTime, 0.25);

    TestEnvironment::reset();
    // The reset renews the engine, so the pointer has to be fetched again.
    engine = Engine::getInstance();
    layer.time = 0.0;
    // Twenty frames are run and the last ten count: five of 0.01 and five of 0.03 make 0.2 s, or
    // 0.02 a frame.
    for (int i = 0; i < 10; ++i)
        runFrames(layer, {0.01, 0.03});
    EXPECT_NEAR(engine->frameTime, 0.02, 1e-6);
    EXPECT_EQ(engine->recentFrameTimes.size(), kSmoothedFrames);
}

TEST(Engine, ModulesUpdateAtTheirPeriodWithAndWithoutCatchUp)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset();
    Engine* engine = Engine::getInstance();
    auto* lazy = new CountingModule;
    auto* eager = new CountingModule;
    auto* everyFrame = new CountingModule;
    auto* disabled = new CountingModule;
    lazy->period = eager->period = 1.0 / 60.0;
    eager->catchUp = true;
    disabled->enabled = false;
    for (Module* m : {static_cast<Module*>(lazy), static_cast<Module*>(eager), static_cast<Module*>(everyFrame),
                      static_cast<Module*>(disabled)})
        engine->addModule(m);

    // 0.04 s is 2.4 periods. With catch-up the module runs twice and keeps the remaining 0.4 of a
    // period; without it the module runs once, and the 1.4 periods left are cut down to one.
    runFrames(layer, {0.04});
    EXPECT_EQ(eager->updates, 2);
    EXPECT_NEAR(eager->accumulator, 0.04 - 2.0 / 60.0, 1e-6);
    EXPECT_EQ(lazy->updates, 1);
    EXPECT_DOUBLE_EQ(lazy->accumulator, 1.0 / 60.0); // the rest of the slow frame is dropped
    EXPECT_EQ(everyFrame->updates, 1);
    EXPECT_EQ(disabled->accumulator, 0.0);

    runFrames(layer, {0.04});
    EXPECT_EQ(lazy->updates, 2);
    EXPECT_DOUBLE_EQ(lazy->accumulator, 1.0 / 60.0); // and it does not grow
    EXPECT_EQ(everyFrame->updates, 2);
    EXPECT_EQ(disabled->updates, 0);
}

namespace
{
// Counts a module's updates over `seconds` of frames of `frame` seconds.
int updatesOver(FakeGlfwLayer& layer, CountingModule& module, double frame, double seconds)
{
    const int before = module.updates;
    // Adding 0.5 rounds to the nearest count, since the division may come out just under a whole
    // number.
    const int frames = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < frames; ++i)
        runFrames(layer, {frame});
    return module.updates - before;
}
} // namespace

TEST(Engine, AfterSlowFramesAOnceAFrameModuleNeverRunsAheadOfTheClock)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset();
    auto* lazy = new CountingModule;
    lazy->period = 1.0 / 60.0;
    Engine::getInstance()->addModule(lazy);

    // 60 s of these frames are 1200 frames with one update each, where the period alone would ask
    // for 3600.
    EXPECT_EQ(updatesOver(layer, *lazy, 1.0 / 20, 60), 1200) << "slow frames slow the module down";
    // Fast frames then step it at its period; only the ten frames over which the slow frame time is
    // still averaged may each add a step.
    EXPECT_LE(updatesOver(layer, *lazy, 1.0 / 300, 10), 610);

    // Sixty frames are well over the ten that are averaged, so no fast frame is left in the mean.
    updatesOver(layer, *lazy, 1.0 / 60, 1); // until the averaged frame time is the period again
    EXPECT_NEAR(updatesOver(layer, *lazy, 1.0 / 60, 10), 600, 1) << "at the period nothing changes";
    for (int i = 0; i < 60; ++i)
    {
        runFrames(layer, {1.0 / 60});
        // After a frame no more than one period may be left over, or the stored time would come
        // out later as extra updates. The tiny margin is for rounding.
        EXPECT_LE(lazy->accumulator, lazy->period + 1e-12);
    }
}

TEST(Engine, AddingAModuleTwiceKeepsOneAndSaysSo)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset();
    auto* module = new CountingModule;
    Engine::getInstance()->addModule(module);
    // The capture starts after the first add, so the text compared comes from the second one
    // alone.
    testing::internal::CaptureStdout();
    Engine::getInstance()->addModule(module);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "jest juz taki obiekt Module");
    EXPECT_EQ(Engine::getInstance()->modules.size(), 1u);
}

TEST(Engine, TheLoopEndsOnAltF4TheWindowOrTheRunningFlag)
{
    FakeGlfwLayer layer;
    layer.opened = true;
    TestEnvironment::reset();
    auto* module = new CountingModule;
    Engine::getInstance()->addModule(module);
    // Each run below has just one reason to end: first the keys, then the running flag, then the
    // closed window. The reason before it is undone each time.
    layer.keys[GLFW2_KEY_LALT] = layer.keys[GLFW2_KEY_F4] = true;
    Engine::getInstance()->run();
    EXPECT_EQ(module->updates, 1);

    layer.keys.clear();
    Engine::getInstance()->running = false;
    Engine::getInstance()->run();
    EXPECT_EQ(module->updates, 2); // at least one frame always runs

    Engine::getInstance()->running = true;
    layer.opened = false;
    Engine::getInstance()->run();
    EXPECT_EQ(module->updates, 3);
}

TEST(Engine, FpsCounterReportsOncePerSecond)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset();
    auto* fps = new FpsCounter;
    Engine::getInstance()->addModule(fps);
    testing::internal::CaptureStdout();
    // 1/64 s is exact in binary, so the second ends on frame 64 and not a frame late.
    for (int i = 0; i < 70; ++i)
        runFrames(layer, {1.0 / 64.0});
    // The six frames after the 64th belong to the next second and must not print a second line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FPS: 64\n");
    EXPECT_EQ(fps->lastFps, 64);
}

TEST(EngineRandom, DrawsTheSameSequenceFromSeedOne)
{
    // The first value by hand: 1 * 1103515245 + 12345 = 1103527590, and shifted right by 16 that
    // is 16838. The reset puts the seed back to 1.
    TestEnvironment::reset();
    // x = x * 1103515245 + 12345 from 1, value (x >> 16) & 0x7fff.
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (int value : expected)
        EXPECT_EQ(engineRandom(), value);
    TestEnvironment::reset();
    EXPECT_EQ(engineRandom(), expected[0]);
}

TEST(Engine, SettingsLoadWithDefaultsForBadKeys)
{
    // Known values go in first, so a key that cannot be read shows as a setting left alone: "abc"
    // leaves the height at 800.
    windowWidth = 1280;
    windowHeight = 800;
    windowMode = GLFW2_WINDOW;
    maxFps = -1;
    testing::internal::CaptureStdout();
    TestEnvironment::reset("FULLSCREEN 1\r\nWINDOW_WIDTH 1920x\r\nWINDOW_HEIGHT abc\r\nV_SYNC 1\r\nMAX_FPS 30");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(windowMode, GLFW2_FULLSCREEN);
    EXPECT_EQ(windowWidth, 1920);
    EXPECT_EQ(windowHeight, 800);
    EXPECT_EQ(vSync, 1);
    EXPECT_EQ(maxFps, 30);
    EXPECT_NE(out.find("bad value in modifier WINDOW_HEIGHT\n"), std::string::npos);
    // MULTISAMPLE and LANGUAGE_FILE are not in the text at all; a missing key gives the same
    // message as a bad value.
    EXPECT_NE(out.find("bad value in modifier MULTISAMPLE\n"), std::string::npos);
    EXPECT_NE(out.find("bad value in modifier LANGUAGE_FILE\n"), std::string::npos);
    windowMode = GLFW2_WINDOW;
    windowWidth = 1280;
    windowHeight = 800;
    maxFps = -1;
    vSync = 0;
}

TEST(Engine, AMissingConfigFileStartsFromTheShippedText)
{
    TestEnvironment::reset();
    // The engine has to go so that the next getInstance loads the config again, this time inside
    // the capture.
    Engine::destroy();
    testing::internal::CaptureStdout();
    Engine* engine = Engine::getInstance();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(userPath + "config.txt - no such file or directory"), std::string::npos);
    EXPECT_EQ(engine->config.content(), kDefaultConfigText);
    EXPECT_TRUE(saveConfig());
    EXPECT_EQ(TestEnvironment::readFile("config.txt"), kDefaultConfigText);
}

TEST(Engine, ConfigWithLfLineEndsKeepsEveryLineWhenSaved)
{
    TestEnvironment::reset();
    const std::string original = "WINDOW_WIDTH 1280\nWINDOW_HEIGHT 800\nBRIGHTNESS 0.5\nKEYUP W\n";
    TestEnvironment::writeFile("config.txt", original);
    Engine::destroy();
    Engine::getInstance();
    // Only this value may change: the other lines and the bare LF ends must come out as they went
    // in.
    setModifierFloat("BRIGHTNESS", 1.3f);
    ASSERT_TRUE(saveConfig());
    EXPECT_EQ(TestEnvironment::readFile("config.txt"),
              "WINDOW_WIDTH 1280\nWINDOW_HEIGHT 800\nBRIGHTNESS 1.3\nKEYUP W\n");
}

TEST(Engine, AnUnwritableConfigIsReportedAndTheTextKept)
{
    TestEnvironment::reset("KEYUP W");
    // Changed only after the engine has loaded its config, so just the saving meets the missing
    // folder.
    userPath = TestEnvironment::folder() + "missing-folder/";
    setModifierChar("KEYUP", 'K');
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveConfig());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), userPath + "config.txt - no such file or directory\n");
    // The new value stays in memory although it did not reach the disk.
    EXPECT_EQ(Engine::getInstance()->config.content(), "KEYUP K");
}
