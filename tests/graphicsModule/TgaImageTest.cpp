/*
 * Checks TgaImage against TGA files built byte by byte in memory. header() and bytes() assemble
 * the fixtures, the round-trip test feeds encode() back into decode(), and tables of good, cut and
 * malformed files drive decode() alone. Expected pixels are given bottom row first with red before
 * blue, whatever order the file stores. A failed decode has to leave the image without pixels, and
 * the last test carries the same rule through load(), which works on real files in the test
 * folder.
 */
#include "graphicsModule/TgaImage.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// The defaults describe an uncompressed 2 by 2 image of 24 bits, which needs 12 bytes of pixel
// data, so a test sets only the fields it is about.
struct HeaderFields
{
    int type = 2;
    int width = 2;
    int height = 2;
    int bits = 24;
    int descriptor = 0;
    int mapType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapBits = 0;
    std::string id;
};

std::string header(const HeaderFields& f)
{
    std::string h(18, '\0');
    h[0] = char(f.id.size());
    h[1] = char(f.mapType);
    h[2] = char(f.type);
    // Sixteen-bit fields are stored low byte first: a width of 8193 (0x2001) becomes 0x01 in byte
    // 12 and 0x20 in byte 13.
    h[3] = char(f.mapFirst & 0xff);
    h[4] = char(f.mapFirst >> 8);
    h[5] = char(f.mapLength & 0xff);
    h[6] = char(f.mapLength >> 8);
    h[7] = char(f.mapBits);
    h[12] = char(f.width & 0xff);
    h[13] = char(f.width >> 8);
    h[14] = char(f.height & 0xff);
    h[15] = char(f.height >> 8);
    h[16] = char(f.bits);
    h[17] = char(f.descriptor);
    return h + f.id;
}

std::string bytes(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// 3 by 2, 24-bit, run-length coded: a run of three across the end of the bottom row, then raw pixels.
std::string rleFile()
{
    HeaderFields f;
    f.type = 10;
    f.width = 3;
    f.height = 2;
    // The top bit of a packet byte marks a run and the low seven bits hold the count less one, so
    // 0x82 repeats one colour three times. The packets give 1 + 3 + 2 = 6 pixels, exactly 3 by 2.
    return header(f) + bytes({0x00, 1, 2, 3,            // raw packet of 1: B G R
                              0x82, 10, 20, 30,         // run of 3
                              0x01, 4, 5, 6, 7, 8, 9}); // raw packet of 2
}
// Each stored blue, green, red triple comes out as red, green, blue; the run fills the last two
// pixels of the bottom row and the first of the row above.
const Bytes kRlePixels = {3, 2, 1, 30, 20, 10, 30, 20, 10, 30, 20, 10, 6, 5, 4, 9, 8, 7};

// 2 by 2, colour-mapped with an id field, a map starting at index 5 and 32-bit entries.
std::string colourMappedFile(int type = 1)
{
    HeaderFields f;
    f.type = type;
    f.bits = 8;
    f.mapType = 1;
    // Pixel values count from mapFirst, so 5 picks the first entry and 6 the second; 4 and 7 are
    // outside the map.
    f.mapFirst = 5;
    f.mapLength = 2;
    f.mapBits = 32;
    f.id = "umbra";
    std::string map = bytes({10, 20, 30, 40, 50, 60, 70, 80});
    if (type == 9)
        return header(f) + map + bytes({0x81, 6, 0x01, 5, 6});
    return header(f) + map + bytes({6, 6, 5, 6});
}
const Bytes kMappedPixels = {70, 60, 50, 80, 70, 60, 50, 80, 30, 20, 10, 40, 70, 60, 50, 80};

std::string plainFile()
{
    return header(HeaderFields()) + bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}
} // namespace

TEST(TgaImage, EncodedImagesReadBackUnchanged)
{
    struct Case
    {
        int width, height, bytesPerPixel;
        GLenum format;
    };
    const Case cases[] = {{3, 2, 1, GL_LUMINANCE}, {5, 3, 3, GL_RGB}, {2, 4, 4, GL_RGBA}, {1, 1, 4, GL_RGBA}};
    for (const Case& c : cases)
    {
        std::vector<unsigned char> pixels(size_t(c.width) * c.height * c.bytesPerPixel);
        // 37 is odd, so the values do not repeat within 256 bytes and a swapped row or channel
        // changes the result; the first three are 11, 48 and 85.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 37 + 11);
        std::string file = TgaImage::encode(c.width, c.height, c.bytesPerPixel, pixels);
        TgaImage image;
        ASSERT_TRUE(TgaImage::decode(file, image)) << c.bytesPerPixel;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.pixels, pixels);
        EXPECT_EQ(TgaImage::encode(image), file);
    }
    // Other programs read the file: colours are stored blue first, and the alpha bits are declared.
    std::string file = TgaImage::encode(1, 1, 4, {1, 2, 3, 4});
    ASSERT_EQ(file.size(), 22u);
    EXPECT_EQ(file.substr(18), bytes({3, 2, 1, 4}));
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[17], 8);
    EXPECT_EQ(TgaImage::encode(1, 1, 1, {9})[2], 3);
}

TEST(TgaImage, EncodeRefusesSizesThatDoNotFit)
{
    // Eleven bytes are one short of 2 * 2 * 3 = 12. In the last case the 8193 bytes match the
    // stated size, so it is the width that is refused.
    EXPECT_EQ(TgaImage::encode(2, 2, 3, std::vector<unsigned char>(11)), "");
    EXPECT_EQ(TgaImage::encode(0, 2, 3, {}), "");
    EXPECT_EQ(TgaImage::encode(1, 1, 2, {1, 2}), "");
    EXPECT_EQ(TgaImage::encode(8193, 1, 1, std::vector<unsigned char>(8193)), "");
}

TEST(TgaImage, DecodesEveryStoredForm)
{
    HeaderFields grey;
    grey.type = 3;
    grey.bits = 8;
    HeaderFields greyRle = grey;
    greyRle.type = 11;
    HeaderFields sixteen;
    sixteen.width = 1;
    sixteen.height = 1;
    sixteen.bits = 16;
    HeaderFields topDown;
    // With this descriptor bit the first stored row is the top one, so the two rows change places
    // in the bottom-up result: 7 to 12 come before 1 to 6.
    topDown.descriptor = 0x20;
    HeaderFields rightToLeft;
    // This bit mirrors each row: 1 2 3 4 5 6 is read from its second pixel and comes out as 6 5 4
    // 3 2 1.
    rightToLeft.descriptor = 0x10;
    HeaderFields withUnusedMap; // a true-colour file may carry a colour map; it is skipped
    withUnusedMap.mapType = 1;
    withUnusedMap.mapLength = 2;
    withUnusedMap.mapBits = 24;
    const Bytes twoByTwo = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    struct Case
    {
        const char* name;
        std::string file;
        int width, height, bytesPerPixel;
        Bytes pixels;
    };
    // In the 16-bit case the low byte comes first, and a five-bit 31 widens to 255. The 26 bytes
    // after the last pixel in the footer case are ignored.
    const Case cases[] = {
        {"rle true colour", rleFile(), 3, 2, 3, kRlePixels},
        {"colour-mapped", colourMappedFile(1), 2, 2, 4, kMappedPixels},
        {"rle colour-mapped", colourMappedFile(9), 2, 2, 4, kMappedPixels},
        {"grey", header(grey) + bytes({1, 2, 3, 4}), 2, 2, 1, {1, 2, 3, 4}},
        {"rle grey", header(greyRle) + bytes({0x81, 7, 0x01, 8, 9}), 2, 2, 1, {7, 7, 8, 9}},
        // 0x7c1f: red and blue full, green empty, in 5-5-5 bits
        {"16-bit", header(sixteen) + bytes({0x1f, 0x7c}), 1, 1, 3, {255, 0, 255}},
        {"plain", plainFile(), 2, 2, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"top-down rows", header(topDown) + bytes(twoByTwo), 2, 2, 3, {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {"right-to-left", header(rightToLeft) + bytes(twoByTwo), 2, 2, 3, {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7}},
        {"unused map",
         header(withUnusedMap) + std::string(6, 'm') + bytes(twoByTwo),
         2,
         2,
         3,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"trailing footer", plainFile() + std::string(26, 'f'), 2, 2, 3, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
    };
    for (const Case& c : cases)
    {
        TgaImage image;
        ASSERT_TRUE(TgaImage::decode(c.file, image)) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        EXPECT_EQ(image.bytesPerPixel, c.bytesPerPixel) << c.name;
        EXPECT_EQ(image.format, TgaImage::formatFor(c.bytesPerPixel)) << c.name;
        EXPECT_EQ(image.pixels, c.pixels) << c.name;
    }
}

TEST(TgaImage, EveryTruncationOfAValidFileFails)
{
    // None of these files has a byte to spare after its last pixel, so each shorter length has to
    // fail; a fixture with a trailing footer would not suit this test.
    const std::string files[] = {plainFile(), rleFile(), colourMappedFile(1), colourMappedFile(9)};
    for (const std::string& file : files)
    {
        TgaImage whole;
        ASSERT_TRUE(TgaImage::decode(file, whole));
        for (size_t length = 0; length < file.size(); ++length)
        {
            // A copy of exactly that length, so a read past its end shows under AddressSanitizer.
            std::string cut(file.data(), length);
            TgaImage image;
            // A width set beforehand shows that a failed decode resets the image instead of
            // leaving old values in it.
            image.width = 99;
            EXPECT_FALSE(TgaImage::decode(cut, image)) << "type " << int(file[2]) << " cut at " << length;
            EXPECT_EQ(image.width, 0);
            EXPECT_TRUE(image.pixels.empty());
        }
    }
}

TEST(TgaImage, BadFilesFailCleanly)
{
    auto with = [](void (*change)(HeaderFields&)) {
        HeaderFields f;
        change(f);
        return header(f);
    };
    // Twelve bytes are enough for the default 2 by 2 image, so cases that keep that size fail for
    // the changed field and not for missing data.
    const std::string pixels(12, '\x40');
    const std::string mappedHead = colourMappedFile(1).substr(0, 18 + 5 + 8);
    HeaderFields rle;
    rle.type = 10;
    rle.width = 2;
    // Two pixels in all, so a packet byte of 0x82 or 0x02 asks for one too many, and 0x80 followed
    // by 0x81 does so in the second packet.
    rle.height = 1;
    struct Case
    {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"empty", ""},
        {"zero width", with([](HeaderFields& f) { f.width = 0; }) + pixels},
        {"zero height", with([](HeaderFields& f) { f.height = 0; }) + pixels},
        {"too wide", with([](HeaderFields& f) { f.width = 8193; }) + pixels},
        {"too high", with([](HeaderFields& f) { f.height = 65535; }) + pixels},
        {"largest size with no data", with([](HeaderFields& f) { f.width = f.height = 8192; }) + pixels},
        {"largest rle size with no data",
         with([](HeaderFields& f) { f.type = 10, f.width = f.height = 8192; }) + pixels},
        {"no image", with([](HeaderFields& f) { f.type = 0; }) + pixels},
        {"unknown type 4", with([](HeaderFields& f) { f.type = 4; }) + pixels},
        {"unknown type 32", with([](HeaderFields& f) { f.type = 32; }) + pixels},
        {"unknown type 12", with([](HeaderFields& f) { f.type = 12; }) + pixels},
        {"true colour at 8 bits", with([](HeaderFields& f) { f.bits = 8; }) + pixels},
        {"true colour at 0 bits", with([](HeaderFields& f) { f.bits = 0; }) + pixels},
        {"grey at 24 bits", with([](HeaderFields& f) { f.type = 3; }) + pixels},
        {"colour map type 2", with([](HeaderFields& f) { f.mapType = 2; }) + pixels},
        {"colour-mapped without a map", with([](HeaderFields& f) { f.type = 1, f.bits = 8; }) + pixels},
        {"colour map of 8-bit entries",
         with([](HeaderFields& f) { f.mapType = 1, f.mapLength = 1, f.mapBits = 8; }) + std::string(1, 'm') + pixels},
        {"colour-mapped at 24 bits", mappedHead.substr(0, 16) + '\x18' + mappedHead.substr(17) + pixels},
        {"index above the map", mappedHead + bytes({5, 6, 7, 5})},
        {"index below the map", mappedHead + bytes({5, 4, 5, 5})},
        {"rle index above the map", colourMappedFile(9).substr(0, 31) + bytes({0x83, 9})},
        {"run past the image", header(rle) + bytes({0x82, 1, 2, 3})},
        {"raw packet past the image", header(rle) + bytes({0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"second run past the image", header(rle) + bytes({0x80, 1, 2, 3, 0x81, 4, 5, 6})},
        {"raw packet past the file", header(rle) + bytes({0x01, 1, 2, 3, 4})},
        {"id field past the file", with([](HeaderFields& f) { f.id = "x"; }).substr(0, 18)},
    };
    for (const Case& c : cases)
    {
        std::string file(c.file.data(), c.file.size());
        TgaImage image;
        EXPECT_FALSE(TgaImage::decode(file, image)) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

TEST(TgaImage, LoadReadsGamePathsAndRefusesMissingFiles)
{
    TestEnvironment::reset();
    TestEnvironment::writeFile("data/a.tga", rleFile());
    TestEnvironment::writeFile("data/bad.tga", rleFile().substr(0, 20));
    TgaImage image;
    // Game paths use backslashes, while the file was written under a forward slash; load() has to
    // bring the two together.
    ASSERT_TRUE(image.load(TestEnvironment::folder() + "data\\a.tga"));
    EXPECT_EQ(image.pixels, kRlePixels);
    // The image still holds the pixels of a.tga here, so the empty result shows that a failed load
    // drops them.
    EXPECT_FALSE(image.load(TestEnvironment::folder() + "data\\bad.tga"));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_FALSE(image.load(TestEnvironment::folder() + "data\\none.tga"));
    EXPECT_FALSE(image.load(TestEnvironment::folder() + "data"));
}
