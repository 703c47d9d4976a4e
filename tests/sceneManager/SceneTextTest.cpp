/*
 * Compares the in-place text code with the standard streams at three levels. Single values go
 * through the same sceneStream::read on both kinds of stream and are compared by bits and stopping
 * place; single writes are compared by characters. Whole maps are then read by both readers,
 * rendered by exactSceneText, and saved again to be compared with their own bytes. Random cases
 * use fixed seeds, so a failure repeats on the next run.
 */
#include "sceneManager/RichScene.h"
#include "sceneManager/SceneTestSupport.h"

#include "core/EngineError.h"
#include "graphicsModule/TextureManager.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneInput.h"
#include "sceneManager/SceneOutput.h"
#include "sceneManager/SceneStream.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

// The in-place reader and writer against the standard extractors and inserters they replace: every
// value must read to the same bits and leave the same text behind, every refusal must stay a
// refusal, and every value must be written in the same characters.
namespace {
// What reading one T from a text gives: refused or not, the value's bits, and where it stopped.
struct Outcome
{
    // A refused read leaves all three fields at their defaults, so two refusals compare equal
    // wherever they gave up.
    bool read = false;
    std::string bits;
    std::streamoff stop = -1;

    // Comparing bytes tells -0 from 0 and lets a nan equal a nan of the same bits, neither of
    // which a float comparison does.
    bool operator==(const Outcome& other) const
    {
        return read == other.read && bits == other.bits && stop == other.stop;
    }
};

template <typename T> std::string bitsOf(const T& value)
{
    // A string's own bytes hold pointers and sizes, which differ between equal strings, so its
    // characters stand for it.
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> Outcome readOne(std::istream& in)
{
    Outcome outcome;
    try
    {
        // If the read throws, the assignment does not happen and the outcome stays that of a
        // refusal.
        outcome.bits = bitsOf(sceneStream::read<T>(in));
        outcome.read = true;
        // A value that ends the text leaves eofbit set, and tellg would then return -1 instead of
        // the position.
        in.clear();
        outcome.stop = in.tellg();
    }
    catch (const EngineError&)
    {
    }
    return outcome;
}

template <typename T> void expectAlike(const std::string& text)
{
    // Two streams over the same text, so neither read moves the other's position.
    SceneInput inPlace(text);
    std::istringstream extracted(text);
    Outcome fast = readOne<T>(inPlace);
    Outcome reference = readOne<T>(extracted);
    EXPECT_TRUE(fast == reference) << '"' << text << "\" as " << typeid(T).name() << ": in place "
                                   << (fast.read ? "reads" : "refuses") << " stopping at " << fast.stop
                                   << ", the extractor " << (reference.read ? "reads" : "refuses") << " stopping at "
                                   << reference.stop;
}

void expectAlikeAsEveryType(const std::string& text)
{
    // One text can be good for one type and out of range for the next: 4294967295 fits uint32_t
    // but not int32_t.
    expectAlike<float>(text);
    expectAlike<int>(text);
    expectAlike<int32_t>(text);
    expectAlike<uint32_t>(text);
    expectAlike<long long>(text);
    expectAlike<std::string>(text);
}

std::string standardText(float value)
{
    // A new stream has the default format of six significant digits, the form the in-place writer
    // must match.
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string inPlaceText(float value)
{
    SceneOutput out;
    sceneStream::write(out, value);
    std::string text(out.text());
    // Drops the space that write puts after a value, which the plain inserter does not add.
    text.pop_back();
    return text;
}

float floatOfBits(uint32_t bits)
{
    float value;
    // Copying the bytes reaches denormals, infinities and nans without breaking the aliasing rules
    // a pointer cast would.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::vector<std::string> mapsAndFixtures()
{
    std::vector<std::string> maps;
    // The iterator does not go down into subfolders, so the fixtures folder is named separately.
    for (const char* folder : {"maps", "maps/fixtures"})
        for (const auto& entry : std::filesystem::directory_iterator(TestEnvironment::gameFolder() + folder))
            if (entry.path().extension() == ".kdm")
                maps.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the maps run in the same order everywhere.
    std::sort(maps.begin(), maps.end());
    return maps;
}

// The shipped textures by name, as the game knows them once loaded, without their images: a
// polygon keeps its texture's name only through a known texture.
void knowShippedTextures()
{
    // Has to run before a map is read, since the names are looked up during reading. The records
    // are added straight to the manager's list, and no image file is opened.
    TextureManager* textures = TextureManager::getInstance();
    for (const auto& entry : std::filesystem::directory_iterator(TestEnvironment::gameFolder() + "data"))
    {
        if (entry.path().extension() != ".tga")
            continue;
        TextureManager::Record record;
        record.width = record.height = 64;
        // The index this record is about to take: the first one added to an empty list gets 0.
        record.glName = static_cast<int>(textures->records.size());
        record.fileName = entry.path().filename().string();
        textures->records.push_back(record);
    }
}

// Where two texts part, with some text around it; empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    // The search stops at the shorter length. When one text is the start of the other, the
    // difference is where the shorter one ends.
    size_t at = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
    // Starts 40 characters earlier where there are that many, as the unsigned subtraction would
    // wrap below 0. A difference at 100 shows characters 60 to 139 of both texts.
    size_t from = at > 40 ? at - 40 : 0;
    return "at " + std::to_string(at) + ": \"" + a.substr(from, 80) + "\" against \"" + b.substr(from, 80) + "\"";
}

} // namespace

TEST(SceneTextTest, OddValueTextsReadAsTheExtractorsReadThem)
{
    // The literal with \x1f is split before its 5 because a hex escape takes in all the hex digits
    // that follow it.
    const char* const texts[] = {
        // Plain forms, signs, zeros and blanks of every kind.
        "0", "-0", "7", "-7", "007", "-007", "+5", "+", "-", "--1", "1.5", "-1.5", ".5", "-.5", "5.", ".", "-.",
        "0.000001", "1.00000000", "0.0000000001", "0.00000000001", " 12", "\t\n\v\f\r12 ", "12\t", "12\n3", "", "   ",
        "\x1f"
        "5",
        // Values with something stuck to them: the extractors stop early and leave the rest behind.
        "1.5x", "1-2", "1..2", "1.2.3", "1e", "1e+", "1ex", "12abc", "1,5", "1_000", "5\xff",
        // Exponents, hex, infinities and nans, which only some parsers take.
        "1e5", "1E5", "1e+5", "1e-5", "-1.5e3", "1e39", "-1e39", "1e-39", "1e-46", "1e-50", "3.4028235e38",
        "3.4028236e38", "1.17549435e-38", "1.4e-45", "0x10", "0X1p3", "inf", "-inf", "infinity", "nan", "-nan",
        "NAN(123)",
        // Mantissas at and past what a float holds exactly, and integers at their types' limits.
        "16777215", "16777216", "16777217", "1677721.5", "0.16777217", "9999999", "99999999", "0.30000001192092896",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296", "-1", "-4294967295",
        "999999999999999999", "9999999999999999999", "9223372036854775807", "9223372036854775808",
        "-9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616",
        "123456789012345678901234567890"};
    for (const char* text : texts)
    {
        // Read twice: once with the value ending at the end of the text, and once with a blank and
        // another value behind it. For the empty and blank texts the second form yields the 9
        // instead of nothing.
        expectAlikeAsEveryType(text);
        expectAlikeAsEveryType(std::string(text) + " 9");
    }
}

TEST(SceneTextTest, ShortDecimalsReadToTheBitsOfTheExtractor)
{
    // The in-place reader works out short decimals itself; all others go to the extractor.
    std::mt19937 random(2026);
    for (int i = 0; i < 200000; ++i)
    {
        // Odd turns draw from all integers below 2^24, which a float holds exactly; even turns
        // stay below a million, at most six digits.
        uint32_t mantissa = random() % (i % 2 ? 16777216u : 1000000u);
        int scale = static_cast<int>(random() % 12);
        std::string digits = std::to_string(mantissa);
        if (scale > 0)
        {
            // Pads with zeros so that at least one digit is left before the point. Mantissa 42
            // with scale 5 gets four zeros, giving 000042, and the point then goes in at index 1:
            // 0.00042.
            digits.insert(0, static_cast<size_t>(std::max(0, scale + 1 - static_cast<int>(digits.size()))), '0');
            digits.insert(digits.size() - static_cast<size_t>(scale), ".");
        }
        // A zero mantissa can get a sign too, so -0 is among the inputs and the comparison has to
        // be by bits.
        if (random() % 2)
            digits.insert(0, "-");
        std::string text = digits + " ";
        SceneInput inPlace(text);
        std::istringstream extracted(text);
        float fast = sceneStream::read<float>(inPlace);
        float reference = sceneStream::read<float>(extracted);
        ASSERT_EQ(bitsOf(fast), bitsOf(reference)) << text;
    }
}

TEST(SceneTextTest, FloatsAreWrittenInTheInsertersCharacters)
{
    // Many entries sit where the text changes form: 999999.4 stays 999999, but 999999.5 rounds up
    // to seven digits and becomes 1e+06. At the small end, 0.0001 is the last power of ten written
    // without an exponent.
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.5f,
                           0.1f,
                           0.2f,
                           0.3f,
                           1.0f / 3,
                           2.0f / 3,
                           123456.0f,
                           123456.5f,
                           123457.5f,
                           999999.0f,
                           999999.4f,
                           999999.5f,
                           999999.6f,
                           1e6f,
                           1234567.0f,
                           0.0001f,
                           0.00009999995f,
                           0.000099999f,
                           0.00001f,
                           1e-5f,
                           1e-10f,
                           9.999995f,
                           99999.95f,
                           9.9999949f,
                           -5.99219f,
                           0.269531f,
                           6000.0f,
                           16777216.0f,
                           3.4028235e38f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN()};
    for (float value : table)
        EXPECT_EQ(inPlaceText(value), standardText(value)) << standardText(value);

    // Every exponent and sign, by bit pattern, and the six-digit decimals scenes are made of.
    std::mt19937 random(1812);
    for (int i = 0; i < 300000; ++i)
    {
        // Random bits spread the values evenly over the exponents, which a random decimal would
        // not, and include nans and denormals.
        float value = floatOfBits(static_cast<uint32_t>(random()));
        ASSERT_EQ(inPlaceText(value), standardText(value)) << std::hexfloat << value;
        // Printing to six digits and parsing back gives the float nearest to a short decimal, the
        // kind of value a saved scene holds.
        float decimal = std::strtof(standardText(value * 1e-3f).c_str(), nullptr);
        ASSERT_EQ(inPlaceText(decimal), standardText(decimal)) << std::hexfloat << decimal;
    }
}

TEST(SceneTextTest, OtherValuesAreWrittenInTheInsertersCharacters)
{
    SceneOutput inPlace;
    std::ostringstream standard;
    // Both are used through std::ostream, as a scene writer would use them, so the in-place output
    // has to be recognised behind the base reference.
    for (std::ostream* out : {static_cast<std::ostream*>(&inPlace), static_cast<std::ostream*>(&standard)})
    {
        for (int value : {0, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
            sceneStream::write(*out, value);
        sceneStream::write(*out, std::numeric_limits<unsigned>::max());
        sceneStream::write(*out, std::numeric_limits<size_t>::max());
        sceneStream::write(*out, std::numeric_limits<long long>::min());
        sceneStream::write(*out, std::string("stone.tga"));
        sceneStream::write(*out, sceneStream::kNullBody);
        sceneStream::writeBool(*out, true);
        sceneStream::writeCounted(*out, "two words");
        // An empty string must still leave its count behind, or a reader would take the next value
        // for it.
        sceneStream::writeCounted(*out, "");
        // What a writer puts through the stream itself lands in the same text, in its place.
        *out << 2.5 << ' ' << std::string(100000, 'x') << ' ';
        // A value written after the direct insertions shows that both ways of writing append at
        // the same place; a separate buffer would put it out of order.
        sceneStream::write(*out, 1.25f);
    }
    // The whole texts are compared at once, so order and separators count as well as the values.
    EXPECT_EQ(inPlace.text(), standard.str());
}

TEST(SceneTextTest, AStreamSetToOtherFormattingIsWrittenAsItAsks)
{
    SceneOutput out;
    // With nine digits 0.1f shows its rounding, 0.100000001. A writer that ignored the stream's
    // settings would give 0.1 here and 255 instead of ff below.
    out.precision(9);
    sceneStream::write(out, 0.1f);
    out.precision(6);
    out << std::hex;
    sceneStream::write(out, 255);
    EXPECT_EQ(out.text(), "0.100000001 ff ");
}

TEST(SceneTextTest, TheStreamAndTheValueReadersShareOnePosition)
{
    SceneInput in("3 abc 1.5 2 rest");
    // Takes the count 3 first, then that many characters after the blank.
    EXPECT_EQ(readCountedString(in, 10), "abc");
    EXPECT_EQ(sceneStream::read<float>(in), 1.5f);
    // The float stops right behind 1.5, so the blank, the 2, another blank and the four letters of
    // rest remain: 7 bytes.
    EXPECT_EQ(sceneStream::bytesLeft(in), 7u);
    int viaStream = 0;
    in >> viaStream;
    EXPECT_EQ(viaStream, 2);
    EXPECT_EQ(sceneStream::read<std::string>(in), "rest");
    EXPECT_EQ(sceneStream::bytesLeft(in), 0u);
    // The text is used up, so there is no number left to read and the reader throws.
    EXPECT_THROW(sceneStream::read<int>(in), EngineError);
    // Rewinding reads the text again, as the cached scenes are read.
    in.clear();
    // The state has to be cleared first, because seekg does nothing on a stream that has failed.
    in.seekg(0);
    EXPECT_EQ(sceneStream::read<int>(in), 3);
    // Seeking from the end must work too: four characters back is the start of rest.
    in.seekg(-4, std::ios::end);
    EXPECT_EQ(sceneStream::read<std::string>(in), "rest");
}

TEST_F(SceneTest, EveryMapAndFixtureReadsInPlaceToTheExtractorsValues)
{
    knowShippedTextures();
    std::vector<std::string> maps = mapsAndFixtures();
    // Without a lower bound, an empty folder would let the loop below pass without comparing
    // anything.
    ASSERT_GE(maps.size(), 5u);
    for (const std::string& path : maps)
    {
        const std::string text = uncompressScene(readWholeFile(path));
        SceneTail tail, referenceTail;
        SceneInput in(text);
        SceneData data = readSceneWithTail(in, tail);
        std::istringstream extracted(text);
        SceneData reference = readSceneWithTailByExtractors(extracted, referenceTail);
        // Stops this test at the first map whose object counts differ, before the longer
        // comparison of values.
        ASSERT_EQ(data.objects.size(), reference.objects.size()) << path;
        EXPECT_EQ(data.joints.size(), reference.joints.size()) << path;
        // A plain truth check keeps two whole scenes out of the failure message, where an equality
        // check would print them.
        EXPECT_TRUE(exactSceneText(data, tail) == exactSceneText(reference, referenceTail)) << path;
        // Objects that were read but not handed to the scene manager belong to the test, which
        // must discard both sets.
        data.discard();
        reference.discard();
    }
}

TEST_F(SceneTest, EveryMapAndFixtureSavesToItsOwnBytesAndReadsBack)
{
    knowShippedTextures();
    // One file, overwritten for each map in turn.
    const std::string saved = TestEnvironment::folder() + "resaved.kdm";
    for (const std::string& path : mapsAndFixtures())
    {
        const std::string block = readWholeFile(path);
        SceneTail tail;
        SceneInput in(uncompressScene(block));
        SceneData data = readSceneWithTail(in, tail);
        ASSERT_TRUE(writeSceneFile(saved, data.objects, data.joints, tail)) << path;
        const std::string original = uncompressScene(block), written = uncompressScene(readWholeFile(saved));
        // The texts are compared first, since a difference there can be shown in place; compressed
        // bytes say only that something differs.
        EXPECT_EQ(firstDifference(written, original), "") << path << " does not save to its own text";
        // Equal text is not enough: the compression must also give the same block again.
        EXPECT_TRUE(readWholeFile(saved) == block) << path << " does not save to its own bytes";
        // What was saved reads back to the same values, through the extractors too.
        std::istringstream back(uncompressScene(readWholeFile(saved)));
        SceneTail backTail;
        // Reading the saved file with the other reader keeps a mistake shared by the in-place
        // reader and writer from cancelling out.
        SceneData reread = readSceneWithTailByExtractors(back, backTail);
        EXPECT_TRUE(exactSceneText(reread, backTail) == exactSceneText(data, tail)) << path;
        data.discard();
        reread.discard();
    }
}

TEST_F(SceneTest, TheInPlaceReaderTakesInTheRestOfAnyOtherStream)
{
    const std::string text = uncompressScene(readWholeFile(TestEnvironment::gameFolder() + "maps/fixtures/drop.kdm"));
    // Read as the tests and tools read: from a string stream, part way in.
    std::istringstream in("ignored " + text);
    // Taking one word moves the stream past ignored, so the reader must start from the current
    // position and not from the beginning of the text.
    std::string skipped;
    in >> skipped;
    SceneTail tail, referenceTail;
    SceneData data = readSceneWithTail(in, tail);
    std::istringstream extracted(text);
    SceneData reference = readSceneWithTailByExtractors(extracted, referenceTail);
    EXPECT_TRUE(exactSceneText(data, tail) == exactSceneText(reference, referenceTail));
    data.discard();
    reference.discard();
    // A stream that has already failed fails the reading at once, as the extractors did.
    std::istringstream failed(text);
    // The text itself is good, so the refusal can come from the stream's state alone.
    failed.setstate(std::ios::failbit);
    EXPECT_THROW(readSceneWithTail(failed, tail), EngineError);
}
