#pragma once
// Turns a UTF-8 language source (line n = text n) into the Windows-1250 file the engine loads,
// collecting every problem as "name:line:column: what" so a bad source fails the build readably.
#include "Cp1250.h"

#include <cstdio>
#include <string>
#include <vector>

// The highest text number the game asks for.
constexpr size_t kMinimumTexts = 396;

struct LanguageSource
{
    std::string bytes; // Windows-1250, CR LF after every line, the last one included
    std::vector<std::string> errors;
    size_t lineCount = 0;
};

namespace languageSourceDetail
{
// Enough to fix a source in one go without burying the first message.
constexpr size_t kMaxErrors = 20;

inline std::string codePointName(char32_t codePoint, const std::string& utf8)
{
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
    // Control characters are named by number only; printing them would garble the message.
    if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0))
        return number;
    return std::string(number) + " '" + utf8 + "'";
}

inline void addError(LanguageSource& result, const std::string& name, size_t line, size_t column,
                     const std::string& what)
{
    if (result.errors.size() < kMaxErrors)
        result.errors.push_back(name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

inline void convertLine(LanguageSource& result, const std::string& name, size_t number, const std::string& line)
{
    if (line.empty())
    {
        addError(result, name, number, 1, "empty line: every text needs its wording");
        return;
    }
    if (line.find_first_not_of(' ') == std::string::npos)
    {
        addError(result, name, number, 1, "line holds only blanks, which the game shows as a missing text");
        return;
    }
    size_t pos = 0;
    size_t column = 1;
    while (pos < line.size())
    {
        const size_t start = pos;
        char32_t codePoint = 0;
        if (!cp1250::decodeUtf8(line, pos, codePoint))
        {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[pos]));
            addError(result, name, number, column, std::string("invalid UTF-8 byte ") + byte);
            return;
        }
        const std::string utf8 = line.substr(start, pos - start);
        const int mapped = cp1250::fromCodePoint(codePoint);
        if (codePoint == '\r')
            addError(result, name, number, column, "carriage return inside a line");
        else if (mapped == cp1250::kUnmapped)
            addError(result, name, number, column,
                     "character " + codePointName(codePoint, utf8) + " cannot be written in Windows-1250");
        else if (!cp1250::hasFontGlyph(static_cast<unsigned char>(mapped)))
            addError(result, name, number, column,
                     "character " + codePointName(codePoint, utf8) + " has no glyph in the game font");
        else
            result.bytes += static_cast<char>(mapped);
        ++column;
    }
    result.bytes += "\r\n";
}
} // namespace languageSourceDetail

// name is only used in the messages. LF or CR LF ends a line; a final line break is optional and a
// leading byte-order mark is skipped. On any error the bytes are not meant to be written.
inline LanguageSource convertLanguageSource(const std::string& utf8, const std::string& name)
{
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    LanguageSource result;
    size_t start = utf8.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    while (start < utf8.size())
    {
        size_t end = utf8.find('\n', start);
        const size_t next = end == std::string::npos ? utf8.size() : end + 1;
        if (end == std::string::npos)
            end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++result.lineCount;
        languageSourceDetail::convertLine(result, name, result.lineCount, line);
        start = next;
    }
    if (result.lineCount < kMinimumTexts)
        result.errors.push_back(name + ": " + std::to_string(result.lineCount) + " texts, the game needs at least " +
                                std::to_string(kMinimumTexts));
    return result;
}
