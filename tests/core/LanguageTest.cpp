/*
 * Checks how language text is split into lines, how Polish bytes are remapped and how numbered
 * lookups behave. The first two tests call the parser and the byte map directly. The later ones
 * set a config through TestEnvironment, load through the Engine singleton and read back with
 * getText. The loaded texts are shared state that can outlive a load, so each of these starts with
 * a reset.
 */
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "platform/FakeGlfwLayer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Line i holds its own number, so a lookup that is off by one shows at once: a count of 2 gives
// "text1\r\ntext2\r\n".
std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "text" + std::to_string(i) + "\r\n";
    return text;
}
} // namespace

TEST(Language, LinesSplitOnLfAndCrLfWithAFinalLineWithoutBreak)
{
    EXPECT_EQ(parseLanguageText("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // The empty middle line keeps its place, or every later text would change its number; the
    // break after b opens no fourth line.
    EXPECT_EQ(parseLanguageText("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(parseLanguageText("").empty());
}

TEST(Language, PolishLettersAreRemappedOnce)
{
    // ś (9C) becomes EA; a file byte EA (ę) becomes D6, not EA again.
    std::vector<std::string> texts = parseLanguageText("\x9C\xEA\xB3x");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "\xEA\xD6\xE9x");
    const unsigned char pairs[][2] = {{0xB9, 0xE0}, {0xF3, 0xE3}, {0xBF, 0xED}, {0x9F, 0xDA}, {0xE6, 0xD3},
                                      {0xF1, 0xE1}, {0xCA, 0xB6}, {0xA5, 0xC0}, {0xD3, 0xC3}, {0x8C, 0xCA},
                                      {0xA3, 0xC9}, {0xAF, 0xCD}, {0x8F, 0xBA}, {0xC6, 0xB3}, {0xD1, 0xC1}};
    for (const auto& pair : pairs)
        EXPECT_EQ(remapLanguageByte(pair[0]), pair[1]);
    EXPECT_EQ(remapLanguageByte('A'), 'A');
}

TEST(Language, LookupsOutOfRangeGiveABlankAndPadsSwapTheHints)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset("LANGUAGE_FILE lang.txt");
    // 394 lines is the smallest file that holds both gamepad hints, 393 and 394.
    TestEnvironment::writeFile("lang.txt", numberedLines(394));
    Engine::getInstance()->loadLanguageFile();
    EXPECT_EQ(getText(0), " ");
    EXPECT_EQ(getText(1), "text1");
    EXPECT_EQ(getText(394), "text394");
    EXPECT_EQ(getText(395), " ");
    EXPECT_EQ(getText(18), "text18");
    // Nothing is reloaded here: the swap happens at lookup, over the same loaded texts.
    layer.joystickPresent = true;
    EXPECT_EQ(getText(18), "text393");
    EXPECT_EQ(getText(29), "text394");

    TestEnvironment::writeFile("lang.txt", numberedLines(30));
    Engine::getInstance()->loadLanguageFile();
    EXPECT_EQ(getText(18), " "); // no text 393 to swap in
}

TEST(Language, AnEmptyLineReadsAsOneBlank)
{
    TestEnvironment::reset("LANGUAGE_FILE lang.txt");
    TestEnvironment::writeFile("lang.txt", "first\r\n\r\nthird\r\n");
    Engine::getInstance()->loadLanguageFile();
    EXPECT_EQ(getText(1), "first");
    EXPECT_EQ(getText(2), " ");
    EXPECT_EQ(getText(3), "third");
}

TEST(Language, MissingFileGivesNoTextsAndMissingKeyKeepsThePrevious)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset("LANGUAGE_FILE none.txt");
    EXPECT_TRUE(languageTexts.empty());
    EXPECT_EQ(getText(1), " ");

    TestEnvironment::reset("LANGUAGE_FILE lang.txt");
    TestEnvironment::writeFile("lang.txt", "one\ntwo");
    Engine::getInstance()->loadLanguageFile();
    // The new content has no LANGUAGE_FILE key, so the load prints its complaint and leaves the
    // two texts in place.
    Engine::getInstance()->config.replaceContent("OTHER 1");
    testing::internal::CaptureStdout();
    Engine::getInstance()->loadLanguageFile();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad value in modifier LANGUAGE_FILE\n");
    EXPECT_EQ(getText(2), "two");
}

// A language file named in config.txt may be anything: an endless one is refused after the bound,
// not read until memory runs out.
TEST(Language, AnEndlessFileIsRefusedAfterTheBound)
{
    FakeGlfwLayer layer;
    TestEnvironment::reset("LANGUAGE_FILE /dev/zero");
    dataPath = "";
    testing::internal::CaptureStdout();
    Engine::getInstance()->loadLanguageFile();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "/dev/zero: file corrupted\n");
    EXPECT_TRUE(languageTexts.empty());
}
