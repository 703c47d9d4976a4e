// The generated textures in the game folder: every listed name is there and readable, and the
// font has a glyph wherever the engine will look for one.
#include "../../tools/texgen/TextureList.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsLetter.h"
#include "graphicsModule/TgaImage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {
constexpr int kFontSize = 256;
constexpr int kCell = 16;

std::string dataFolder()
{
    return TestEnvironment::gameFolder() + "data/";
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

class FontSheet : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loaded = font.load(dataFolder() + "text2.tga"); }

    int alphaAt(int x, int y) const
    {
        x = ((x % kFontSize) + kFontSize) % kFontSize;
        y = ((y % kFontSize) + kFontSize) % kFontSize;
        return font.pixels[(size_t(y) * kFontSize + x) * 4 + 3];
    }

    // The strongest alpha in the pixels a letter quad of this code shows: its texture coordinates
    // as the engine computes them, wrapped as the repeating texture wraps them. The quad's edges
    // fall inside pixels, which count.
    int inkOf(unsigned char code) const
    {
        GraphicsLetter::Glyph g = GraphicsLetter::glyphOf(static_cast<char>(code));
        int x0 = int(std::floor(g.uLeft * kFontSize));
        int x1 = int(std::ceil(g.uRight * kFontSize));
        int y0 = int(std::floor(g.vBottom * kFontSize));
        int y1 = int(std::ceil(g.vTop * kFontSize));
        int strongest = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                strongest = std::max(strongest, alphaAt(x, y));
        return strongest;
    }

    // The lowest pixel row (counted from the top of the sheet) with solid ink in a cell of the
    // top-down grid, or -1.
    int lowestInkRow(unsigned char code) const
    {
        int k = code - 32;
        int left = k % 16 * kCell;
        int top = k / 16 * kCell;
        for (int y = top + kCell - 1; y >= top; --y)
            for (int x = left; x < left + kCell; ++x)
                if (alphaAt(x, kFontSize - 1 - y) >= 128)
                    return y;
        return -1;
    }

    static TgaImage font;
    static bool loaded;
};
TgaImage FontSheet::font;
bool FontSheet::loaded = false;
} // namespace

TEST(TextureFiles, EveryListedTextureLoads)
{
    for (const char* name : texgen::kTextureNames)
    {
        TgaImage image;
        ASSERT_TRUE(image.load(dataFolder() + name)) << dataFolder() + name;
        EXPECT_TRUE(isPowerOfTwo(image.width) && isPowerOfTwo(image.height))
            << name << " is " << image.width << " x " << image.height;
    }
}

TEST(TextureFiles, TheGeneratorDrawsTheSameBytesEveryTime)
{
    // A second run into a fresh folder must match the shipped files byte for byte: nothing may
    // depend on addresses, the clock or memory left uninitialised.
    TestEnvironment::reset();
    std::string command = TestEnvironment::buildFolder() + "tools/texgen/texgen " + TestEnvironment::folder();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : texgen::kTextureNames)
        EXPECT_TRUE(readBytes(TestEnvironment::folder() + name) == readBytes(dataFolder() + name)) << name;
}

TEST(TextureFiles, SoftSpritesFadeOutBeforeTheirEdges)
{
    // These repeat and are filtered: a pixel left on the border would show as a hard square.
    struct Case
    {
        const char* name;
        bool additive; // drawn by adding colour, so the colour must fade too
    };
    const Case cases[] = {{"particle.tga", false},
                          {"particle8.tga", false},
                          {"particle7.tga", false},
                          {"particle14.tga", true},
                          {"light1.tga", true}};
    for (const Case& c : cases)
    {
        TgaImage image;
        ASSERT_TRUE(image.load(dataFolder() + c.name)) << c.name;
        ASSERT_EQ(image.bytesPerPixel, 4) << c.name;
        int strongestEdge = 0;
        int strongestCentre = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const unsigned char* p = &image.pixels[(size_t(y) * image.width + x) * 4];
                int strength = c.additive ? std::max({p[0], p[1], p[2], p[3]}) : p[3];
                bool edge = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
                int& strongest = edge ? strongestEdge : strongestCentre;
                strongest = std::max(strongest, strength);
            }
        EXPECT_EQ(strongestEdge, 0) << c.name;
        EXPECT_GT(strongestCentre, 200) << c.name;
    }
}

TEST_F(FontSheet, IsTheRgbaSheetOfSixteenPixelCells)
{
    ASSERT_TRUE(loaded);
    EXPECT_EQ(font.width, 256);
    EXPECT_EQ(font.height, 256);
    EXPECT_EQ(font.bytesPerPixel, 4);
    EXPECT_EQ(font.format, GLenum(GL_RGBA));
    // White everywhere: the letters take their colour from the text, their shape from alpha.
    for (size_t i = 0; i < font.pixels.size(); i += 4)
        ASSERT_TRUE(font.pixels[i] == 255 && font.pixels[i + 1] == 255 && font.pixels[i + 2] == 255) << i / 4;
}

TEST_F(FontSheet, LettersSitWhereTheEngineLooksAndTheBlankIsEmpty)
{
    ASSERT_TRUE(loaded);
    EXPECT_EQ(inkOf(' '), 0);
    for (unsigned char c = '!'; c <= '~'; ++c)
        EXPECT_GT(inkOf(c), 128) << "'" << c << "'";
    // The Polish letters of the language files, at the codes the loader gives them.
    std::set<unsigned char> polish;
    for (int byte = 0; byte < 256; ++byte)
        if (remapLanguageByte(static_cast<unsigned char>(byte)) != byte)
            polish.insert(remapLanguageByte(static_cast<unsigned char>(byte)));
    EXPECT_EQ(polish.size(), 18u);
    for (unsigned char code : polish)
        EXPECT_GT(inkOf(code), 128) << "code " << int(code);
}

TEST_F(FontSheet, InkStaysInsideTheSampledPartOfEachCell)
{
    // The engine samples 1.5 pixels inside every cell edge; ink on the outer ring would be cut
    // off, and filtering would smear it into the neighbouring cell.
    ASSERT_TRUE(loaded);
    for (int y = 0; y < kFontSize; ++y)
        for (int x = 0; x < kFontSize; ++x)
        {
            int cx = x % kCell;
            int cy = y % kCell;
            bool outerRing = cx == 0 || cy == 0 || cx == kCell - 1 || cy == kCell - 1;
            ASSERT_TRUE(!outerRing || alphaAt(x, y) == 0) << "pixel " << x << ", " << y;
        }
}

TEST_F(FontSheet, CapitalsShareOneBaseline)
{
    ASSERT_TRUE(loaded);
    const std::string flatBottomed = "ABDEFHIKLMNPRTUVWXYZ";
    int baseline = lowestInkRow('A') % kCell;
    for (char c : flatBottomed)
        EXPECT_EQ(lowestInkRow(static_cast<unsigned char>(c)) % kCell, baseline) << c;
    EXPECT_GT(lowestInkRow('g') % kCell, baseline);
}

TEST_F(FontSheet, EveryCharacterOfTheShippedTextsHasAGlyph)
{
    ASSERT_TRUE(loaded);
    for (const char* file : {"lang_eng.txt", "lang_pol.txt"})
    {
        std::string bytes = readBytes(TestEnvironment::gameFolder() + file);
        if (bytes.empty())
            continue; // the language data tests report a missing file
        std::set<unsigned char> used;
        for (const std::string& text : parseLanguageText(bytes))
            for (char c : text)
                used.insert(static_cast<unsigned char>(c));
        for (unsigned char code : used)
        {
            if (code == ' ' || code == '\t' || code == 0xA0)
                continue;
            EXPECT_GT(inkOf(code), 128) << file << ": code " << int(code);
        }
    }
}

namespace {
// Where a character part's solid pixels lie in the world, on the quad the engine stretches the
// part over: x to the right and y up from the body's centre. Loaded rows run bottom-up.
struct PartInk
{
    bool any = false;
    bool edgesClear = true;
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

// openBottom: the part's bottom edge lies hidden inside the body, so ink may touch it there.
PartInk inkOfPart(const TgaImage& image, float halfWidth, float halfHeight, float lift, float margin, bool openBottom)
{
    // Each part samples its texture from margin to 1 - margin across the quad.
    const auto toWorld = [margin](float pixel, int size, float half) {
        return -half + ((pixel + 0.5f) / size - margin) / (1 - 2 * margin) * 2 * half;
    };
    PartInk ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const int alpha = image.pixels[(size_t(y) * image.width + x) * 4 + 3];
            const bool edge = x == 0 || (y == 0 && !openBottom) || x == image.width - 1 || y == image.height - 1;
            if (edge && alpha > 0)
                ink.edgesClear = false;
            if (alpha < 128)
                continue;
            const float wx = toWorld(float(x), image.width, halfWidth);
            const float wy = toWorld(float(y), image.height, halfHeight) + lift;
            ink.any = true;
            ink.left = std::min(ink.left, wx);
            ink.right = std::max(ink.right, wx);
            ink.bottom = std::min(ink.bottom, wy);
            ink.top = std::max(ink.top, wy);
        }
    return ink;
}
} // namespace

TEST(TextureFiles, ThePlayersPartsMakeOneFigureOnItsBody)
{
    // The player is a circle of radius 15 drawn as two legs (half size 15), a body (16) and a hand
    // (3.5 by 9, lifted by 9 and turned about the centre); legs and body sample 0.025 to 0.975.
    constexpr float kRadius = 15;
    const struct
    {
        const char* name;
        float halfWidth, halfHeight, lift, margin;
        bool openBottom;
    } parts[] = {
        {"leg.tga", 15, 15, 0, 0.025f, false},
        {"leg2.tga", 15, 15, 0, 0.025f, false},
        {"umbr.tga", 16, 16, 0, 0.025f, false},
        {"han.tga", 3.5f, 9, 9, 0, true},
    };
    std::map<std::string, PartInk> inks;
    for (const auto& part : parts)
    {
        SCOPED_TRACE(part.name);
        TgaImage image;
        ASSERT_TRUE(image.load(dataFolder() + part.name));
        ASSERT_EQ(image.bytesPerPixel, 4);
        const PartInk ink = inkOfPart(image, part.halfWidth, part.halfHeight, part.lift, part.margin, part.openBottom);
        // A pixel on the border would be cut off by the quad's edge, or smeared in from the other.
        EXPECT_TRUE(ink.edgesClear);
        EXPECT_TRUE(ink.any);
        inks[part.name] = ink;
    }
    const PartInk& body = inks["umbr.tga"];
    const PartInk& hand = inks["han.tga"];
    for (const char* leg : {"leg.tga", "leg2.tga"})
    {
        // The feet stand where the circle meets the ground, and the legs grow out of the belly.
        EXPECT_NEAR(inks[leg].bottom, -kRadius, 1.5f) << leg;
        EXPECT_GT(inks[leg].top, body.bottom + 2) << leg;
    }
    // The body reads as wide as most of its circle, and stays clear of the ground.
    EXPECT_GE(body.right - body.left, kRadius * 4 / 3);
    EXPECT_GT(body.bottom, -kRadius + 3);
    // The arm turns about the centre, so its shoulder must reach it; held out sideways, its hand
    // shows clear of the body.
    EXPECT_LE(hand.bottom, 1);
    EXPECT_GE(hand.top, std::max(-body.left, body.right) + 3);
}
