/*
 * Checks the two translations that let code written for the older GLFW numbering run on GLFW 3.
 * Keys go through a table of pairs, and a gamepad state is rearranged into five axes and ten
 * buttons. Both functions are called directly on the class, with no window or device.
 */
#include "platform/RealGlfwLayer.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

TEST(RealGlfwLayer, KeysAreTranslatedToTheOldCodes)
{
    // Each pair is a GLFW 3 key and the code expected for it. Printable keys keep their character
    // value, and -1 means no code, which includes the keypad's Enter: it is not folded into 294.
    const int cases[][2] = {
        {GLFW_KEY_SPACE, 32},      {GLFW_KEY_0, '0'},        {GLFW_KEY_A, 'A'},          {GLFW_KEY_Z, 'Z'},
        {GLFW_KEY_ESCAPE, 257},    {GLFW_KEY_ENTER, 294},    {GLFW_KEY_UP, 283},         {GLFW_KEY_DOWN, 284},
        {GLFW_KEY_LEFT, 285},      {GLFW_KEY_RIGHT, 286},    {GLFW_KEY_LEFT_SHIFT, 287}, {GLFW_KEY_LEFT_ALT, 291},
        {GLFW_KEY_F1, 258},        {GLFW_KEY_F4, 261},       {GLFW_KEY_F12, 269},        {GLFW_KEY_TAB, 293},
        {GLFW_KEY_BACKSPACE, 295}, {GLFW_KEY_KP_ENTER, -1},  {GLFW_KEY_UNKNOWN, -1},     {GLFW_KEY_PRINT_SCREEN, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealGlfwLayer::translateKey(c[0]), c[1]) << c[0];
    // Enter must never arrive as Escape, which opens the pause menu.
    EXPECT_NE(RealGlfwLayer::translateKey(GLFW_KEY_ENTER), 257);
}

TEST(RealGlfwLayer, GamepadsArePresentedInTheOldLayout)
{
    float pad[6] = {};
    pad[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.5f;
    pad[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.25f; // stick pushed up
    pad[GLFW_GAMEPAD_AXIS_RIGHT_X] = -1.0f;
    pad[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 0.75f;
    pad[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f; // at rest
    pad[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    unsigned char buttons[15] = {};
    buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;
    buttons[GLFW_GAMEPAD_BUTTON_START] = GLFW_PRESS;
    buttons[GLFW_GAMEPAD_BUTTON_RIGHT_THUMB] = GLFW_PRESS;
    buttons[GLFW_GAMEPAD_BUTTON_GUIDE] = GLFW_PRESS; // not in the old layout
    float axes[5];
    unsigned char out[10];
    RealGlfwLayer::gamepadToGlfw2(pad, buttons, axes, out);
    // Left y changes sign (-0.25 becomes 0.25), while right y keeps its own and comes before right
    // x. The triggers share axis 2, where both at rest give 0 and the left one fully pulled gives
    // 1.
    EXPECT_FLOAT_EQ(axes[0], 0.5f);
    EXPECT_FLOAT_EQ(axes[1], 0.25f);
    EXPECT_FLOAT_EQ(axes[2], 0.0f);
    EXPECT_FLOAT_EQ(axes[3], 0.75f);
    EXPECT_FLOAT_EQ(axes[4], -1.0f);
    // Start keeps slot 7. Leaving out the guide button moves the right thumb from 10 down to 9.
    const unsigned char expected[10] = {1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;

    pad[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = 1.0f;
    RealGlfwLayer::gamepadToGlfw2(pad, buttons, axes, out);
    EXPECT_FLOAT_EQ(axes[2], 1.0f);
}
