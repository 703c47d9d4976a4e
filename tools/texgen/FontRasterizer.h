#pragma once
#include "Canvas.h"

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// One font file through FreeType: antialiased glyph coverage at fractional sizes and positions.
// Owns its FreeType library and face for its whole life.
class FontRasterizer
{
public:
    // Raises std::runtime_error when the file cannot be opened as a font.
    explicit FontRasterizer(const std::string& fontPath);
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    void setPixelSize(float pixels);

    struct Glyph
    {
        int left = 0; // from the pen to the first column
        int top = 0;  // from the baseline up to the first row
        int width = 0;
        int rows = 0;
        float advance = 0;
        std::vector<unsigned char> coverage; // rows x width, top row first
    };
    // False when the font has no glyph for the code point. The pen sits at a fraction of a pixel
    // (penFraction); squeeze narrows the glyph; embolden thickens (or, negative, thins) strokes.
    bool render(char32_t codePoint, Glyph& out, float penFraction = 0, float squeeze = 1, float embolden = 0);
    float advance(char32_t codePoint);
    float textWidth(const std::u32string& text, float tracking = 0);

    // Lays text over the canvas with its baseline at y; returns the pen position after it.
    float drawText(Canvas& canvas, const std::u32string& text, float x, float baseline, Colour colour,
                   float tracking = 0, float embolden = 0);

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
};

// UTF-8 source text to code points (the generator's labels are plain literals).
std::u32string utf32(const std::string& utf8);
