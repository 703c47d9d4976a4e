/*
 * Loads the language file into a list of texts and hands them out by number. The Engine reads the
 * file name from the config, reads the bytes under a size limit, splits them into lines and remaps
 * each byte to the font's coding. A text's number is its line number, so parsing keeps empty lines
 * and getText deals with them.
 */
#include "core/Language.h"

#include "core/Config.h"
#include "core/Engine.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "platform/Glfw2.h"

#include <cstdio>

std::string languageFile;
std::vector<std::string> languageTexts;

namespace
{
struct ByteMap
{
    unsigned char file;
    unsigned char glyph;
};

// Windows-1250 Polish letters and the font cells they are drawn from.
constexpr ByteMap kPolishLetters[] = {
    {0xEA, 0xD6}, {0xB9, 0xE0}, {0xF3, 0xE3}, {0x9C, 0xEA}, {0xB3, 0xE9}, {0xBF, 0xED},
    {0x9F, 0xDA}, {0xE6, 0xD3}, {0xF1, 0xE1}, {0xCA, 0xB6}, {0xA5, 0xC0}, {0xD3, 0xC3},
    {0x8C, 0xCA}, {0xA3, 0xC9}, {0xAF, 0xCD}, {0x8F, 0xBA}, {0xC6, 0xB3}, {0xD1, 0xC1},
};

// A language file far past this is not a language file.
constexpr size_t kMaxLanguageBytes = 16u << 20;
} // namespace

// Bytes without an entry in the table, plain ASCII among them, pass through unchanged.
unsigned char remapLanguageByte(unsigned char byte)
{
    for (const ByteMap& map : kPolishLetters)
        if (map.file == byte)
            return map.glyph;
    return byte;
}

std::vector<std::string> parseLanguageText(const std::string& bytes)
{
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        // A last line without LF still counts as a text, while a final LF adds no empty one:
        // "a\n\nb\n" gives "a", "" and "b".
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // CR is dropped only in front of an LF; one that ends the file without an LF stays in the
        // text.
        if (!line.empty() && line.back() == '\r' && end < bytes.size())
            line.pop_back();
        for (char& c : line)
            c = static_cast<char>(remapLanguageByte(static_cast<unsigned char>(c)));
        texts.push_back(std::move(line));
        start = next;
    }
    return texts;
}

void Engine::loadLanguageFile()
{
    try
    {
        // If this throws, languageFile keeps its earlier value and that file is loaded again; when
        // it is still empty, the function returns and leaves the texts untouched.
        languageFile = getModifier("LANGUAGE_FILE");
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
    }
    if (languageFile.empty())
        return;
    std::string bytes;
    try
    {
        bytes = readWholeFile(dataPath + languageFile, kMaxLanguageBytes);
    }
    catch (const EngineError&)
    {
        // A missing language file leaves no texts and says nothing.
        languageTexts.clear();
        return;
    }
    // readWholeFile stops one byte past the limit, so a larger size means the content was cut off
    // and must not be parsed.
    if (bytes.size() > kMaxLanguageBytes)
    {
        std::printf("%s: file corrupted\n", languageFile.c_str());
        languageTexts.clear();
        return;
    }
    languageTexts = parseLanguageText(bytes);
}

std::string getText(unsigned n)
{
    // The range check comes first, so numbers 18 and 29 must exist themselves before a gamepad
    // text can replace them.
    if (n == 0 || n > languageTexts.size())
        return " ";
    if ((n == 18 || n == 29) && glfw().getJoystickParam(GLFW2_JOYSTICK_1, GLFW2_PRESENT))
    {
        unsigned pad = n == 18 ? 393 : 394;
        // A file with too few lines for the gamepad text gives 0, which reads as a blank below
        // instead of falling back to the keyboard hint.
        n = pad <= languageTexts.size() ? pad : 0;
    }
    // An empty line reads as one blank, like a missing text: the text frames need a word.
    if (n == 0 || languageTexts[n - 1].empty())
        return " ";
    return languageTexts[n - 1];
}
