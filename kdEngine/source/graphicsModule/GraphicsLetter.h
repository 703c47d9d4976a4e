#pragma once
#include "graphicsModule/InterfaceGraphicsObject.h"

// The font texture and its layout: 16 by 16 cells of 16 pixels, character 32 in the top-left cell.
constexpr const char* kFontTexture = "text2.tga";

// One glyph quad of the font, the building block of Text.
class GraphicsLetter : public InterfaceGraphicsObject
{
public:
    GraphicsLetter(float x1, float y1, float x2, float y2, char character, float r, float g, float b, float a);

    void setColor(float r, float g, float b, float a) override;
    // Points the quad at another character's cell; the quad itself stays where it is.
    void setCharacter(char character);

    struct Glyph
    {
        float uLeft, uRight, vBottom, vTop;
    };
    // The cell of a character as a signed byte: codes from 128 up fall outside 0..1 and wrap on the
    // repeating texture onto the cells the language loader maps its special letters to.
    static Glyph glyphOf(char character);
};
