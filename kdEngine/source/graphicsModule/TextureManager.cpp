#include "graphicsModule/TextureManager.h"

#include "core/Files.h"
#include "graphicsModule/TgaImage.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef GL_GENERATE_MIPMAP
#define GL_GENERATE_MIPMAP 0x8191
#endif

TextureManager* TextureManager::instance = nullptr;

namespace {
// Texel centres sit at -1 + 2 i / (size - 1) when the image is fitted to a polygon's bounds (edge
// texels sampled at their centres); linear filtering blends each point with its neighbours one
// spacing away.
float colourReachOf(const TgaImage& image)
{
    const int w = image.width;
    const int h = image.height;
    const int bpp = image.bytesPerPixel;
    if (w < 2 || h < 2 || bpp < 1 || image.pixels.size() < static_cast<size_t>(w) * h * bpp)
        return 2.0f;
    const int colourBytes = std::min(bpp, 3);
    float reach = 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* texel = &image.pixels[(static_cast<size_t>(y) * w + x) * bpp];
            if (std::all_of(texel, texel + colourBytes, [](unsigned char c) { return c == 0; }))
                continue;
            const float px = -1.0f + 2.0f * x / (w - 1);
            const float py = -1.0f + 2.0f * y / (h - 1);
            reach = std::max(reach, std::sqrt(px * px + py * py));
        }
    const float spacing = 2.0f * std::max(1.0f / (w - 1), 1.0f / (h - 1));
    return reach + 1.5f * spacing;
}
} // namespace

TextureManager* TextureManager::getInstance()
{
    if (!instance)
        instance = new TextureManager();
    return instance;
}

void TextureManager::destroy()
{
    delete instance;
    instance = nullptr;
}

TextureManager::~TextureManager()
{
    if (!uploadToGl)
        return;
    for (const Record& record : records)
    {
        GLuint name = static_cast<GLuint>(record.glName);
        glDeleteTextures(1, &name);
    }
}

void TextureManager::load(const std::string& name)
{
    TgaImage image;
    if (!image.load(dataPath + "data\\" + name))
    {
        std::printf("Brak pliku %s\n", name.c_str());
        return;
    }
    if (uploadToGl)
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nextId));
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Rows of 1- and 3-byte pixels are not padded to 4 bytes in our images.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(image.format), image.width, image.height, 0,
                     static_cast<GLenum>(image.format), GL_UNSIGNED_BYTE, image.pixels.data());
        boundId = nextId;
    }
    Record record;
    record.width = image.width;
    record.height = image.height;
    record.format = static_cast<int>(image.format);
    record.bytesPerPixel = image.bytesPerPixel;
    record.glName = nextId;
    record.colourReach = colourReachOf(image);
    record.opaque = true;
    if (image.bytesPerPixel == 4)
        for (size_t k = 3; k < image.pixels.size() && record.opaque; k += 4)
            record.opaque = image.pixels[k] == 255;
    record.white = std::all_of(image.pixels.begin(), image.pixels.end(), [](unsigned char c) { return c == 255; });
    record.fileName = name;
    records.push_back(record);
    ++nextId;
}

void TextureManager::loadAll()
{
    std::vector<std::string> names = listDirectory(dataPath + "data/*.tga");
    // std::string compares as unsigned bytes, so upper case sorts before lower case.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        load(name);
}

int TextureManager::getTextureId(const std::string& name) const
{
    for (const Record& record : records)
        if (record.fileName == name)
            return record.glName;
    return -1;
}

bool TextureManager::isOpaque(int id) const
{
    if (id < 0 || id >= static_cast<int>(records.size()))
        return true;
    return records[static_cast<size_t>(id)].opaque;
}

void TextureManager::getSize(int id, int& width, int& height) const
{
    if (id < 0 || id >= static_cast<int>(records.size()))
    {
        std::printf("missing texture %d\n", id);
        width = 1;
        height = 1;
        return;
    }
    width = records[static_cast<size_t>(id)].width;
    height = records[static_cast<size_t>(id)].height;
}

void TextureManager::bind(int id)
{
    if (id == boundId)
        return;
    const bool white = whiteUntextured && id >= 0 && id < static_cast<int>(records.size()) &&
                       records[static_cast<size_t>(id)].white;
    // -1 becomes the name with every bit set, which holds no image: polygons draw untextured.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(white ? -1 : id));
    boundId = id;
}

void TextureManager::setWhiteUntextured(bool on)
{
    if (on == whiteUntextured)
        return;
    whiteUntextured = on;
    // What is bound may stand for another texture now.
    boundId = -2;
}

std::string textureNameOf(int id)
{
    const std::vector<TextureManager::Record>& records = TextureManager::getInstance()->records;
    if (id < 0 || id >= static_cast<int>(records.size()))
        return "unknown";
    return records[static_cast<size_t>(id)].fileName;
}
