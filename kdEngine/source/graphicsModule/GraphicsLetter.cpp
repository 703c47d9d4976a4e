/*
 * Shows one character of the font texture on a coloured quad. The constructor sets both the
 * glyph's cell and the colour; later calls replace only the texture coordinates or only the
 * colours.
 */
#include "graphicsModule/GraphicsLetter.h"

namespace {
constexpr int kFirstCharacter = 32;
constexpr int kCellsPerRow = 16;
constexpr float kCellPixels = 16.0f;
constexpr float kFontPixels = 256.0f;
// Keeps the neighbouring cells out of the sampled area.
constexpr float kGlyphInset = 0.0059f;
} // namespace

GraphicsLetter::GraphicsLetter(float x1, float y1, float x2, float y2, char character, float r, float g, float b,
                               float a)
    : InterfaceGraphicsObject(x1, y1, x2, y2, kFontTexture)
{
    setCharacter(character);
    GraphicsLetter::setColor(r, g, b, a);
}

void GraphicsLetter::setColor(float r, float g, float b, float a)
{
    // Four channels for each of four corners, all corners alike, so the glyph is evenly tinted.
    polygon.colors.resize(16);
    for (int k = 0; k < 4; ++k)
    {
        polygon.colors[4 * k] = r;
        polygon.colors[4 * k + 1] = g;
        polygon.colors[4 * k + 2] = b;
        polygon.colors[4 * k + 3] = a;
    }
}

void GraphicsLetter::setCharacter(char character)
{
    const Glyph glyph = glyphOf(character);
    polygon.texcoords = {glyph.uLeft,  glyph.vBottom, glyph.uLeft,  glyph.vTop,
                         glyph.uRight, glyph.vTop,    glyph.uRight, glyph.vBottom};
}

GraphicsLetter::Glyph GraphicsLetter::glyphOf(char character)
{
    // Signed on purpose, and C++ division truncates toward zero as the font layout expects.
    const int k = static_cast<signed char>(character) - kFirstCharacter;
    // 'A' is 65, so k is 33: column 1, row 2. Byte 200 reads as -56, so k is -88: column -8, row
    // -5.
    const int column = k % kCellsPerRow;
    const int row = k / kCellsPerRow;
    Glyph glyph;
    glyph.uLeft = column * kCellPixels / kFontPixels + kGlyphInset;
    glyph.uRight = (column * kCellPixels + kCellPixels) / kFontPixels - kGlyphInset;
    // Rows count down from v = 1, so row 2 has its top at 0.875 before the inset.
    glyph.vTop = (kFontPixels - row * kCellPixels) / kFontPixels - kGlyphInset;
    glyph.vBottom = (kFontPixels - row * kCellPixels - kCellPixels) / kFontPixels + kGlyphInset;
    return glyph;
}
