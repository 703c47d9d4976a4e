#pragma once
#include <GL/gl.h>

#include <string>
#include <vector>

// A decoded TGA picture, ready for glTexImage2D: rows bottom-up, channels in RGB(A) order.
// Reads colour-mapped, true-colour and grey files, plain or run-length coded; every count in the
// file is checked against the bytes that are there, so no file can crash the reader.
class TgaImage
{
public:
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    int bytesPerPixel = 0; // 1, 3 or 4
    GLenum format = 0;     // GL_LUMINANCE, GL_RGB or GL_RGBA, by bytesPerPixel
    std::vector<unsigned char> pixels;

    // Reads the file (a game path, backslashes allowed); false for a missing or bad file, which
    // leaves the image empty.
    bool load(const std::string& path);

    // Decodes a whole file's bytes into out; false (out emptied) on any fault.
    static bool decode(const std::string& bytes, TgaImage& out);

    // An uncompressed file of bottom-up pixels: grey (1 byte a pixel), RGB (3) or RGBA (4).
    // Empty when the sizes do not fit the pixel count or the limits.
    static std::string encode(int width, int height, int bytesPerPixel, const std::vector<unsigned char>& pixels);
    static std::string encode(const TgaImage& image);

    static GLenum formatFor(int bytesPerPixel);
};
