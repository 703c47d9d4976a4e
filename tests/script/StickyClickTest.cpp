// A click pressed and released between two frames still ends a wait that polls the button.
#include "script/ScriptTestSupport.h"

#include "core/Engine.h"
#include "input/InputModule.h"

using StickyClickTest = ScriptTest;

TEST_F(StickyClickTest, AClickWithinOneFrameEndsTheKeyWait)
{
    InputModule* input = InputModule::getInstance();
    Engine::getInstance()->addModule(input);
    EXPECT_TRUE(window.stickyMouseButtons);
    InputModule::installCallbacks();
    physicsModule->addScript(parseScript("DELAYORKEY 60000 A"));
    steps(5);
    EXPECT_EQ(firedText(), "");
    window.queueMouseButton(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    window.queueMouseButton(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_RELEASE);
    input->update();
    steps(2);
    EXPECT_EQ(firedText(), "A@7");
    // Seen once: the click does not count again.
    steps(20);
    EXPECT_EQ(firedText(), "A@7");
}

TEST_F(StickyClickTest, WithoutStickyButtonsTheSameClickIsMissed)
{
    InputModule* input = InputModule::getInstance();
    Engine::getInstance()->addModule(input);
    InputModule::installCallbacks();
    window.setStickyMouseButtons(false);
    physicsModule->addScript(parseScript("DELAYORKEY 60000 A"));
    window.queueMouseButton(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_PRESS);
    window.queueMouseButton(GLFW2_MOUSE_BUTTON_LEFT, GLFW2_RELEASE);
    input->update();
    steps(10);
    EXPECT_EQ(firedText(), "");
}
