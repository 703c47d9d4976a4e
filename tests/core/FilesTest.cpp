/*
 * Checks the file helpers: strings with their length in front, whole files, directory listings and
 * number text. Bad counts, missing files and paths that cannot be created raise an EngineError,
 * while a target that cannot be replaced makes the write return false.
 */
#include "core/EngineError.h"
#include "core/Files.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <algorithm>

TEST(Files, CountedStringsTakeExactlyTheirLength)
{
    // The count 5 is followed by one separator and then exactly five characters, blanks included;
    // the rest stays in the stream.
    std::istringstream in("5 a b c and more");
    EXPECT_EQ(readCountedString(in), "a b c");
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, " and more");

    std::istringstream lines("3 a\nb|");
    EXPECT_EQ(readCountedString(lines), "a\nb");

    std::istringstream empty("0 ");
    EXPECT_EQ(readCountedString(empty), "");
    // A count of 0 needs no separator after it.
    std::istringstream emptyAtEnd("0");
    EXPECT_EQ(readCountedString(emptyAtEnd), "");
}

TEST(Files, CountedStringsRejectBadInput)
{
    // Either there is no usable count, or the text is shorter than the count says: "10 short" has
    // five characters of ten.
    for (const char* text : {"", "x", "10 short", "4294967295 huge", "-1 x", "3"})
    {
        std::istringstream in(text);
        EXPECT_THROW(readCountedString(in), EngineError) << text;
    }
}

TEST(Files, WholeFilesRoundTripAndMissingFilesRaise)
{
    TestEnvironment::reset();
    const std::string path = TestEnvironment::folder() + "sub\\file.bin";
    std::filesystem::create_directories(TestEnvironment::folder() + "sub");
    // The length is given because the text holds a zero byte, where a plain literal would end.
    std::string bytes("a\r\nb\0c\n", 7);
    ASSERT_TRUE(writeWholeFile(bytes, path));
    EXPECT_EQ(readWholeFile(path), bytes);
    // Writing nothing must also remove the seven bytes already there.
    ASSERT_TRUE(writeWholeFile("", path));
    EXPECT_EQ(readWholeFile(path), "");

    try
    {
        readWholeFile(TestEnvironment::folder() + "nothing.txt");
        FAIL();
    }
    catch (const EngineError& error)
    {
        EXPECT_EQ(std::string(error.what()), TestEnvironment::folder() + "nothing.txt - no such file or directory");
    }
}

TEST(Files, AFailedWriteLeavesTheOldFileIntact)
{
    TestEnvironment::reset();
    TestEnvironment::writeFile("config.txt", "OLD 1");
    // A path whose folder is a file cannot be created at all.
    EXPECT_THROW(writeWholeFile("NEW 2", TestEnvironment::folder() + "config.txt/inner"), EngineError);
    EXPECT_EQ(TestEnvironment::readFile("config.txt"), "OLD 1");

    // A target that cannot be replaced fails after the data was written: reported, not fatal,
    // and no temporary file is left behind.
    std::filesystem::create_directories(TestEnvironment::folder() + "save/inner");
    EXPECT_FALSE(writeWholeFile("NEW 2", TestEnvironment::folder() + "save"));
    EXPECT_TRUE(std::filesystem::is_directory(TestEnvironment::folder() + "save/inner"));
    EXPECT_FALSE(std::filesystem::exists(TestEnvironment::folder() + "save.tmp"));
}

TEST(Files, ListingMatchesCaseInsensitivelyWithoutDotEntries)
{
    TestEnvironment::reset();
    TestEnvironment::writeFile("sound/a.wav", "x");
    TestEnvironment::writeFile("sound/B.WAV", "x");
    TestEnvironment::writeFile("sound/c.ogg", "x");
    std::vector<std::string> names = listDirectory(TestEnvironment::folder() + "sound/*.wav");
    // Sorted because the order of the listing is not part of the check; capitals come before small
    // letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.WAV", "a.wav"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(listDirectory(TestEnvironment::folder() + "none/*.wav").empty());
    // Each question mark stands for one character, so all three extensions fit.
    EXPECT_EQ(listDirectory(TestEnvironment::folder() + "sound/*.???").size(), 3u);
}

TEST(Files, Int64ToString)
{
    EXPECT_EQ(int64ToString(0), "0");
    EXPECT_EQ(int64ToString(-42), "-42");
    EXPECT_EQ(int64ToString(9223372036854775807LL), "9223372036854775807");
}
