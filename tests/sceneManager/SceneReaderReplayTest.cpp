#include "sceneManager/RichScene.h"
#include "sceneManager/SceneTestSupport.h"

#include "core/EngineError.h"
#include "sceneManager/SceneInput.h"

#include <filesystem>

namespace {
// Deterministic mutations of valid scenes, replayed through the reader as the fuzz target would:
// each must read or fail with the reader's own error, and leave nothing behind.
class Mutator
{
public:
    explicit Mutator(uint32_t seed) : state(seed) {}

    std::string mutate(std::string text)
    {
        int edits = 1 + static_cast<int>(next() % 3);
        for (int i = 0; i < edits && !text.empty(); ++i)
            edit(text);
        return text;
    }

    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

private:
    void edit(std::string& text)
    {
        static const char* const nasty[] = {"4294967295", "-1", "99999999",   "1e39", "nan", "-2147483648",
                                            "0",          "31", "2147483647", "-0",   "inf", "00000000"};
        size_t at = next() % text.size();
        switch (next() % 6)
        {
        case 0:
            text[at] = static_cast<char>(next());
            break;
        case 1:
            text.erase(at, 1 + next() % 16);
            break;
        case 2:
            text.insert(at, text.substr(at, 1 + next() % 32));
            break;
        case 3:
            text.resize(at);
            break;
        default: {
            // A whole value replaced by one that readers must not trust.
            size_t start = text.rfind(' ', at);
            start = start == std::string::npos ? 0 : start + 1;
            size_t end = text.find(' ', start);
            if (end == std::string::npos)
                end = text.size();
            text.replace(start, end - start, nasty[next() % (sizeof(nasty) / sizeof(nasty[0]))]);
            break;
        }
        }
    }

    uint32_t state;
};

class SceneReaderReplayTest : public SceneTest
{
protected:
    TestAdditionReaders readers;
};

std::string richText()
{
    SceneData rich = makeRichScene();
    std::string text = sceneText(rich, richTail());
    rich.discard();
    return text;
}

std::vector<std::string> builtMapTexts()
{
    std::vector<std::string> seeds;
    for (const char* name : {"MENU.kdm", "fixtures/every_record.kdm", "fixtures/drop.kdm", "fixtures/pool.kdm", "fixtures/patrol.kdm"})
    {
        std::string path = TestEnvironment::gameFolder() + "maps/" + name;
        if (std::filesystem::exists(path))
            seeds.push_back(uncompressScene(readWholeFile(path)));
    }
    return seeds;
}

// Reads each mutation of the seeds; counts how many read and how many were refused.
void replay(const std::vector<std::string>& seeds, int mutations, uint32_t seed, int& read, int& refused)
{
    Mutator mutator(seed);
    for (int i = 0; i < mutations; ++i)
    {
        std::string text = mutator.mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        std::istringstream in(text);
        SceneTail tail;
        try
        {
            SceneData data = readSceneWithTail(in, tail);
            data.discard();
            ++read;
        }
        catch (const EngineError& error)
        {
            ASSERT_STREQ(error.what(), "file corrupted") << "mutation " << i;
            ++refused;
        }
        ASSERT_EQ(LiveAdditions::count(), 0) << "mutation " << i;
    }
}

void replayBlocks(const std::vector<std::string>& seeds, int mutations, uint32_t seed)
{
    Mutator mutator(seed);
    for (int i = 0; i < mutations; ++i)
    {
        std::string block = compressScene(seeds[static_cast<size_t>(i) % seeds.size()]);
        for (int flips = 1 + static_cast<int>(mutator.next() % 4); flips > 0; --flips)
            block[mutator.next() % block.size()] = static_cast<char>(mutator.next());
        try
        {
            std::istringstream in(uncompressScene(block));
            SceneTail tail;
            readSceneWithTail(in, tail).discard();
        }
        catch (const EngineError& error)
        {
            ASSERT_STREQ(error.what(), "file corrupted") << "block " << i;
        }
    }
}

// Reads a text through the in-place reader or the standard extractors: its values in full, or
// "refused".
std::string exactReading(const std::string& text, bool inPlace)
{
    SceneTail tail;
    try
    {
        SceneInput fast(text);
        std::istringstream extracted(text);
        SceneData data = inPlace ? readSceneWithTail(fast, tail) : readSceneWithTailByExtractors(extracted, tail);
        std::string exact = exactSceneText(data, tail);
        data.discard();
        return exact;
    }
    catch (const EngineError&)
    {
        return "refused";
    }
}

// Both readers read each mutation, or both refuse it, and what they read is the same to the bit.
void replayThroughBoth(const std::vector<std::string>& seeds, int mutations, uint32_t seed)
{
    Mutator mutator(seed);
    for (int i = 0; i < mutations; ++i)
    {
        std::string text = mutator.mutate(seeds[static_cast<size_t>(i) % seeds.size()]);
        ASSERT_EQ(exactReading(text, true), exactReading(text, false)) << "mutation " << i;
    }
}

constexpr int kTextMutations = 3000;
constexpr int kBlockMutations = 500;
} // namespace

TEST_F(SceneReaderReplayTest, MutatedScenesReadOrFailCleanly)
{
    int read = 0, refused = 0;
    replay({richText()}, kTextMutations, 20261218, read, refused);
    EXPECT_GT(refused, kTextMutations / 2);
    EXPECT_GT(read, 0) << "some mutations only change values";
    replayBlocks({richText()}, kBlockMutations, 1812);
}

TEST_F(SceneReaderReplayTest, MutatedScenesReadAlikeInPlaceAndThroughTheExtractors)
{
    replayThroughBoth({richText()}, kTextMutations, 777);
}

// The built maps that seed the mutations; a map that goes missing from the build fails here.
constexpr size_t kBuiltMapSeeds = 5;

// The built maps hold the game's own records (script chains among them), read by the game's readers.
TEST_F(SceneTest, MutatedBuiltMapsReadOrFailCleanly)
{
    std::vector<std::string> seeds = builtMapTexts();
    ASSERT_EQ(seeds.size(), kBuiltMapSeeds);
    int read = 0, refused = 0;
    replay(seeds, kTextMutations, 42, read, refused);
    EXPECT_GT(refused, kTextMutations / 2);
    replayBlocks(seeds, kBlockMutations, 4242);
}

TEST_F(SceneTest, MutatedBuiltMapsReadAlikeInPlaceAndThroughTheExtractors)
{
    std::vector<std::string> seeds = builtMapTexts();
    ASSERT_EQ(seeds.size(), kBuiltMapSeeds);
    replayThroughBoth(seeds, kTextMutations, 4343);
}
