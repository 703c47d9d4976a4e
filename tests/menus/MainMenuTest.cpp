/*
 * Checks the main menu: its rows, the statistics in the corners, the panel beside it and the
 * actions behind its buttons. The menu lives in mainMenuFrame and the current side panel in
 * subMenuFrame, both registered with the input module, so two frames are expected whenever the
 * menu is up. The tests build the menu from a config, click rows by their text and look at the
 * frames, menuLock and the running scripts.
 */
#include "MenuTestSupport.h"

#include "menus/ChapterSelectMenu.h"
#include "menus/MainMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/WebPagePanel.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"

namespace {
// Building the menu can load a save into the SceneManager, so the scene has to go before the base
// fixture takes down the rest.
class MainMenuTest : public MenuTest
{
protected:
    void TearDown() override
    {
        SceneManager::destroy();
        MenuTest::TearDown();
    }
    // The buttons from the top of the screen down.
    std::vector<std::string> rowsFromTop() const
    {
        std::vector<ShownText> shown = textsIn(mainMenuFrame);
        // A larger bottom is higher on the screen. Texts without a button, such as the statistics
        // and the version, are left out afterwards.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const ShownText& a, const ShownText& b) { return a.bottom > b.bottom; });
        std::vector<std::string> rows;
        for (const ShownText& s : shown)
            if (s.button)
                rows.push_back(s.text);
        return rows;
    }
};

TEST_F(MainMenuTest, RowsReadFromTheTopAndTheFirstContinuesOnlyAReadableSave)
{
    const struct
    {
        const char* config;
        bool writeSave;
        const char* first;
    } cases[] = {
        {"", false, "T1"},
        {"ACTUAL_SAVE save2026-12-18_12;00;00.kdm\r\n", true, "T21"},
        {"ACTUAL_SAVE missing.kdm\r\n", false, "T1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config);
        // Drops the scene cached by the pass before. Without this the third case would still find
        // the save of the second in the cache.
        SceneManager::destroy();
        start(c.config);
        const std::string savePath = TestEnvironment::folder() + "save/save2026-12-18_12;00;00.kdm";
        // The file has to exist before the menu is built, since building decides whether the first
        // row is T21, which continues, or T1, which starts anew.
        if (c.writeSave)
            TestEnvironment::writeFile("save/save2026-12-18_12;00;00.kdm", compressScene("0 0 "));
        buildMainMenu();
        EXPECT_EQ(rowsFromTop(), (std::vector<std::string>{c.first, "T75", "T2", "T174", "T3", "T4"}));
        // The cache is asked with a backslash in the path, although the file was written with a
        // forward slash.
        EXPECT_EQ(SceneManager::getInstance()->cachedScene(userPath + "save\\save2026-12-18_12;00;00.kdm") != nullptr,
                  c.writeSave)
            << "a save to continue is already in the scene cache";
    }
}

TEST_F(MainMenuTest, StatisticsLinesAtTheBottomCorners)
{
    // The secrets number is the count of ones: "1x1?" gives 2 because its other characters add
    // nothing, and the 20 digits of the last case give 15. A DEATHS value that is missing or not a
    // number shows as 0. T321 appears only at 15 of 15.
    const struct
    {
        const char* config;
        const char* secrets;
        bool complete;
        const char* deaths;
    } cases[] = {
        {"", "T320 0/15", false, "T383 0"},
        {"SECRETS 000000000000011\r\nDEATHS 7\r\n", "T320 2/15", false, "T383 7"},
        {"SECRETS 111111111111111\r\nDEATHS 12\r\n", "T320 15/15", true, "T383 12"},
        // Damaged values count as nothing found and nobody dead.
        {"SECRETS 1x1?\r\nDEATHS many\r\n", "T320 2/15", false, "T383 0"},
        {"SECRETS 11111111111111100000\r\n", "T320 15/15", true, "T383 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config);
        start(c.config);
        buildMainMenu();
        const ShownText secrets = findText(mainMenuFrame, c.secrets);
        // The position checks below, and the right edge used for T321, need this object.
        ASSERT_NE(secrets.object, nullptr);
        EXPECT_EQ(secrets.left, 0.0f);
        EXPECT_EQ(secrets.bottom, 20.0f);
        const ShownText complete = findText(mainMenuFrame, "T321");
        EXPECT_EQ(complete.object != nullptr, c.complete);
        if (complete.object)
        {
            EXPECT_EQ(complete.bottom, 20.0f);
            // The start of T321 depends on the width of the secrets text, so it is compared with
            // that text's right edge and not with a fixed number.
            EXPECT_EQ(complete.left, secrets.object->graphics->right()) << "it goes on from the secrets line";
        }
        const ShownText deaths = findText(mainMenuFrame, c.deaths);
        ASSERT_NE(deaths.object, nullptr);
        EXPECT_EQ(deaths.left, 0.0f);
        EXPECT_EQ(deaths.bottom, 40.0f);
        const ShownText version = findText(mainMenuFrame, "v10");
        EXPECT_EQ(version.left, 1220.0f);
        EXPECT_EQ(version.bottom, 20.0f);
    }
}

TEST_F(MainMenuTest, MenuSitsAtTheRightWithTheWebPagePanelBeside)
{
    buildMainMenu();
    ASSERT_NE(mainMenuFrame, nullptr);
    EXPECT_EQ(mainMenuFrame->graphics->left(), 850.0f);
    EXPECT_EQ(mainMenuFrame->graphics->bottom(), 250.0f);
    ASSERT_NE(subMenuFrame, nullptr);
    EXPECT_EQ(subMenuFrame->graphics->left(), 50.0f);
    // A build without a web address shows the panel empty: neither the line nor the link.
    EXPECT_EQ(findText(subMenuFrame, "T54 ").object, nullptr);
    EXPECT_TRUE(buttonTexts(subMenuFrame).empty());
    EXPECT_NE(subMenuFrame->graphics, nullptr) << "the panel itself stays";
    const ShownText first = findText(mainMenuFrame, "T1");
    // The centre at 1050 lies 200 to the right of the menu's left edge at 850.
    EXPECT_EQ(first.left + first.object->graphics->width() / 2, 1050.0f) << "rows are centred";
}

TEST_F(MainMenuTest, AWebPageShowsItsLineAndALinkNamedAfterItsHost)
{
    // The address and host are passed in directly, so the filled panel can be tested whatever
    // address the build has.
    buildWebPagePanel({"https://umbrane.example/news", "umbrane.example"});
    ASSERT_NE(subMenuFrame, nullptr);
    const ShownText line = findText(subMenuFrame, "T54 ");
    ASSERT_NE(line.object, nullptr);
    EXPECT_EQ(buttonTexts(subMenuFrame), std::vector<std::string>{"umbrane.example"});
    EXPECT_LT(findText(subMenuFrame, "umbrane.example").bottom, line.bottom) << "the link is under the line";
}

TEST_F(MainMenuTest, EachButtonReplacesTheOnePanelBesideTheMenu)
{
    buildMainMenu();
    // Capturing starts after the menu is built, so anything printed comes from swapping panels,
    // and no output at all is accepted.
    testing::internal::CaptureStdout();
    // T2 and T75 come twice, so a panel is also opened again after others have taken its place.
    for (const char* row : {"T75", "T2", "T174", "T3", "T2", "T75"})
    {
        SCOPED_TRACE(row);
        clickText(mainMenuFrame, row);
        ASSERT_NE(subMenuFrame, nullptr);
        // One frame is the menu and one the panel; a third would mean the old panel was not
        // removed.
        EXPECT_EQ(input->frames.size(), 2u);
        EXPECT_TRUE(input->hasFrame(subMenuFrame));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(MainMenuTest, RemovingEveryFrameLeavesNoReferenceBehind)
{
    buildMainMenu();
    // Removal must also null both global pointers, or the next build would work with frames that
    // are gone.
    input->removeAllFrames();
    EXPECT_EQ(mainMenuFrame, nullptr);
    EXPECT_EQ(subMenuFrame, nullptr);
    testing::internal::CaptureStdout();
    buildMainMenu();
    buildOptionsMenu();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The options panel has taken the place of the one built along with the menu, so the count
    // stays at two.
    EXPECT_EQ(input->frames.size(), 2u);
}

TEST_F(MainMenuTest, QuitEndsTheFrameLoop)
{
    buildMainMenu();
    // Makes sure the loop was still running, so that the false below can only come from the click.
    ASSERT_TRUE(Engine::getInstance()->running);
    clickText(mainMenuFrame, "T4");
    EXPECT_FALSE(Engine::getInstance()->running);
}

TEST_F(MainMenuTest, StartActionsRunOnceUntilTheMenuIsBuiltAgain)
{
    // An action that returns true closes the lock. One that returns false leaves it open, so
    // another start can be tried. With the lock already closed the action is not called at all,
    // and its result plays no part.
    const struct
    {
        bool locked;
        bool starts;
        int runs;
        bool lockedAfter;
    } cases[] = {{false, true, 1, true}, {false, false, 1, false}, {true, true, 0, true}};
    for (const auto& c : cases)
    {
        // Set anew in each pass, as the first case leaves the lock closed.
        menuLock = c.locked;
        int runs = 0;
        runStartAction([&] {
            ++runs;
            return c.starts;
        });
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(menuLock, c.lockedAfter);
    }
}

TEST_F(MainMenuTest, NewGameStartsChapterOnesIntroOnceAndLeavesTheMenuUpUntilItsFade)
{
    buildMainMenu();
    clickText(mainMenuFrame, "T1");
    EXPECT_TRUE(menuLock);
    EXPECT_TRUE(running("CH1REF"));
    EXPECT_TRUE(input->hasFrame(mainMenuFrame));
    // The count after the first click is the reference, so the test does not depend on how many
    // scripts the intro starts, only on the second click adding none.
    const size_t scripts = PhysicsModule::getInstance()->globalScripts.size();
    clickText(mainMenuFrame, "T1");
    EXPECT_EQ(PhysicsModule::getInstance()->globalScripts.size(), scripts);
}
} // namespace
