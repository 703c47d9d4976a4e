/*
 * Checks the choices made while the game starts: which video mode is taken, how the config and the
 * frame cap set the modules' timing, and in what order sound and input come up. The timing helpers
 * write into a module passed to them and into globals such as physicsStep, so the tests set those
 * globals first and put them back. The last test needs a process of its own, because the start-up
 * it runs ends the program.
 */
#include "core/Config.h"
#include "core/Module.h"
#include "flow/GameStartup.h"
#include "input/InputModule.h"
#include "platform/FakeGlfwLayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Does nothing when updated, so the tests can read the catchUp and period that the helpers set on
// it.
struct StubModule : Module
{
    void update() override {}
};
} // namespace

TEST(GameStartup, VideoModePickWalksFromTheLastMode)
{
    // The last mode, 1920 by 1080, already qualifies, so both values are overwritten with it.
    int w = -1, h = 800;
    EXPECT_TRUE(pickVideoMode({{640, 480}, {1024, 768}, {1920, 1080}}, w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);

    w = -1;
    h = 800;
    EXPECT_TRUE(pickVideoMode({{1024, 768}, {1920, 1080}, {800, 512}}, w, h)); // 512 is not above 512
    EXPECT_EQ(w, 1920);

    // Its 5, 6, 5 colour bits rule it out although it is last and wider, so the walk goes back to
    // 1280 by 1024. Here w still holds 1920 from the call before.
    VideoMode lowColour{1600, 900, 5, 6, 5};
    EXPECT_TRUE(pickVideoMode({{1280, 1024}, lowColour}, w, h));
    EXPECT_EQ(w, 1280);

    w = -1;
    h = 800;
    // 640 by 480 is too low, and 512 by 1024 fails although its height would do. With no mode left
    // the arguments keep their old values.
    EXPECT_FALSE(pickVideoMode({{640, 480}, {512, 1024}}, w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, 800);
}

TEST(GameStartup, PhysicsTimingFollowsLazyPhysicsAndSpeed)
{
    struct
    {
        const char* config;
        bool catchUp;
        float step;
    } cases[] = {
        {"LAZY_PHYSICS 0\r\nPHYSICS_SPEED 120", true, 1.0f / 120.0f},
        {"LAZY_PHYSICS 1\r\nPHYSICS_SPEED 60", false, 1.0f / 60.0f},
        {"OTHER 1", false, 1.0f / 60.0f},
        {"LAZY_PHYSICS x\r\nPHYSICS_SPEED 0", false, 1.0f / 60.0f}, // no division by zero
        {"PHYSICS_SPEED -5", false, 1.0f / 60.0f},
    };
    for (const auto& c : cases)
    {
        TestEnvironment::reset(c.config);
        // Put back for each case, so a default of 1/60 cannot be mistaken for a value left by the
        // row before.
        physicsStep = 1.0f / 60.0f;
        StubModule physics;
        applyPhysicsTiming(physics);
        EXPECT_EQ(physics.catchUp, c.catchUp) << c.config;
        // The period stays at 1/60 in each row; only physicsStep follows PHYSICS_SPEED, down to
        // 1/120 at speed 120.
        EXPECT_DOUBLE_EQ(physics.period, 1.0 / 60.0);
        EXPECT_FLOAT_EQ(physicsStep, c.step) << c.config;
    }
    physicsStep = 1.0f / 60.0f;
}

TEST(GameStartup, MaxFpsCapsTheGraphicsRate)
{
    for (int cap : {30, 0, -1})
    {
        maxFps = cap;
        StubModule graphics;
        // Starts as true so that the cap of 30 is seen to switch it off.
        graphics.catchUp = true;
        applyFrameRateCap(graphics);
        if (cap >= 1)
        {
            EXPECT_DOUBLE_EQ(graphics.period, 1.0 / 30.0);
            EXPECT_FALSE(graphics.catchUp);
        }
        else
            EXPECT_DOUBLE_EQ(graphics.period, -1.0);
    }
    maxFps = -1;
}

TEST(GameStartup, TheSoundManagerComesBeforeTheInGameInput)
{
    // Audio that cannot open ends the program there: the in-game input must not exist yet.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            TestEnvironment::reset();
            FakeGlfwLayer window;
            InputModule::getInstance();
            std::atexit([] {
                // Runs as the child process exits. exists() is asked before getInstance(), so the
                // question itself need not bring up a module.
                const bool made = InputModule::exists() && InputModule::getInstance()->defaultObject;
                std::fprintf(stderr, made ? "in-game input first\n" : "sound manager first\n");
            });
            startSoundAndGameInput();
        },
        testing::ExitedWithCode(1), "sound manager first");
}
