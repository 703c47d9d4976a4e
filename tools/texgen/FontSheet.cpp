// The game font: 16 x 16 cells of 16 pixels, white with the glyph shapes in alpha.
#include "FontRasterizer.h"
#include "Generators.h"

#include "core/Language.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
constexpr int kSheetSize = 256;
constexpr int kCellSize = 16;
constexpr int kCellsPerRow = 16;
constexpr int kFirstCode = 32;
constexpr int kLastAscii = 126;
// The engine samples each cell from 0.0059 of the sheet (1.5 pixels) inside its edges, so the ink
// keeps to the rows and columns 1 to 14.
constexpr int kFirstInkRow = 1;
constexpr int kInkRows = 14;
constexpr float kCellCentre = kCellSize / 2.0f;
// Letters advance 7 units less than their quads are wide; at the smallest text size that leaves
// about 7.3 pixels of cell between one letter and the next.
constexpr float kMaxInkWidth = 7.0f;
constexpr float kLargestPixelSize = 14.0f;
constexpr float kSmallestPixelSize = 8.0f;
constexpr float kSizeStep = 0.25f;
// Slightly heavier strokes stay readable when the cells are drawn two or three times enlarged.
constexpr float kEmbolden = 0.35f;
constexpr char kFontFile[] = "DejaVuSansMono.ttf";

// The upper half of Windows-1250, the coding of the language files; 0 where it has no character.
constexpr char32_t kWindows1250High[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x0000, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

struct CellPosition
{
    int column;
    int row; // from the top
};

// Text bytes are looked up as signed values: a code from 128 up lands, on the repeating texture,
// in the column of unsigned arithmetic but (unless it is a multiple of 16 past 32) one row lower.
CellPosition cellOf(unsigned char code)
{
    int k = int(static_cast<signed char>(code)) - kFirstCode;
    int column = k % kCellsPerRow;
    int row = k / kCellsPerRow;
    return {(column + kCellsPerRow) % kCellsPerRow, (row % kCellsPerRow + kCellsPerRow) % kCellsPerRow};
}

// The character drawn for each text byte: ASCII, then the Polish letters at the codes the
// language loader turns them into, then the rest of Windows-1250 where a cell is still free.
std::vector<std::pair<unsigned char, char32_t>> characterTable()
{
    std::vector<std::pair<unsigned char, char32_t>> table;
    for (int code = kFirstCode + 1; code <= kLastAscii; ++code)
        table.push_back({static_cast<unsigned char>(code), char32_t(code)});
    char32_t drawnAt[256] = {};
    bool remapTarget[256] = {};
    for (int byte = 128; byte < 256; ++byte)
    {
        unsigned char target = remapLanguageByte(static_cast<unsigned char>(byte));
        if (target != byte)
        {
            drawnAt[target] = kWindows1250High[byte - 128];
            remapTarget[target] = true;
        }
    }
    for (int code = 128; code < 256; ++code)
    {
        char32_t c = remapTarget[code] ? drawnAt[code] : kWindows1250High[code - 128];
        if (c != 0)
            table.push_back({static_cast<unsigned char>(code), c});
    }
    return table;
}

struct Extent
{
    int above = 0; // rows above the baseline
    int below = 0;
};

Extent extentAt(FontRasterizer& font, float pixels, const std::vector<std::pair<unsigned char, char32_t>>& table)
{
    font.setPixelSize(pixels);
    Extent e;
    for (const auto& entry : table)
    {
        FontRasterizer::Glyph g;
        if (!font.render(entry.second, g, 0, 1, kEmbolden) || g.rows == 0)
            continue;
        e.above = std::max(e.above, g.top);
        e.below = std::max(e.below, g.rows - g.top);
    }
    return e;
}
} // namespace

Texture makeFontSheet()
{
    FontRasterizer font(FontFolder::path + kFontFile);
    auto table = characterTable();

    // The largest size at which every glyph, accents and descenders included, fits the ink rows.
    float pixels = kLargestPixelSize;
    Extent extent = extentAt(font, pixels, table);
    while (extent.above + extent.below > kInkRows && pixels > kSmallestPixelSize)
    {
        pixels -= kSizeStep;
        extent = extentAt(font, pixels, table);
    }
    int baseline = kFirstInkRow + (kInkRows - extent.above - extent.below) / 2 + extent.above;

    Texture t{Canvas(kSheetSize, kSheetSize, {1, 1, 1, 0}), 4};
    bool used[kCellsPerRow][kCellsPerRow] = {};
    for (const auto& entry : table)
    {
        CellPosition cell = cellOf(entry.first);
        if (used[cell.row][cell.column])
            throw std::logic_error("two characters share a font cell");
        used[cell.row][cell.column] = true;

        FontRasterizer::Glyph g;
        float pen = kCellCentre - font.advance(entry.second) / 2;
        if (!font.render(entry.second, g, pen - std::floor(pen), 1, kEmbolden))
            continue;
        if (g.width > kMaxInkWidth)
        {
            // Too wide for the letter spacing: narrowed and centred on its ink instead.
            float squeeze = kMaxInkWidth / g.width;
            font.render(entry.second, g, 0, squeeze, kEmbolden);
            pen = kCellCentre - g.width / 2.0f - g.left;
            font.render(entry.second, g, pen - std::floor(pen), squeeze, kEmbolden);
        }
        int x0 = cell.column * kCellSize + int(std::floor(pen)) + g.left;
        int y0 = cell.row * kCellSize + baseline - g.top;
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
            {
                int cx = x0 + x - cell.column * kCellSize;
                int cy = y0 + y - cell.row * kCellSize;
                if (cx < 0 || cy < 0 || cx >= kCellSize || cy >= kCellSize)
                    continue;
                Colour& p = t.canvas.at(x0 + x, y0 + y);
                p.a = std::max(p.a, g.coverage[size_t(y) * g.width + x] / 255.0f);
            }
    }
    return t;
}
