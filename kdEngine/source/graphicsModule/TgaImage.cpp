#include "graphicsModule/TgaImage.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

namespace {
constexpr size_t kHeaderSize = 18;
constexpr int kColourMapped = 1;
constexpr int kTrueColour = 2;
constexpr int kGrey = 3;
constexpr int kRleBit = 8;
constexpr unsigned char kRightToLeftBit = 0x10;
constexpr unsigned char kTopDownBit = 0x20;
constexpr unsigned char kEightAlphaBits = 8;
constexpr unsigned char kRunPacketBit = 0x80;
constexpr size_t kMaxPacketPixels = 128;
constexpr size_t kMaxColourMapEntries = 65535;
constexpr size_t kMaxIdLength = 255;
// The largest file a valid image of the largest size can need: every pixel its own run packet
// of a 32-bit colour, a full colour map, and room for a footer and extension area.
constexpr size_t kMaxFileBytes = kHeaderSize + kMaxIdLength + kMaxColourMapEntries * 4 +
                                 size_t(TgaImage::kMaxSide) * TgaImage::kMaxSide * 5 + (1u << 16);

unsigned readLe16(const unsigned char* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

struct Header
{
    unsigned idLength;
    unsigned colourMapType;
    int imageType;
    unsigned mapFirst;
    unsigned mapLength;
    unsigned mapEntryBits;
    unsigned width;
    unsigned height;
    unsigned pixelBits;
    unsigned char descriptor;
};

Header parseHeader(const unsigned char* p)
{
    Header h;
    h.idLength = p[0];
    h.colourMapType = p[1];
    h.imageType = p[2];
    h.mapFirst = readLe16(p + 3);
    h.mapLength = readLe16(p + 5);
    h.mapEntryBits = p[7];
    h.width = readLe16(p + 12);
    h.height = readLe16(p + 14);
    h.pixelBits = p[16];
    h.descriptor = p[17];
    return h;
}

// Takes bytes from the front of the file; every take is checked against what is left.
class ByteCursor
{
public:
    ByteCursor(const std::string& bytes)
        : data(reinterpret_cast<const unsigned char*>(bytes.data())), size(bytes.size())
    {
    }
    const unsigned char* take(size_t n)
    {
        if (n > size - pos)
            return nullptr;
        const unsigned char* p = data + pos;
        pos += n;
        return p;
    }
    size_t left() const { return size - pos; }

private:
    const unsigned char* data;
    size_t size;
    size_t pos = 0;
};

// Bytes a stored colour of this many bits takes, and what it becomes in memory; 0 when unsupported.
size_t storedBytesOfColour(unsigned bits)
{
    return bits == 15 ? 2 : (bits == 16 || bits == 24 || bits == 32) ? bits / 8 : 0;
}
int outputBytesOfColour(unsigned bits)
{
    return bits == 32 ? 4 : 3;
}

// One stored colour (little-endian BGR(A) or 5-5-5) into RGB(A).
void convertColour(const unsigned char* in, unsigned bits, unsigned char* out)
{
    if (bits == 15 || bits == 16)
    {
        unsigned v = readLe16(in);
        auto expand = [](unsigned five) { return static_cast<unsigned char>(five << 3 | five >> 2); };
        out[0] = expand(v >> 10 & 31);
        out[1] = expand(v >> 5 & 31);
        out[2] = expand(v & 31);
        return;
    }
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (bits == 32)
        out[3] = in[3];
}

// Turns one stored pixel into its bytes in memory; false for a pixel that cannot be shown
// (a colour-map index outside the map).
using PixelConverter = std::function<bool(const unsigned char* stored, unsigned char* out)>;

bool decodePixels(ByteCursor& cursor, bool runLength, size_t pixelCount, size_t storedBytes, int outBytes,
                  const PixelConverter& convert, std::vector<unsigned char>& out)
{
    // Refuse before allocating when the file is too short to describe that many pixels at all.
    size_t fewestBytes = runLength ? (pixelCount + kMaxPacketPixels - 1) / kMaxPacketPixels * (1 + storedBytes)
                                   : pixelCount * storedBytes;
    if (fewestBytes > cursor.left())
        return false;
    out.assign(pixelCount * outBytes, 0);
    unsigned char* dst = out.data();
    size_t done = 0;
    while (done < pixelCount)
    {
        size_t count = pixelCount;
        bool repeat = false;
        if (runLength)
        {
            const unsigned char* packet = cursor.take(1);
            if (!packet)
                return false;
            count = (*packet & ~kRunPacketBit) + 1u;
            repeat = (*packet & kRunPacketBit) != 0;
            if (count > pixelCount - done)
                return false;
        }
        const unsigned char* src = cursor.take(repeat ? storedBytes : count * storedBytes);
        if (!src)
            return false;
        for (size_t i = 0; i < count; ++i)
        {
            if (repeat && i > 0)
                std::memcpy(dst, dst - outBytes, outBytes);
            else if (!convert(src + (repeat ? 0 : i * storedBytes), dst))
                return false;
            dst += outBytes;
        }
        done += count;
    }
    return true;
}

// Files store rows from the bottom unless the descriptor says otherwise; memory always does.
void orientRows(std::vector<unsigned char>& pixels, int width, int height, int bytes, unsigned char descriptor)
{
    size_t rowBytes = size_t(width) * bytes;
    if (descriptor & kTopDownBit)
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes,
                             pixels.begin() + (height - 1 - y) * rowBytes);
    if (descriptor & kRightToLeftBit)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                std::swap_ranges(pixels.begin() + y * rowBytes + x * bytes,
                                 pixels.begin() + y * rowBytes + (x + 1) * bytes,
                                 pixels.begin() + y * rowBytes + (width - 1 - x) * bytes);
}

bool decodeInto(const std::string& bytes, TgaImage& image)
{
    ByteCursor cursor(bytes);
    const unsigned char* headerBytes = cursor.take(kHeaderSize);
    if (!headerBytes)
        return false;
    Header h = parseHeader(headerBytes);
    int baseType = h.imageType & ~kRleBit;
    bool runLength = (h.imageType & kRleBit) != 0;
    if (h.imageType > (kGrey | kRleBit) || baseType < kColourMapped || baseType > kGrey)
        return false;
    if (h.width == 0 || h.height == 0 || h.width > unsigned(TgaImage::kMaxSide) ||
        h.height > unsigned(TgaImage::kMaxSide))
        return false;
    // A true-colour or grey file may carry a colour map it does not use; a colour-mapped one needs it.
    if (h.colourMapType > 1 || (baseType == kColourMapped && h.colourMapType != 1))
        return false;
    if (!cursor.take(h.idLength))
        return false;

    std::vector<unsigned char> palette;
    int outBytes = 0;
    size_t storedBytes = 0;
    PixelConverter convert;
    if (h.colourMapType == 1)
    {
        size_t entryBytes = storedBytesOfColour(h.mapEntryBits);
        if (entryBytes == 0)
            return false;
        const unsigned char* map = cursor.take(h.mapLength * entryBytes);
        if (!map)
            return false;
        if (baseType == kColourMapped)
        {
            outBytes = outputBytesOfColour(h.mapEntryBits);
            palette.resize(size_t(h.mapLength) * outBytes);
            for (size_t i = 0; i < h.mapLength; ++i)
                convertColour(map + i * entryBytes, h.mapEntryBits, palette.data() + i * outBytes);
        }
    }
    switch (baseType)
    {
    case kColourMapped: {
        if (h.pixelBits != 8 && h.pixelBits != 16)
            return false;
        storedBytes = h.pixelBits / 8;
        unsigned first = h.mapFirst;
        unsigned length = h.mapLength;
        convert = [&palette, first, length, storedBytes, outBytes](const unsigned char* in, unsigned char* out) {
            unsigned index = storedBytes == 2 ? readLe16(in) : in[0];
            if (index < first || index - first >= length)
                return false;
            std::memcpy(out, palette.data() + size_t(index - first) * outBytes, outBytes);
            return true;
        };
        break;
    }
    case kTrueColour: {
        storedBytes = storedBytesOfColour(h.pixelBits);
        if (storedBytes == 0)
            return false;
        outBytes = outputBytesOfColour(h.pixelBits);
        unsigned bits = h.pixelBits;
        convert = [bits](const unsigned char* in, unsigned char* out) {
            convertColour(in, bits, out);
            return true;
        };
        break;
    }
    default: // grey
        if (h.pixelBits != 8)
            return false;
        storedBytes = 1;
        outBytes = 1;
        convert = [](const unsigned char* in, unsigned char* out) {
            out[0] = in[0];
            return true;
        };
        break;
    }

    std::vector<unsigned char> pixels;
    if (!decodePixels(cursor, runLength, size_t(h.width) * h.height, storedBytes, outBytes, convert, pixels))
        return false;
    orientRows(pixels, int(h.width), int(h.height), outBytes, h.descriptor);
    image.width = int(h.width);
    image.height = int(h.height);
    image.bytesPerPixel = outBytes;
    image.format = TgaImage::formatFor(outBytes);
    image.pixels = std::move(pixels);
    return true;
}
} // namespace

GLenum TgaImage::formatFor(int bytesPerPixel)
{
    switch (bytesPerPixel)
    {
    case 1:
        return GL_LUMINANCE;
    case 3:
        return GL_RGB;
    case 4:
        return GL_RGBA;
    default:
        return 0;
    }
}

bool TgaImage::decode(const std::string& bytes, TgaImage& out)
{
    out = TgaImage();
    TgaImage image;
    if (!decodeInto(bytes, image))
        return false;
    out = std::move(image);
    return true;
}

bool TgaImage::load(const std::string& path)
{
    *this = TgaImage();
    std::ifstream in(toNativePath(path), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || uint64_t(size) > kMaxFileBytes)
        return false;
    in.seekg(0, std::ios::beg);
    std::string bytes(size_t(size), '\0');
    if (!in.read(&bytes[0], size))
        return false;
    return decode(bytes, *this);
}

std::string TgaImage::encode(int width, int height, int bytesPerPixel, const std::vector<unsigned char>& pixels)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || formatFor(bytesPerPixel) == 0 ||
        pixels.size() != size_t(width) * height * bytesPerPixel)
        return std::string();
    unsigned char header[kHeaderSize] = {};
    header[2] = bytesPerPixel == 1 ? kGrey : kTrueColour;
    header[12] = static_cast<unsigned char>(width & 0xff);
    header[13] = static_cast<unsigned char>(width >> 8);
    header[14] = static_cast<unsigned char>(height & 0xff);
    header[15] = static_cast<unsigned char>(height >> 8);
    header[16] = static_cast<unsigned char>(bytesPerPixel * 8);
    header[17] = bytesPerPixel == 4 ? kEightAlphaBits : 0;
    std::string file(reinterpret_cast<const char*>(header), kHeaderSize);
    file.reserve(kHeaderSize + pixels.size());
    for (size_t i = 0; i < pixels.size(); i += bytesPerPixel)
    {
        const unsigned char* p = pixels.data() + i;
        if (bytesPerPixel == 1)
            file += char(p[0]);
        else
        {
            file += char(p[2]);
            file += char(p[1]);
            file += char(p[0]);
            if (bytesPerPixel == 4)
                file += char(p[3]);
        }
    }
    return file;
}

std::string TgaImage::encode(const TgaImage& image)
{
    return encode(image.width, image.height, image.bytesPerPixel, image.pixels);
}
