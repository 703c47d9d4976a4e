// The whole game as a player meets it: the start text, the menu's New game, chapter 1's intro, then
// every chapter through its real intro, set-up, route and end, with one death and the reload of the
// last save on the way; then, after the process starts afresh, Continue from the save made at the
// start of a later chapter and on to the end of the table. Every save made reloads byte for byte.
#include "chapters/Chapter1Route.h"
#include "chapters/Chapter2Route.h"
#include "chapters/Chapter3Route.h"
#include "chapters/Chapter4Route.h"
#include "chapters/Chapter5Route.h"
#include "chapters/Chapter6Route.h"
#include "chapters/Chapter7Route.h"
#include "chapters/Chapter8Route.h"
#include "chapters/Chapter9Route.h"
#include "chapters/Chapter10Route.h"
#include "chapters/Chapter11Route.h"
#include "chapters/Chapter12Route.h"
#include "chapters/Chapter13Route.h"
#include "chapters/Chapter14Route.h"
#include "chapters/Chapter15Route.h"

#include "flow/ProgressBits.h"
#include "script/SaveTestSupport.h"

#include "input/LambdaButton.h"
#include "platform/AchievementService.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct ChapterRoute
{
    int chapter;
    void (*play)(WalkThroughTest&);
};

// The chapters in the order a player meets them; a chapter joins with its route.
const ChapterRoute kRoutes[] = {
    {1, playChapter1}, {2, playChapter2}, {3, playChapter3}, {4, playChapter4},
    {5, playChapter5},   {6, playChapter6},   {7, playChapter7},   {8, playChapter8},
    {9, playChapter9},   {10, playChapter10}, {11, playChapter11}, {12, playChapter12},
    {13, playChapter13}, {14, playChapter14}, {15, playChapter15},
};

// The chapter in which the player dies once and comes back at the last save.
constexpr int kDeathChapter = 2;
// The chapter whose opening save the second run continues from after a restart.
constexpr int kSecondRunChapter = 8;

// The menu's first row: New game on a fresh install, Continue once a save exists.
constexpr unsigned kNewGameText = 1;
constexpr unsigned kContinueText = 21;

// Generous bounds on the steps of the waits between routes, so a stuck flow fails instead of hanging.
constexpr int kMostIntroSteps = 6000;
constexpr int kMostDeathSteps = 600;
constexpr int kMostEndSteps = 1500;
constexpr int kStepsBeforePicture = 120;
constexpr int kStepsBeforeMenu = 400;

class WholeGameTest : public WalkThroughTest
{
public:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (IsSkipped())
            return;
        // Every save gets a name of its own, a minute after the one before.
        saveClock = [] {
            static int saves = 0;
            std::tm when{};
            when.tm_year = 2017 - 1900;
            when.tm_mday = 1 + saves / (24 * 60);
            when.tm_hour = saves / 60 % 24;
            when.tm_min = saves % 60;
            ++saves;
            return when;
        };
        watchEveryWord();
        // As the game at its start-up: the service reads what the user folder has unlocked.
        startAchievements();
    }

    // Every registered word is logged, so that any route may count any word.
    void watchEveryWord()
    {
        std::vector<std::string> words;
        for (const auto& [word, callable] : callbackRegistry)
            words.push_back(word);
        for (const std::string& word : words)
            watch(word);
        // The last chapter's end leads to a word that nothing registers.
        watch("CHAPTER16INTRO");
    }

    // The start text's key is taken as pressed: the start-up script goes on past its wait, fades to
    // black and builds the menu.
    void throughTheStartText()
    {
        physics->addScript(parseScript("LOCK INTRO DELAY 150 INTRO1"));
        ASSERT_TRUE(stepUntil([] { return mainMenuFrame != nullptr; }, 300)) << "the menu is built";
        stepsInLight(kStepsBeforeMenu);
    }

    // The main menu's first row, checked to read as expected, clicked.
    void chooseFirstRow(unsigned text)
    {
        ASSERT_NE(mainMenuFrame, nullptr);
        LambdaButton* first = nullptr;
        for (InputObject* child : mainMenuFrame->children)
            if (auto* button = dynamic_cast<LambdaButton*>(child); button && !first)
                first = button;
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->label(), nullptr);
        EXPECT_EQ(first->label()->text, getText(text));
        first->action();
    }

    // Steps until the chapter's set-up has run and its player is in play.
    void waitForSetUp(int chapter)
    {
        const std::string word = chapter == 1 ? "INEWGAME1" : "CHAPTER" + std::to_string(chapter);
        ASSERT_TRUE(stepUntil([&] { return timesFired(word) > 0 && player() && inGame; }, kMostIntroSteps))
            << "chapter " << chapter << " never started";
    }

    // The player bitten to death; the death is counted and the last save brings the player back.
    void dieAndComeBack()
    {
        const int deathsBefore = deaths();
        character()->statistics.armour = 0;
        character()->damage(1000);
        steps(20);
        screenshot("whole_game_death");
        ASSERT_TRUE(stepUntil([&] { return deaths() == deathsBefore + 1; }, kMostDeathSteps)) << "no death counted";
        const int loadsBefore = timesFired("LOADLASTSAVE");
        ASSERT_TRUE(
            stepUntil([&] { return timesFired("LOADLASTSAVE") > loadsBefore && player() && inGame; }, kMostDeathSteps))
            << "the last save was not reloaded";
    }

    static int deaths()
    {
        try
        {
            return getModifierInt("DEATHS");
        }
        catch (...)
        {
            return 0;
        }
    }

    // Plays the table's chapters from the one at `first`, the first one already set up.
    void playFrom(size_t first)
    {
        for (size_t i = first; i < std::size(kRoutes); ++i)
        {
            const ChapterRoute& route = kRoutes[i];
            SCOPED_TRACE("chapter " + std::to_string(route.chapter));
            if (i != first)
            {
                ASSERT_NO_FATAL_FAILURE(waitForSetUp(route.chapter));
            }
            // The set-up's save is written in its first step.
            steps(1);
            if (route.chapter == kSecondRunChapter && !secondRunSnapshot)
                keepUserFolder();
            if (route.chapter == kDeathChapter && !died)
            {
                died = true;
                ASSERT_NO_FATAL_FAILURE(dieAndComeBack());
            }
            // A picture once the intro's white has cleared.
            stepsInLight(kStepsBeforePicture);
            screenshot("whole_game_chapter" + std::to_string(route.chapter));
            fired.clear();
            played.clear();
            sounds.clear();
            settleWalk();
            const auto started = std::chrono::steady_clock::now();
            route.play(*this);
            ASSERT_FALSE(HasFatalFailure());
            const std::string end = "CH" + std::to_string(route.chapter) + "END";
            EXPECT_GT(timesFired(end), 0) << end;
            EXPECT_EQ(timesFired("SECRET" + std::to_string(route.chapter)), 1) << "the secret was found";
            std::printf("chapter %d played in %.1f s\n", route.chapter,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            // The end leads on into the next chapter's intro, the chapter recorded as finished.
            const std::string next = "CHAPTER" + std::to_string(route.chapter + 1) + "INTRO";
            EXPECT_TRUE(stepUntil([&] { return timesFired(next) > 0; }, kMostEndSteps)) << next;
            EXPECT_TRUE(getMagicNumber().test(route.chapter - 1));
        }
    }

    // The user folder as the player left it, to start the second run from.
    void keepUserFolder()
    {
        secretsAtSnapshot = configValue("SECRETS");
        magicAtSnapshot = configValue("MAGIC_NUMBER");
        saveAtSnapshot = configValue("ACTUAL_SAVE");
        ASSERT_FALSE(saveAtSnapshot.empty()) << "the chapter's set-up saved";
        snapshot = fs::temp_directory_path() / ("umbrane-whole-game-" + std::to_string(::getpid()));
        fs::remove_all(snapshot);
        fs::copy(userPath, snapshot, fs::copy_options::recursive);
        secondRunSnapshot = true;
    }

    // Everything the process held goes; a new start finds the kept folder's files in its user path.
    void restartWithKeptFolder()
    {
        TearDown();
        SetUp();
        ASSERT_FALSE(IsSkipped());
        fs::copy(snapshot, userPath, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Engine::getInstance()->config.replaceContent(readWholeFile(userPath + "config.txt"));
        startAchievements();
        fs::remove_all(snapshot);
    }

    // The chapters of the table as MAGIC_NUMBER and SECRETS write them.
    static std::string chaptersOfTable()
    {
        ProgressBits bits;
        for (const ChapterRoute& route : kRoutes)
            bits.set(route.chapter - 1);
        return bits.format();
    }

    // The secret handlers record what was found, and the achievements match the record.
    void checkSecretsAndAchievements(const std::string& expected)
    {
        const std::string secrets = configValue("SECRETS");
        std::set<std::string> unlocked;
        std::ifstream file(userPath + "achievements.txt");
        for (std::string line; std::getline(file, line);)
        {
            if (!line.empty())
            {
                EXPECT_TRUE(unlocked.insert(line).second) << line << " recorded twice";
            }
        }
        EXPECT_EQ(secrets, expected);
        std::set<std::string> wanted;
        const ProgressBits found = ProgressBits::parse(secrets);
        for (int n = 1; n <= 14; ++n)
            if (found.test(n - 1))
                wanted.insert("A" + std::to_string(n));
        EXPECT_EQ(unlocked, wanted);
    }

    // Every save written reads back and writes the very text it was read from.
    void checkEverySave(size_t atLeast) { EXPECT_GE(expectEverySaveReloads(userPath + "save"), atLeast); }

    bool died = false;
    bool secondRunSnapshot = false;
    fs::path snapshot;
    std::string secretsAtSnapshot, magicAtSnapshot, saveAtSnapshot;
};

TEST_F(WholeGameTest, FromNewGameThroughEveryChapterThenOnFromASaveAfterARestart)
{
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(throughTheStartText());
    screenshot("whole_game_menu");
    ASSERT_NO_FATAL_FAILURE(chooseFirstRow(kNewGameText));
    // Chapter 1's words are registered by the first new game.
    watch("INEWGAME1");
    ASSERT_NO_FATAL_FAILURE(waitForSetUp(1));
    ASSERT_NO_FATAL_FAILURE(playFrom(0));
    // After the good verdict the last way out leads into the black of the ending.
    steps(kStepsBeforeMenu);
    EXPECT_FALSE(inGame);
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 1.0f) << "the ending is black for good";

    EXPECT_EQ(configValue("MAGIC_NUMBER"), chaptersOfTable());
    EXPECT_EQ(deaths(), 1);
    checkSecretsAndAchievements(chaptersOfTable());
    checkEverySave(std::size(kRoutes));
    ASSERT_TRUE(secondRunSnapshot);
    std::printf("first run %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

    // The second run: a new process, the kept config and saves, Continue from the main menu.
    ASSERT_NO_FATAL_FAILURE(restartWithKeptFolder());
    EXPECT_EQ(configValue("ACTUAL_SAVE"), saveAtSnapshot);
    ASSERT_NO_FATAL_FAILURE(throughTheStartText());
    ASSERT_NO_FATAL_FAILURE(chooseFirstRow(kContinueText));
    ASSERT_TRUE(stepUntil([&] { return timesFired("LOADLASTSAVE") > 0 && player() && inGame; }, 600));
    EXPECT_EQ(configValue("MAGIC_NUMBER"), magicAtSnapshot);
    EXPECT_EQ(configValue("SECRETS"), secretsAtSnapshot);
    EXPECT_EQ(deaths(), 1);
    const SceneObject* start = SceneManager::getInstance()->getObject("STARTPOS");
    ASSERT_NE(start, nullptr);
    EXPECT_LT(positionOf(player()).distance(positionOf(start)), 2.0f) << "back where the save was made";
    size_t from = 0;
    while (from < std::size(kRoutes) && kRoutes[from].chapter != kSecondRunChapter)
        ++from;
    ASSERT_LT(from, std::size(kRoutes)) << "the second run's chapter is in the table";
    ASSERT_NO_FATAL_FAILURE(playFrom(from));
    EXPECT_EQ(configValue("MAGIC_NUMBER"), chaptersOfTable());
    EXPECT_EQ(deaths(), 1);
    checkSecretsAndAchievements(chaptersOfTable());
    checkEverySave(1);
    std::printf("both runs %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}
} // namespace
