/*
 * Wraps one FreeType face and lays its glyphs on a Canvas. setPixelSize changes state kept in the
 * face, so it has to come before render, advance, textWidth and drawText, which all work at the
 * current size. Each load overwrites the face's single glyph slot, so render copies the result
 * into the caller's Glyph. drawText renders one character at a time and moves the pen by the
 * advance that render reports.
 */
#include "FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <stdexcept>

namespace {
constexpr float kFixed26 = 64.0f; // FreeType's 26.6 fixed point
constexpr FT_Fixed kFixed16 = 0x10000;
} // namespace

FontRasterizer::FontRasterizer(const std::string& fontPath)
{
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0)
    {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here.
        FT_Done_FreeType(library);
        throw std::runtime_error(fontPath + " - cannot be read as a font");
    }
}

FontRasterizer::~FontRasterizer()
{
    // The face goes first: closing the library also destroys its faces and would leave this
    // pointer dangling.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void FontRasterizer::setPixelSize(float pixels)
{
    // At 72 dots per inch a point is one pixel, so the size passes straight through: 14.25 pixels
    // become 912 in 26.6 units. The width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * kFixed26)), 72, 72);
}

bool FontRasterizer::render(char32_t codePoint, Glyph& out, float penFraction, float squeeze, float embolden)
{
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 is the font's missing-glyph shape, which is refused rather than drawn.
    if (index == 0)
        return false;
    // Only x is scaled, so squeeze leaves heights alone; 0.5 becomes 32768 in 16.16 units.
    FT_Matrix matrix{FT_Fixed(std::lround(squeeze * kFixed16)), 0, 0, kFixed16};
    FT_Vector delta{FT_Pos(std::lround(penFraction * kFixed26)), 0};
    FT_Set_Transform(face, &matrix, &delta);
    // Light hinting keeps the heights on whole pixels without bending the shapes sideways.
    bool failed = FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0;
    // The transform stays with the face until replaced. It is cleared before the failure check, or
    // a later advance call would measure a squeezed glyph.
    FT_Set_Transform(face, nullptr, nullptr);
    if (failed)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // Emboldening works on the outline, so it must come before rendering turns the slot into a
    // bitmap.
    if (embolden != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, FT_Pos(std::lround(embolden * kFixed26)));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    out.advance = float(slot->advance.x) / kFixed26;
    out.coverage.assign(size_t(out.width) * out.rows, 0);
    // Copied pixel by pixel because a FreeType row may be padded: pitch, not width, leads to the
    // next row.
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[size_t(y) * out.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    return true;
}

float FontRasterizer::advance(char32_t codePoint)
{
    // Index 0 is let through here, so an unknown character measures as wide as the missing-glyph
    // shape, and drawText leaves that much space for it.
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return 0;
    return float(face->glyph->advance.x) / kFixed26;
}

float FontRasterizer::textWidth(const std::u32string& text, float tracking)
{
    float width = 0;
    for (char32_t c : text)
        width += advance(c) + tracking;
    // Tracking belongs between characters, so the last one is taken off: three characters with
    // tracking 2 gain 4, not 6.
    return text.empty() ? 0 : width - tracking;
}

float FontRasterizer::drawText(Canvas& canvas, const std::u32string& text, float x, float baseline, Colour colour,
                               float tracking, float embolden)
{
    for (char32_t c : text)
    {
        // floor, unlike a cast, keeps the fraction from going negative: x = -0.25 splits into
        // column -1 and fraction 0.75.
        float whole = std::floor(x);
        Glyph g;
        if (render(c, g, x - whole, 1, embolden))
        {
            int y0 = int(std::lround(baseline)) - g.top;
            for (int y = 0; y < g.rows; ++y)
                for (int gx = 0; gx < g.width; ++gx)
                    canvas.blend(int(whole) + g.left + gx, y0 + y, colour,
                                 g.coverage[size_t(y) * g.width + gx] / 255.0f);
            x += g.advance + tracking;
        }
        else
            x += advance(c) + tracking;
    }
    return x;
}

std::u32string utf32(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();)
    {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow, and the mask strips its length bits. For C5
        // 82, extra is 1 and the mask 1F, leaving 5; shifted by 6 and joined with 2 it gives
        // 0x142.
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3f);
        out += cp;
    }
    return out;
}
