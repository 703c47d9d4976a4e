// The shipped language files, read back the way the game reads them, and the generator that makes
// them from their UTF-8 sources.
#include "../../tools/langgen/Cp1250.h"
#include "../../tools/langgen/LanguageSource.h"

#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "graphicsModule/Text.h"
#include "platform/FakeGlfwLayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
const char* const kLanguageFiles[] = {"lang_eng.txt", "lang_pol.txt"};

// The only paragraphs: the start text, the web-page note and the two blocks of the controls screen.
// Every other text is a menu word, a spoken line above a character or a tip read at a glance.
const unsigned kWrappedTexts[] = {5, 54, 258, 259};
// A single line past this runs off a menu or far beyond a speaking character.
constexpr size_t kMaxLineCharacters = 70;

// The tests run in the game folder; the build folder's variable is the first choice when it is set.
std::string gameFolder()
{
    const std::string named = TestEnvironment::gameFolder();
    return std::filesystem::exists(named + kLanguageFiles[0]) ? named : std::string("./");
}

std::string readGameFile(const std::string& name)
{
    std::ifstream in(gameFolder() + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> loadTexts(const std::string& name)
{
    return parseLanguageText(readGameFile(name));
}

// Texts as the engine holds them: after the loader moved the Polish letters onto their glyph cells.
bool isDrawable(unsigned char byte)
{
    if (byte >= cp1250::kFirstPrintable && byte <= cp1250::kLastPrintable)
        return true;
    for (unsigned char letter : cp1250::kPolishLetters)
        if (remapLanguageByte(letter) == byte)
            return true;
    return false;
}

// The numbers in a text, one blank between them.
std::string numbersIn(const std::string& text)
{
    std::string numbers;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (digit && i > 0 && !numbers.empty() && !(text[i - 1] >= '0' && text[i - 1] <= '9'))
            numbers += ' ';
        if (digit)
            numbers += text[i];
    }
    return numbers;
}

float textWidth(const std::string& text, float letterSize)
{
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i)
        width += Text::advanceOf(text[i], i == 0, letterSize);
    return width;
}

// "{n}" stands for text n; '|' separates Texts drawn one right after the other on the same row.
float rowWidth(const std::string& row, const std::vector<std::string>& texts, float letterSize)
{
    float width = 0.0f;
    std::string piece;
    auto flush = [&] {
        width += textWidth(piece, letterSize);
        piece.clear();
    };
    for (size_t i = 0; i < row.size(); ++i)
    {
        if (row[i] == '|')
        {
            flush();
        }
        else if (row[i] == '{')
        {
            const size_t close = row.find('}', i);
            piece += texts.at(std::stoul(row.substr(i + 1, close - i - 1)) - 1);
            i = close;
        }
        else
        {
            piece += row[i];
        }
    }
    flush();
    return width;
}

std::string validSource()
{
    std::string source;
    for (size_t i = 1; i <= kMinimumTexts; ++i)
        source += "text " + std::to_string(i) + "\n";
    return source;
}

std::string withLine(size_t number, const std::string& line)
{
    std::string source;
    for (size_t i = 1; i <= kMinimumTexts; ++i)
        source += (i == number ? line : "text " + std::to_string(i)) + "\n";
    return source;
}
} // namespace

TEST(LanguageFiles, EveryTextLoadsCleanAndDrawable)
{
    for (const char* name : kLanguageFiles)
    {
        SCOPED_TRACE(name);
        const std::string bytes = readGameFile(name);
        ASSERT_FALSE(bytes.empty()) << "not generated into the game folder";
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        const size_t lineFeeds = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        EXPECT_EQ(lineFeeds, static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r')));
        size_t pairs = 0;
        for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
            ++pairs;
        EXPECT_EQ(pairs, lineFeeds) << "every line ends in CR LF";

        const std::vector<std::string> texts = parseLanguageText(bytes);
        ASSERT_GE(texts.size(), kMinimumTexts);
        for (size_t n = 1; n <= texts.size(); ++n)
        {
            const std::string& text = texts[n - 1];
            ASSERT_NE(text.find_first_not_of(' '), std::string::npos) << "text " << n << " is blank";
            EXPECT_EQ(text.find('\r'), std::string::npos) << "text " << n;
            for (char c : text)
                EXPECT_TRUE(isDrawable(static_cast<unsigned char>(c))) << "text " << n << " byte " << int(c);
        }
        // The start text's first word is drawn red, so it needs a second one.
        const std::string& start = texts[5 - 1];
        const size_t blank = start.find(' ', start.find_first_not_of(' '));
        ASSERT_NE(blank, std::string::npos);
        EXPECT_NE(start.find_first_not_of(' ', blank), std::string::npos);
    }
}

TEST(LanguageFiles, TheEngineLoadsThemAndAGamepadGetsItsOwnHints)
{
    FakeGlfwLayer layer;
    for (const char* name : kLanguageFiles)
    {
        SCOPED_TRACE(name);
        TestEnvironment::reset(std::string("LANGUAGE_FILE ") + name + "\r\n");
        dataPath = gameFolder();
        Engine::getInstance()->loadLanguageFile();
        EXPECT_EQ(languageFile, name);
        EXPECT_EQ(languageTexts, loadTexts(name));
        EXPECT_NE(getText(kMinimumTexts), " ");

        layer.joystickPresent = false;
        const std::string keyboardHints[] = {getText(18), getText(29)};
        layer.joystickPresent = true;
        EXPECT_NE(getText(18), keyboardHints[0]);
        EXPECT_NE(getText(29), keyboardHints[1]);
        // The first control tip is chosen by the game itself, from 17 or 392.
        EXPECT_NE(getText(17), getText(392));
    }
}

TEST(LanguageFiles, BothLanguagesLineUp)
{
    const std::vector<std::string> english = loadTexts("lang_eng.txt");
    const std::vector<std::string> polish = loadTexts("lang_pol.txt");
    ASSERT_EQ(english.size(), polish.size());
    // A line slipped by one in either file shows up as a chapter number, a leading blank or a
    // label's colon that no longer matches.
    for (size_t i = 0; i < english.size(); ++i)
    {
        SCOPED_TRACE("text " + std::to_string(i + 1) + ": " + english[i]);
        EXPECT_EQ(numbersIn(english[i]), numbersIn(polish[i]));
        EXPECT_EQ(english[i][0] == ' ', polish[i][0] == ' ');
        EXPECT_EQ(english[i].back() == ':', polish[i].back() == ':');
    }

    // Real Polish uses every small letter of its alphabet; English needs none of them.
    const std::string polishBytes = readGameFile("lang_pol.txt");
    const std::string englishBytes = readGameFile("lang_eng.txt");
    std::string polishTexts;
    for (const std::string& text : polish)
        polishTexts += text;
    for (const char* letter : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż"})
    {
        size_t pos = 0;
        char32_t codePoint = 0;
        ASSERT_TRUE(cp1250::decodeUtf8(letter, pos, codePoint));
        const unsigned char fileByte = static_cast<unsigned char>(cp1250::fromCodePoint(codePoint));
        EXPECT_NE(polishBytes.find(static_cast<char>(fileByte)), std::string::npos) << letter;
        EXPECT_EQ(englishBytes.find(static_cast<char>(fileByte)), std::string::npos) << letter;
        EXPECT_NE(polishTexts.find(static_cast<char>(remapLanguageByte(fileByte))), std::string::npos)
            << letter << " is not on its glyph cell after loading";
    }
}

TEST(LanguageFiles, LinesStayShortUnlessWrapped)
{
    for (const char* name : kLanguageFiles)
    {
        const std::vector<std::string> texts = loadTexts(name);
        for (size_t n = 1; n <= texts.size(); ++n)
        {
            if (std::find(std::begin(kWrappedTexts), std::end(kWrappedTexts), n) != std::end(kWrappedTexts))
                continue;
            EXPECT_LE(texts[n - 1].size(), kMaxLineCharacters) << name << " text " << n << ": " << texts[n - 1];
        }
    }
}

// A map's spoken line may name a language text (qq<n>); a number past the files' end would be
// spoken as a blank.
TEST(LanguageFiles, EveryTextAMapSpeaksIsInBothFiles)
{
    const std::vector<std::string> english = loadTexts("lang_eng.txt");
    const std::vector<std::string> polish = loadTexts("lang_pol.txt");
    const std::regex spoken(R"(^say\s+\d+\s+qq(\d+)\s*$)");
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestEnvironment::sourceFolder() + "tools/mapbuilder/maps"))
    {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
        {
            std::smatch found;
            if (!std::regex_match(line, found, spoken))
                continue;
            ++lines;
            const size_t n = std::stoul(found[1]);
            SCOPED_TRACE(entry.path().filename().string() + ": " + line);
            ASSERT_GE(n, 1u);
            ASSERT_LE(n, std::min(english.size(), polish.size()));
            EXPECT_FALSE(english[n - 1].empty());
            EXPECT_FALSE(polish[n - 1].empty());
            EXPECT_LE(english[n - 1].size(), kMaxLineCharacters);
            EXPECT_LE(polish[n - 1].size(), kMaxLineCharacters);
        }
    }
    EXPECT_GT(lines, 0) << "the maps speak language texts";
}

TEST(LanguageFiles, MenuTextsFitTheirPlaces)
{
    struct Place
    {
        const char* what;
        float letterSize;
        float maxWidth;
        std::vector<std::string> rows;
    };
    // Widths in virtual-screen units, from the panels the texts stand in.
    const Place places[] = {
        {"main menu row (frame 400 wide)", 20, 400, {"{1}", "{21}", "{75}", "{2}", "{174}", "{3}", "{4}"}},
        {"pause row (frame 300 wide)", 20, 300, {"{71}", "{73}", "{74}"}},
        {"pause title", 30, 300, {"{70}"}},
        {"chapter select row (x 100 up to the main menu at 850)", 10, 750,
         {"{9} (S)", "{76} (S)", "{113} (S)", "{103} (S)", "{147} (S)", "{151} (S)", "{211} (S)", "{239} (S)",
          "{248} (S)", "{249} (S)", "{261} (S)", "{262} (S)", "{263} (S)", "{264} (S)", "{265} (S)"}},
        {"key label (left of the buttons at x 200)", 10, 190, {"{386}", "{387}", "{388}", "{389}"}},
        {"key button (x 200 to the panel's edge at 700)", 10, 500, {"W {390}", "{391}"}},
        {"key screen line", 10, 800, {"{384}", "{395}", "{396}", "{385}"}},
        {"brightness label (slider 112 to 212 after it)", 10, 488, {"{213}"}},
        {"options row (panel 700 wide)", 10, 700,
         {"{7}", "{49}|{50}  |{51}  ", "{52}|{47}  |{48}  ", "V-sync|{47}  |{48}  "}},
        {"options note", 5, 800, {"{8}"}},
        {"controls heading", 10, 700, {"{6}"}},
        {"controls line (up to the main menu)", 5, 800,
         {"{169}", "{171}", "{172}", "{173}", "{175}", "{181}", "{256}", "{257}", "{260}"}},
        {"statistics line (left of the version label)", 5, 1200, {"{320} 15/15|{321}", "{383} 9999"}},
    };
    for (const char* name : kLanguageFiles)
    {
        const std::vector<std::string> texts = loadTexts(name);
        ASSERT_GE(texts.size(), kMinimumTexts);
        for (const Place& place : places)
            for (const std::string& row : place.rows)
                EXPECT_LE(rowWidth(row, texts, place.letterSize), place.maxWidth)
                    << name << ", " << place.what << ": " << row;
    }
}

TEST(LanguageSourceConversion, PolishLettersBecomeTheirCodePageBytes)
{
    const struct
    {
        const char* utf8;
        unsigned char byte;
    } letters[] = {
        {"ą", 0xB9}, {"ć", 0xE6}, {"ę", 0xEA}, {"ł", 0xB3}, {"ń", 0xF1}, {"ó", 0xF3},
        {"ś", 0x9C}, {"ź", 0x9F}, {"ż", 0xBF}, {"Ą", 0xA5}, {"Ć", 0xC6}, {"Ę", 0xCA},
        {"Ł", 0xA3}, {"Ń", 0xD1}, {"Ó", 0xD3}, {"Ś", 0x8C}, {"Ź", 0x8F}, {"Ż", 0xAF},
    };
    std::string line;
    std::string expected;
    for (const auto& letter : letters)
    {
        size_t pos = 0;
        char32_t codePoint = 0;
        ASSERT_TRUE(cp1250::decodeUtf8(letter.utf8, pos, codePoint)) << letter.utf8;
        EXPECT_EQ(pos, std::string(letter.utf8).size());
        EXPECT_EQ(cp1250::fromCodePoint(codePoint), letter.byte) << letter.utf8;
        // The generator and the engine's loader must agree on which bytes are Polish letters.
        EXPECT_NE(remapLanguageByte(letter.byte), letter.byte) << letter.utf8;
        line += letter.utf8;
        expected += static_cast<char>(letter.byte);
    }
    // A whole source: byte-order mark dropped, CR LF or LF in, CR LF after every line out.
    const std::string laterLines = validSource().substr(std::string("text 1\n").size());
    const LanguageSource converted = convertLanguageSource("\xEF\xBB\xBF" + line + "\r\n" + laterLines, "x");
    ASSERT_TRUE(converted.errors.empty()) << converted.errors.front();
    EXPECT_EQ(converted.lineCount, kMinimumTexts);
    EXPECT_EQ(converted.bytes.substr(0, expected.size() + 2), expected + "\r\n");
    EXPECT_EQ(converted.bytes.substr(converted.bytes.size() - 10), "text 396\r\n");

    for (int byte = 0x80; byte <= 0xFF; ++byte)
        EXPECT_EQ(cp1250::hasFontGlyph(static_cast<unsigned char>(byte)),
                  remapLanguageByte(static_cast<unsigned char>(byte)) != byte)
            << std::hex << byte;
}

TEST(LanguageSourceConversion, FaultsAreReportedWithLineAndColumn)
{
    const struct
    {
        size_t line;
        std::string content;
        std::string message;
    } faults[] = {
        {2, "", "x:2:1: empty line"},
        {3, "   ", "x:3:1: line holds only blanks"},
        {4, "Ma\xC3\xB1" "ana", "x:4:3: character U+00F1 '\xC3\xB1' cannot be written in Windows-1250"},
        {5, "Nie \xE2\x80\x94 tak", "x:5:5: character U+2014 '\xE2\x80\x94' has no glyph in the game font"},
        {6, "a\tb", "x:6:2: character U+0009 has no glyph"},
        {7, "zaż\xC3", "x:7:4: invalid UTF-8 byte 0xC3"},
        {8, "\xC0\xAF", "x:8:1: invalid UTF-8"},
        {9, "a\rb", "x:9:2: carriage return inside a line"},
        {396, "Dobranoc \xF0\x9F\x8C\x99", "x:396:10: character U+1F319"},
    };
    for (const auto& fault : faults)
    {
        const LanguageSource converted = convertLanguageSource(withLine(fault.line, fault.content), "x");
        ASSERT_EQ(converted.errors.size(), 1u) << fault.message;
        EXPECT_EQ(converted.errors[0].rfind(fault.message, 0), 0u) << converted.errors[0];
    }

    const std::string tooShort = validSource().substr(0, validSource().find("text 396"));
    const LanguageSource converted = convertLanguageSource(tooShort, "x");
    ASSERT_EQ(converted.errors.size(), 1u);
    EXPECT_EQ(converted.errors[0], "x: 395 texts, the game needs at least 396");
}
