/*
 * Checks how a ConfigStore finds, converts and rewrites values that are kept as one text of keys
 * and values. Tables of text, key and expected result drive the plain get and set, with a new
 * store for each row. The typed getters share one store, and the typed setters write to another in
 * turn, so a second write to a key must replace the first.
 */
#include "core/ConfigStore.h"
#include "core/EngineError.h"

#include <gtest/gtest.h>

namespace
{
struct GetCase
{
    const char* text;
    const char* key;
    const char* value; // nullptr: the get must fail
};

// A value starts one character after the key and runs to the next blank, tab or line end; a value
// of no length is an error.
const GetCase kGetCases[] = {
    {"WINDOW_WIDTH 1280\r\nWINDOW_HEIGHT 800", "WINDOW_HEIGHT", "800"},
    {"WINDOW_WIDTH 1280\nWINDOW_HEIGHT 800\n", "WINDOW_WIDTH", "1280"},
    {"A 1\r\nA 2", "A", "1"},                         // the first occurrence wins
    {"XKEYUP Q\r\nKEYUP W", "KEYUP", "Q"},            // a plain substring match, even inside a key
    {"DEATHS  3", "DEATHS", nullptr},                 // two blanks: empty value
    {"DEATHS", "DEATHS", nullptr},                    // the key ends the text
    {"DEATHS ", "DEATHS", nullptr},                   // only the separator follows
    {"OTHER 1", "DEATHS", nullptr},                   // missing
    {"LANGUAGE_FILE lang_pol.txt\tx", "LANGUAGE_FILE", "lang_pol.txt"},
    {"K=V", "K", "V"},                                // the separator is skipped whatever it is
};
} // namespace

TEST(ConfigStore, GetFindsTheFirstOccurrenceAndFailsOnEmptyValues)
{
    for (const GetCase& c : kGetCases)
    {
        ConfigStore store(c.text);
        if (c.value)
            EXPECT_EQ(store.get(c.key), c.value) << c.text;
        else
        {
            // Caught by hand rather than with EXPECT_THROW, because the message must name the key
            // that was asked for.
            try
            {
                store.get(c.key);
                ADD_FAILURE() << "no error for " << c.text;
            }
            catch (const EngineError& error)
            {
                EXPECT_EQ(std::string(error.what()), std::string("bad value in modifier ") + c.key);
            }
        }
    }
}

TEST(ConfigStore, TypedGettersReadTheStartOfTheWord)
{
    // A conversion takes as much of the word as fits: "60x" is 60 and "Kx" is 'K'. It fails when
    // nothing at the start fits, as with "abc" for a number.
    ConfigStore store("FRAMES 60x\r\nWIDTH -1\r\nBOOL 1\r\nFLOAT 1.35e0\r\nCHAR Kx\r\nNAME abc\r\nZED 2");
    EXPECT_EQ(store.getInt("FRAMES"), 60);
    EXPECT_EQ(store.getInt("WIDTH"), -1);
    EXPECT_TRUE(store.getBool("BOOL"));
    EXPECT_FLOAT_EQ(store.getFloat("FLOAT"), 1.35f);
    EXPECT_EQ(store.getChar("CHAR"), 'K');
    EXPECT_THROW(store.getInt("NAME"), EngineError);
    EXPECT_THROW(store.getFloat("NAME"), EngineError);
    EXPECT_THROW(store.getBool("ZED"), EngineError); // booleans are the numerals 0 and 1 only
}

TEST(ConfigStore, SetReplacesUpToTheLineEndOrAppends)
{
    // Unlike get, set treats the rest of the line as the value, so "2 and more" goes as a whole,
    // while the line end stays as it was. An appended key brings its own CR LF in front, even in
    // an empty text.
    struct SetCase
    {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"A 1\r\nB 2\r\n", "A", "10", "A 10\r\nB 2\r\n"},
        {"A 1\nB 2\n", "A", "7", "A 7\nB 2\n"},           // LF line ends lose nothing
        {"A 1\r\nB 2 and more", "B", "3", "A 1\r\nB 3"},  // the last line is replaced to the end
        {"", "DEATHS", "1", "\r\nDEATHS 1"},
        {"A 1", "C", "x", "A 1\r\nC x"},
    };
    for (const SetCase& c : cases)
    {
        ConfigStore store(c.before);
        store.set(c.key, c.value);
        EXPECT_EQ(store.content(), c.after) << c.before;
    }
}

TEST(ConfigStore, NumbersAreWrittenInTheirShortestDefaultForm)
{
    ConfigStore store;
    store.setFloat("F", 1.35f);
    EXPECT_EQ(store.get("F"), "1.35");
    // Written over the 1.35 above; a whole number loses its decimal point.
    store.setFloat("F", 2.0f);
    EXPECT_EQ(store.get("F"), "2");
    store.setFloat("F", 0.5f);
    EXPECT_EQ(store.get("F"), "0.5");
    store.setInt("I", -1);
    EXPECT_EQ(store.get("I"), "-1");
    store.setChar("K", 'Q');
    EXPECT_EQ(store.get("K"), "Q");
}
