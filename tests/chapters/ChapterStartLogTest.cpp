#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"

// What a chapter prints while it is set up and its first save is written: no texture the game
// lacks, and no joint whose end the save cannot name (a piece hangs from a body of the map).

namespace {
void registerNothing() {}

struct StartCase
{
    int chapter;
    void (*registerFlow)();
    // Whether every joint of the map ends on a body of the map (some still hang from the world).
    bool jointsOnBodies;
};

const StartCase kStarts[] = {
    {1, registerNothing, true},
    {2, registerChapter2Callbacks, true},
    {3, registerChapter3Callbacks, false},
    {4, registerChapter4Callbacks, false},
    {5, registerChapter5Callbacks, true},
    {6, registerChapter6Callbacks, false},
    {7, registerChapter7Callbacks, false},
    {8, registerChapter8Callbacks, false},
    {9, registerChapter9Callbacks, true},
    {10, registerChapter10Callbacks, false},
    {11, registerChapter11Callbacks, false},
    {12, registerChapter12Callbacks, true},
    {13, registerChapter13Callbacks, false},
    {14, registerChapter14Callbacks, false},
    {15, registerChapter15Callbacks, false},
};

// Past the chapter's first steps, where its scripts settle.
constexpr int kFirstSteps = 200;
} // namespace

class ChapterStartLogTest : public ChapterTest, public testing::WithParamInterface<StartCase>
{
};

TEST_P(ChapterStartLogTest, TheStartAndItsSavePrintNoMissingTextureOrJointEnd)
{
    const StartCase& start = GetParam();
    if (start.chapter > 1 && !callbackRegistry.count("CHAPTER" + std::to_string(start.chapter)))
        start.registerFlow();
    testing::internal::CaptureStdout();
    const bool started = startChapter(start.chapter);
    bool saved = false;
    if (started)
    {
        steps(kFirstSteps);
        saved = SceneManager::getInstance()->saveSceneFile(userPath + "start.kdm");
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    ASSERT_TRUE(saved);
    EXPECT_EQ(printed.find("missing texture"), std::string::npos) << printed;
    if (start.jointsOnBodies)
    {
        EXPECT_EQ(printed.find("niema takiego obiektu SceneObject"), std::string::npos) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, ChapterStartLogTest, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             return "Chapter" + std::to_string(info.param.chapter);
                         });
