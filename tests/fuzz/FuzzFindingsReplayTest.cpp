#include "fuzz/FuzzTestSupport.h"

#include "core/Files.h"
#include "sceneManager/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {
std::string runScene(const std::string& bytes)
{
    return FuzzInputs::runScene(bytes);
}

// Each fuzz target by the name its findings are kept under, and what it does with an input.
struct Target
{
    const char* name;
    std::string (*handle)(const std::string& bytes);
};
const Target kTargets[] = {{"tga", &FuzzInputs::readTga},
                           {"config", &FuzzInputs::readConfig},
                           {"language", &FuzzInputs::readLanguage},
                           {"scene", &FuzzInputs::readScene},
                           {"run", &runScene}};

std::vector<std::string> filesIn(const std::string& folder, const std::string& extension = std::string())
{
    std::vector<std::string> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
                files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

using FuzzReplayTest = FuzzInputsTest;
} // namespace

// Every input the fuzzers once failed on, kept as tests/fuzz/findings/TARGET/NAME.
TEST_F(FuzzReplayTest, EveryKeptFindingIsHandledSoundly)
{
    size_t replayed = 0;
    for (const Target& target : kTargets)
    {
        for (const std::string& file : filesIn(TestEnvironment::sourceFolder() + "tests/fuzz/findings/" + target.name))
        {
            EXPECT_EQ(target.handle(readWholeFile(file)), "") << file;
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
}

// The seeds themselves: the shipped data must pass each target whole, or the fuzzers start from
// inputs that already fail.
TEST_F(FuzzReplayTest, TheShippedDataPassesEveryTarget)
{
    std::string game = TestEnvironment::gameFolder();
    std::vector<std::string> textures = filesIn(game + "data", ".tga");
    ASSERT_FALSE(textures.empty());
    for (const std::string& file : textures)
        EXPECT_EQ(FuzzInputs::readTga(readWholeFile(file)), "") << file;
    EXPECT_EQ(FuzzInputs::readConfig(readWholeFile(game + "config.txt")), "");
    for (const char* language : {"lang_eng.txt", "lang_pol.txt"})
        EXPECT_EQ(FuzzInputs::readLanguage(readWholeFile(game + language)), "") << language;

    std::vector<std::string> maps = filesIn(game + "maps", ".kdm");
    for (const std::string& fixture : filesIn(game + "maps/fixtures", ".kdm"))
        maps.push_back(fixture);
    ASSERT_GE(maps.size(), 4u);
    for (const std::string& map : maps)
    {
        std::string block = readWholeFile(map);
        std::string text = uncompressScene(block);
        EXPECT_EQ(FuzzInputs::readScene('\1' + block), "") << map;
        EXPECT_EQ(FuzzInputs::readScene('\0' + text), "") << map;
        // The benchmark's thousands of bodies are for the reader only.
        if (map.find("bench") != std::string::npos)
            continue;
        bool accepted = false;
        EXPECT_EQ(FuzzInputs::runScene('\1' + block, &accepted), "") << map;
        EXPECT_TRUE(accepted) << map;
    }
}
