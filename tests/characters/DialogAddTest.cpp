// Dialogs: what the person's character is made to say when it touches their owner, and their record.
#include "characters/CharacterTestSupport.h"

#include "core/Language.h"
#include "graphicsModule/RecordCheck.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/TestPlayer.h"

namespace {
// Drives a dialog fixed to a box the character can stand in, and reads the outcome from the
// character's line queue and text timer. SetUp stands the character on a floor at x = 0 and swaps
// the global language texts for twelve known ones; addDialog then puts a dialog where the
// character already is. Steps are the clock: one adds the lines, a later one speaks them. TearDown
// puts the saved texts back, as they are shared beyond this fixture.
class DialogAddTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        savedTexts = languageTexts;
        // Twelve entries make qq12 the last valid number (index 11) and qq13 the first beyond the
        // end; the last text differs from the rest so that a wrong index shows.
        languageTexts.assign(12, "a text");
        languageTexts[11] = "the twelfth text";
        addFloor();
        player = new TestPlayer();
        player->move(-TestPlayer::kStartX, kFloorTop + TestPlayer::kBodyRadius + 0.5f - TestPlayer::kStartY);
        SceneManager::getInstance()->addObject(player);
        steps(10);
    }
    void TearDown() override
    {
        languageTexts = savedTexts;
        CharacterTest::TearDown();
    }

    // A box the character walks through, holding the dialog; added after the character, so in a
    // step the character speaks before the dialog adds its lines.
    DialogAdd* addDialog(std::vector<DialogAdd::Line> lines, bool once, float x = 0)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, 40, 30, 30, 0, 0.5f, 0);
        // Touching is still detected without a contact response, but the box does not push the
        // character out.
        body->body->setCollisionFlags(body->body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        auto* trigger = new SceneObject(body, boxDrawing(30, 30, body), 0);
        auto* dialog = new DialogAdd(std::move(lines), once);
        trigger->addAddition(dialog);
        SceneManager::getInstance()->addObject(trigger);
        return dialog;
    }

    using Queue = std::deque<std::pair<std::string, int>>;
    TestPlayer* player = nullptr;
    std::vector<std::string> savedTexts;
};
} // namespace

TEST_F(DialogAddTest, ANumberedLineAndAPlainOneAreSpokenInOrderForTheirDurations)
{
    addDialog({{"qq12", 200}, {"a plain line", 100}}, true);
    steps(1);
    EXPECT_EQ(player->lines, (Queue{{"the twelfth text", 200}, {"a plain line", 100}}));
    EXPECT_EQ(player->textTimer, 0);
    steps(1);
    EXPECT_EQ(player->lines, (Queue{{"a plain line", 100}}));
    // The second step took the first line. After its 200 steps the second line has been taken too,
    // and its 100 stands at 99.
    steps(200);
    EXPECT_TRUE(player->lines.empty());
    EXPECT_EQ(player->textTimer, 99);
}

TEST_F(DialogAddTest, OnlyLongerQqLinesStandForLanguageTexts)
{
    struct Case
    {
        const char* line;
        const char* said;
    };
    // Numbers count from one, so qq1 is index 0. Anything else after the prefix, such as zero, a
    // negative, a non-number or an overflowing number, gives a single blank, while a bare qq or a
    // capital Q is plain text.
    const Case cases[] = {{"qq12", "the twelfth text"}, {"qq", "qq"}, {"q", "q"}, {"qq1", "a text"},
                          {"qq0", " "},                 {"qq13", " "}, {"qqx", " "}, {"qq-4", " "},
                          {"qq99999999999999", " "},    {"Qq12", "Qq12"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(DialogAdd::spokenText(c.line), c.said) << '"' << c.line << '"';
    addDialog({{"qq", 50}}, true);
    steps(1);
    EXPECT_EQ(player->lines, (Queue{{"qq", 50}}));
}

TEST_F(DialogAddTest, AOnceOnlyDialogSpeaksOverTheCharacterAndARepeatingOneWaitsForSilence)
{
    player->talk("busy", 300);
    steps(1);
    ASSERT_GE(player->textTimer, 0);
    DialogAdd* once = addDialog({{"at once", 20}}, true);
    DialogAdd* later = addDialog({{"when silent", 20}}, false, 10);
    steps(1);
    EXPECT_EQ(player->lines, (Queue{{"at once", 20}}));
    EXPECT_TRUE(once->used);
    steps(5);
    EXPECT_EQ(player->lines, (Queue{{"at once", 20}})) << "heard once only; the other waits";
    EXPECT_FALSE(later->used);

    // Silent again, still touching: the repeating one speaks, and again after each silence.
    int spoken = 0;
    // The rest of the 300 steps of the busy line and the 20 of the next pass first, which leaves
    // time for several rounds of 20.
    for (int step = 0; step < 800; ++step)
    {
        steps(1);
        if (!player->lines.empty() && player->lines.back().first == "when silent")
            ++spoken;
    }
    EXPECT_GE(spoken, 2);
    // Locking silences it; unlocking lets it speak again.
    later->lock();
    // The lock comes before the silence, since silence is what the repeating dialog waits for.
    player->stopTalk();
    steps(3);
    EXPECT_TRUE(player->lines.empty());
    later->unlock();
    steps(1);
    EXPECT_FALSE(player->lines.empty());
}

TEST_F(DialogAddTest, RecordsKeepTheirTextsWithBlanksAndAnEmptyDialogIsNone)
{
    // A text is preceded by its length, 14 for "a line, spaced", so blanks inside it do not end
    // it.
    for (const char* text : {"0 2 1 0 4 qq12 200 14 a line, spaced 100 ", "0 1 0 1 2 qq 5 ", "0 1 0 0 0  7 "})
        recordCheck::expectAdditionRoundTrip(text);
    std::istringstream empty("0 0 1 0 ");
    EXPECT_EQ(So_Addition::read(empty), nullptr);
    // In the fourth record the length 5 takes in "abc 7", which leaves no duration to read.
    for (const char* text : {"0 ", "0 1 ", "0 1 2 0 ", "0 1 0 0 5 abc 7 ", "0 1 0 0 4 abcd ", "0 -1 0 0 ",
                             "0 99999999 0 0 1 a 1 ", "0 1 0 0 5000 x 1 ", "0 1 0 0 1 a x "})
        recordCheck::expectCorruptAddition(text);
}
