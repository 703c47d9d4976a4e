#pragma once
#include "graphicsModule/MultiGraphics.h"
#include <string>

class GraphicsLetter;

// A line of text in the bitmap font: one GraphicsLetter per character. Menus, buttons, tips and text
// frames are made of it; a changing label reuses its letters instead of rebuilding them.
class Text : public MultiGraphics
{
public:
    // Kept with the text; the layout does not use them.
    float nominalX = 0.0f;
    float nominalY = 0.0f;
    // A letter's quad is letterSize + 16 units wide and high.
    float letterSize = 0.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    std::string text;
    // The sum of the letters' advances (named apart from width(), the extent of the quads).
    float textWidth = 0.0f;

    Text(const std::string& text, float nominalX, float nominalY, float letterSize, float r, float g, float b);

    void setText(const std::string& newText);

    // How far the pen moves for a character: blanks are narrow, letters after the first overlap by 7.
    static float advanceOf(char character, bool firstLetter, float letterSize);

private:
    void appendLetter(char character, float advance);
};
