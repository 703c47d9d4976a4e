#include "script/ScriptTestSupport.h"

#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/TipMessageAdd.h"

#include <memory>

namespace {
// A script text and the record its fresh chain writes: the record shows every element, its
// arguments and flags, and where the chain ends.
struct ParseCase
{
    const char* script;
    const char* record;
};

const ParseCase kParseCases[] = {
    // Only the single blank separates words.
    {"A  B", "3 1 A 1 3 0  1 3 1 B 0 "},
    {"A B ", "3 1 A 1 3 1 B 0 "},
    {" A", "3 0  1 3 1 A 0 "},
    {"A\tB", "3 3 A\tB 0 "},
    {"TIP -1", "24 4294967295 0 "},
    {"NAME door X Y", "6 4 door "},
    {"TRIGGER -P", "4 0 1 0 "},
    {"TRIGGER -P LOCK CH2TH1", "4 0 1 1 9 0 1 3 6 CH2TH1 0 "},
    {"TRIGGER LOCK", "4 0 0 1 9 0 0 "},
    {"STRIGGER A", "5 0 1 3 1 A 0 "},
    {"OBSCURED -O A", "18 0 1 1 3 1 A 0 "},
    {"OBSCURED", "18 0 0 0 "},
    // SOUND's flags count only when at least two words follow its file.
    {"SOUND x.wav -P", "19 x.wav 128 1 3 2 -P 0 "},
    {"SOUND x.wav -P A", "19 x.wav -1 1 3 1 A 0 "},
    {"SOUND x.wav -V 60", "19 x.wav 60 0 "},
    {"SOUND x.wav -V 60 -P A", "19 x.wav -1 1 3 1 A 0 "},
    {"SOUND x.wav -V 60 -P", "19 x.wav -1 0 "},
    {"SOUND x.wav -V", "19 x.wav 128 1 3 2 -V 0 "},
    {"SOUNDSOURCE lap.wav -V 30 A", "13 lap.wav 30 1 3 1 A 0 "},
    {"SOUNDSOURCE lap.wav -P A", "13 lap.wav 128 1 3 2 -P 1 3 1 A 0 "},
    {"MOVSOUND m.wav -V 40", "12 m.wav 40 0 "},
    {"VSOUND v.wav", "26 v.wav 128 0 "},
    {"SQUEAK a.wav", "20 a.wav a.wav 0 "},
    {"SQUEAK a.wav b.wav A", "20 a.wav b.wav 1 3 1 A 0 "},
    {"CREAK c.wav d.wav", "21 c.wav d.wav 0 "},
    // A keyword that stands last keeps its defaults and ends the chain; an empty file name is
    // written as a placeholder so the record stays readable.
    {"A DELAY", "3 1 A 1 10 0 0 0 "},
    {"A SOUND", "3 1 A 1 19 - 128 0 "},
    {"DELAY x A", "10 0 0 1 3 1 A 0 "},
    {"DELAY 25 A", "10 25 25 1 3 1 A 0 "},
    {"DELAYORKEY 60000 A", "25 60000 60000 1 3 1 A 0 "},
    {"AMBIENT 0.05", "22 0.05 0 "},
    {"DAMAGE -5 EVILDAMAGE 7", "30 -5 1 31 7 0 "},
    {"UP x", "7 1 x 0 "},
    {"REVERSE lift SCRATCH NULL", "8 4 lift 1 27 4 NULL 0 "},
    {"LOOKAT door SETLOCK door", "28 4 door 1 29 4 door 0 "},
    {"REMOVEJOINTAT gate UNLOCK", "32 4 gate 1 11 0 "},
    {"AFTER CH8END LOCK A", "33 6 CH8END 0 1 9 0 1 3 1 A 0 "},
    // Keywords are matched exactly: these are callback words.
    {"lock sound", "3 4 lock 1 3 5 sound 0 "},
};
} // namespace

TEST_F(ScriptTest, ScriptTextBuildsItsChain)
{
    for (const ParseCase& c : kParseCases)
    {
        std::unique_ptr<CallbackAdd> head(parseScript(c.script));
        EXPECT_EQ(recordOf(head.get()), c.record) << '"' << c.script << '"';
    }
}

TEST_F(ScriptTest, ParsedElementsHoldTheirValues)
{
    std::unique_ptr<CallbackAdd> tip(parseScript("TIP -1"));
    EXPECT_EQ(dynamic_cast<TipMessageAdd&>(*tip).argument, 4294967295u);

    std::unique_ptr<CallbackAdd> name(parseScript("NAME door X Y"));
    EXPECT_EQ(dynamic_cast<ObjectNameAdd&>(*name).getName(), "door");
    EXPECT_EQ(name->getNext(), nullptr);

    std::unique_ptr<CallbackAdd> twoBlanks(parseScript("A  B"));
    auto& empty = dynamic_cast<CustomCallbackAdd&>(*twoBlanks->getNext());
    EXPECT_EQ(empty.getName(), "");
    EXPECT_FALSE(empty.hasCallable());
    EXPECT_EQ(empty.getPrev(), twoBlanks.get());
}

TEST_F(ScriptTest, AnEmptyTextGivesAnElementThatDoesNothing)
{
    testing::internal::CaptureStdout();
    std::unique_ptr<CallbackAdd> head(parseScript(""));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("!elems.empty()"), std::string::npos);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(recordOf(head.get()), "3 0  0 ");
    ScriptWords none;
    EXPECT_EQ(createCallbackAdd(none), nullptr);
}

TEST_F(ScriptTest, ContainsFindsEveryElementOfTheChain)
{
    std::unique_ptr<CallbackAdd> head(parseScript("LOCK DELAY 3 A"));
    std::unique_ptr<CallbackAdd> other(parseScript("A"));
    EXPECT_TRUE(head->contains(head.get()));
    EXPECT_TRUE(head->contains(head->getNext()->getNext()));
    EXPECT_FALSE(head->contains(other.get()));
    EXPECT_FALSE(head->getNext()->contains(head.get()));
}
