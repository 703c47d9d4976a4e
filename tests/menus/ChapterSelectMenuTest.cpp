/*
 * Checks which chapters the selection panel opens for a given saved progress, and what a click on
 * a row starts. Each test hands a config to start() before building the panel, then reads the rows
 * back from subMenuFrame. Open rows are white buttons, the others plain grey text.
 */
#include "MenuTestSupport.h"

#include "menus/ChapterSelectMenu.h"

namespace {
// The title texts of chapters 1 to 15.
const char* const kTitles[] = {"T9",   "T76",  "T113", "T103", "T147", "T151", "T211", "T239",
                               "T248", "T249", "T261", "T262", "T263", "T264", "T265"};

TEST_F(MenuTest, ChaptersOpenOneAfterTheOtherAndShowTheirSecrets)
{
    // The digits are read from the right, so the last one belongs to chapter 1. In the second case
    // chapters 1 and 2 are done, which opens 3, and the third digit from the right marks the
    // secret of chapter 3. A lone 1 in fifth place opens chapter 6, T151, while chapter 1 needs
    // nothing before it.
    const struct
    {
        const char* config;
        std::vector<std::string> buttons;
    } cases[] = {
        {"", {"T9"}},
        {"MAGIC_NUMBER 000000000000011\r\nSECRETS 000000000000100\r\n", {"T9", "T76", "T113 (S)"}},
        // Only the chapter just before counts.
        {"MAGIC_NUMBER 000000000010000\r\n", {"T9", "T151"}},
        // A secret of a chapter not reached does not show.
        {"MAGIC_NUMBER 000000000000001\r\nSECRETS 111111111111111\r\n", {"T9 (S)", "T76 (S)"}},
        {"MAGIC_NUMBER 111111111111111\r\n",
         {"T9", "T76", "T113", "T103", "T147", "T151", "T211", "T239", "T248", "T249", "T261", "T262", "T263", "T264",
          "T265"}},
        {"MAGIC_NUMBER broken\r\n", {"T9"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config);
        start(c.config);
        buildChapterSelectMenu();
        ASSERT_NE(subMenuFrame, nullptr);
        EXPECT_EQ(buttonTexts(subMenuFrame), c.buttons);
        const std::vector<ShownText> rows = textsIn(subMenuFrame);
        // Must stop the test on failure, since the loop below uses the row index in kTitles, which
        // has 15 entries.
        ASSERT_EQ(rows.size(), 15u);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Compares only the start, because an open row may end in " (S)"; a grey one must
            // equal its title exactly.
            EXPECT_EQ(rows[i].text.substr(0, std::string(kTitles[i]).size()), kTitles[i]);
            EXPECT_EQ(rows[i].left, 100.0f);
            // Chapter 1 sits at 624 and chapter 15 at 260.
            EXPECT_EQ(rows[i].bottom, 50.0f + 600.0f - (i + 1) * 26.0f) << "one column, chapter 1 at the top";
            if (rows[i].button)
                EXPECT_TRUE(rows[i].isWhite());
            else
            {
                EXPECT_TRUE(rows[i].isGrey());
                EXPECT_EQ(rows[i].text, kTitles[i]);
            }
        }
    }
}

TEST_F(MenuTest, ChapterRowStartsItsChapterAndGreyRowsDoNothing)
{
    start("MAGIC_NUMBER 000000000000011\r\n");
    buildChapterSelectMenu();
    // Chapter 4 is still closed with two chapters done, so its row has no button and the click
    // goes to the text object.
    click(findText(subMenuFrame, "T103").object);
    EXPECT_FALSE(menuLock);
    EXPECT_EQ(PhysicsModule::getInstance()->globalScripts.size(), 0u);
    clickText(subMenuFrame, "T113");
    EXPECT_TRUE(menuLock);
    EXPECT_TRUE(running("CHAPTER3INTRO"));
    EXPECT_TRUE(running("CHECKINGFORPLAYERDEATH"));
    // Started once: chapter 1's row now does nothing.
    clickText(subMenuFrame, "T9");
    // CH1REF is the script that starting chapter 1 would run; the lock set by the first start
    // keeps it out.
    EXPECT_FALSE(running("CH1REF"));
    EXPECT_EQ(PhysicsModule::getInstance()->globalScripts.size(), 2u);
}
} // namespace
