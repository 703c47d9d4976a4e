#pragma once
// Windows-1250, the code page the engine reads its language files in, and the UTF-8 decoding of
// the sources they are made from. Header-only, so the tests use exactly what the generator uses.
#include <cstddef>
#include <string>

namespace cp1250
{
constexpr int kUnmapped = -1;

// Unicode code points of the bytes 0x80 to 0xFF; 0 marks the five bytes the code page leaves undefined.
constexpr char32_t kHighHalf[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// The eighteen Polish letters: the only bytes above ASCII that the game font has glyphs for (the
// language loader moves them onto its cells). Any other byte up there would draw a wrong letter.
constexpr unsigned char kPolishLetters[18] = {
    0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF, // ą ć ę ł ń ó ś ź ż
    0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF, // Ą Ć Ę Ł Ń Ó Ś Ź Ż
};

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;

// The code page byte of a code point, or kUnmapped when the code page has none.
inline int fromCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i)
        if (kHighHalf[i] == codePoint)
            return 0x80 + i;
    return kUnmapped;
}

inline bool hasFontGlyph(unsigned char byte)
{
    if (byte >= kFirstPrintable && byte <= kLastPrintable)
        return true;
    for (unsigned char letter : kPolishLetters)
        if (letter == byte)
            return true;
    return false;
}

// Decodes the UTF-8 sequence starting at pos and moves pos past it. A malformed sequence (a stray
// continuation byte, a truncated or overlong form, a surrogate, a value past U+10FFFF) gives false
// and leaves pos where it was.
inline bool decodeUtf8(const std::string& text, size_t& pos, char32_t& codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        ++pos;
        return true;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    }
    else
    {
        return false;
    }
    if (pos + length > text.size())
        return false;
    for (int i = 1; i < length; ++i)
    {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    codePoint = value;
    pos += length;
    return true;
}
} // namespace cp1250
