/*
 * Pins down how progress is kept as a string of 0s and 1s in the config. Text is parsed into bits,
 * the bits are tested or set, and they are written back as exactly fifteen characters, the last
 * one being bit 0.
 */
#include "flow/ProgressBits.h"
#include "core/Config.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(ProgressBitsTest, ParsesFromTheLastCharacterAndWritesFifteen)
{
    const struct
    {
        const char* text;
        unsigned value;
        const char* written;
    } cases[] = {
        {"", 0, "000000000000000"},
        {"1", 1, "000000000000001"},
        {"10", 2, "000000000000010"},
        {"000000000000101", 5, "000000000000101"},
        {"111111111111111", 0x7fff, "111111111111111"},
        // Only '1' is set; anything else is clear.
        {"1x1?", 10, "000000000001010"},
        {"-1 1", 5, "000000000000101"},
        // Beyond 15 characters nothing counts.
        {"10000000000000111111", 0x4001, "100000000000001"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // In "1x1?" the last character is bit 0, so the 1s are bits 1 and 3: 2 + 8 = 10. Longer
        // text is cut after its first 15 characters before counting from the end, which gives bits
        // 14 and 0 in the last row.
        const ProgressBits bits = ProgressBits::parse(c.text);
        EXPECT_EQ(bits.value(), c.value);
        EXPECT_EQ(bits.format(), c.written);
        EXPECT_EQ(ProgressBits::parse(bits.format()).value(), c.value);
    }
}

TEST(ProgressBitsTest, CountsTestsAndSetsOnlyItsFifteenBits)
{
    // Bits 14, 1 and 0. Numbers outside 0 to 14 test as clear, and setting them changes nothing.
    ProgressBits bits = ProgressBits::parse("100000000000011");
    EXPECT_EQ(bits.count(), 3);
    EXPECT_TRUE(bits.test(0));
    EXPECT_TRUE(bits.test(14));
    EXPECT_FALSE(bits.test(2));
    EXPECT_FALSE(bits.test(15));
    EXPECT_FALSE(bits.test(-1));
    bits.set(2);
    bits.set(15);
    bits.set(-1);
    EXPECT_EQ(bits.format(), "100000000000111");
}

TEST(ProgressBitsTest, MissingKeyIsNoBitsAndStoringWritesTheFullForm)
{
    TestEnvironment::reset("SECRETS 101\r\n");
    EXPECT_EQ(ProgressBits::fromConfig("MAGIC_NUMBER").value(), 0u);
    ProgressBits secrets = ProgressBits::fromConfig("SECRETS");
    EXPECT_EQ(secrets.value(), 5u);
    // Adds 8 to the 5, making 13, or 1101, which is stored padded to fifteen characters.
    secrets.set(3);
    secrets.storeInConfig("SECRETS");
    EXPECT_EQ(getModifier("SECRETS"), "000000000001101");
}
