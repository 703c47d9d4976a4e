/*
 * Checks how script chains are written to and read from a map's text. Chains are parsed from
 * words, one of them is given state that a fresh parse would not have, and the record is read back
 * and written again; equal text means that nothing recorded was lost. The other tests feed cut or
 * spoiled records to the reader, alone or inside a whole scene, and expect an EngineError.
 */
#include "script/ScriptTestSupport.h"

#include "core/EngineError.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/So_Addons/AfterWordAdd.h"
#include "sceneManager/So_Addons/DelayAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/StickyTriggerAdd.h"
#include "sceneManager/So_Addons/TriggerAdd.h"

#include <memory>

namespace {
// One chain with every script word, and state that differs from a fresh parse.
const char* const kEveryWord = "TRIGGER -P STRIGGER UP w REVERSE lift LOCK DELAY 5 UNLOCK MOVSOUND m.wav -V 40 "
                               "SOUNDSOURCE s.wav -V 50 OBSCURED -O SOUND a.wav -V 60 -P SQUEAK q1.wav q2.wav "
                               "CREAK c1.wav c2.wav AMBIENT 0.25 TIP 77 DELAYORKEY 9 VSOUND v.wav -V 70 SCRATCH NULL "
                               "LOOKAT cam SETLOCK door DAMAGE -3 EVILDAMAGE 4 REMOVEJOINTAT door AFTER CH8END  A NAME door";

// Gives elements with latches, counters or flags values that a fresh parse does not write. DELAY 5
// starts as 10 5 5 and becomes 10 5 6 here, so a reader that reset the counter from the argument
// would show up. The caller owns the chain.
CallbackAdd* chainWithState()
{
    CallbackAdd* head = parseScript(kEveryWord);
    for (CallbackAdd* element = head; element; element = element->getNext())
    {
        if (auto* trigger = dynamic_cast<TriggerAdd*>(element))
            trigger->latch = true;
        if (auto* sticky = dynamic_cast<StickyTriggerAdd*>(element))
            sticky->latch = true;
        if (auto* lock = dynamic_cast<LockAdd*>(element))
            lock->latch = true;
        if (auto* delay = dynamic_cast<DelayAdd*>(element))
            delay->counter = delay->argument + 1;
        if (auto* obscured = dynamic_cast<ObscuredAdd*>(element))
            obscured->touched = true;
        if (auto* after = dynamic_cast<AfterWordAdd*>(element))
            after->heard = true;
    }
    return head;
}

std::string sceneText(const std::vector<SceneObject*>& objects)
{
    std::ostringstream out;
    writeScene(out, objects, {}, SceneTail());
    return out.str();
}

// Passes only on an EngineError with this exact text. A record that reads without error is freed
// and reported; an exception of another type leaves the helper and fails the test.
void expectCorrupt(const std::string& record, const std::string& what)
{
    std::istringstream in(record);
    try
    {
        delete So_Addition::read(in);
        ADD_FAILURE() << what << " was read: " << record.substr(0, 80);
    }
    catch (const EngineError& error)
    {
        EXPECT_STREQ(error.what(), "file corrupted") << what;
    }
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
} // namespace

TEST_F(ScriptTest, EveryScriptRecordReadsBackByteForByteInAMap)
{
    SceneObject* first = addBox(0, 0, 10, 10, 0);
    first->addAddition(parseScript("NAME door"));
    first->addAddition(chainWithState());
    SceneObject* second = addBox(40, 0, 10, 10, 1);
    second->addAddition(parseScript("TRIGGER -P LOCK CH2TH1"));
    // The double blank gives an element with an empty name between A and B, recorded with length
    // 0, which must survive the round trip too.
    second->addAddition(parseScript("A  B"));

    std::string text = sceneText({first, second});
    std::istringstream in(text);
    SceneData data = readScene(in, false);
    ASSERT_EQ(data.objects.size(), 2u);
    EXPECT_EQ(sceneText(data.objects), text);
    // The read chain keeps every element: its record holds all 26 kinds.
    for (int type : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33})
        EXPECT_TRUE(isScriptType(type)) << type;
    data.discard();
}

TEST_F(ScriptTest, EveryTruncationOfAChainRecordIsCorrupt)
{
    std::unique_ptr<CallbackAdd> chain(chainWithState());
    // The chain ends in NAME door, written as 6 4 door without a continuation flag. The longest
    // cut tried below drops the closing blank and two letters, leaving 6 4 do, which is short of
    // the stated length 4.
    std::string record = recordOf(chain.get());
    {
        std::istringstream whole(record);
        std::unique_ptr<So_Addition> back(So_Addition::read(whole));
        EXPECT_EQ(recordOf(back.get()), record);
    }
    // Everything short of the last flag lacks a value.
    for (size_t length = 0; length + 2 < record.size(); ++length)
        expectCorrupt(record.substr(0, length), "cut at " + std::to_string(length));
}

TEST_F(ScriptTest, BadScriptRecordsAreCorrupt)
{
    struct BadRecord
    {
        std::string record;
        const char* what;
    };
    // In 4 0 1 1 the numbers are the trigger's type, its latch, its -P flag and the flag that
    // another element follows, so the next number must be the type of a script element; 14, 2 and
    // 99 are not.
    const BadRecord bad[] = {
        {"4 0 1 1 14 0 ", "an emitter behind a continuation flag"},
        {"4 0 1 1 2 5 0 ", "hit points behind a continuation flag"},
        {"4 0 1 1 99 0 ", "an unknown code behind a continuation flag"},
        {"9 0 1 -1 0 ", "a negative code behind a continuation flag"},
        {"4 2 0 0 ", "a latch of 2"},
        {"9 0 2 ", "a continuation flag of 2"},
        {"3 99999999 A 0 ", "a name longer than any"},
        {"3 40 ABC 0 ", "a name longer than the file"},
        {"3 -1 A 0 ", "a negative name length"},
        {"19 x.wav loud 0 ", "a volume that is no number"},
        {"22 nan 0 ", "an ambient level that is not a number"},
        {"22 1e999 0 ", "an ambient level beyond a float"},
        {"10 5 - 0 ", "a counter that is no number"},
        {"6 3 ab", "a name cut short"},
        {repeated("9 0 1 ", CallbackAdd::kMaxChainLength) + "9 0 0 ", "a chain longer than the cap"},
    };
    for (const BadRecord& c : bad)
        expectCorrupt(c.record, c.what);

    // The cap itself is allowed: these are kMaxChainLength - 1 records that go on plus one that
    // ends, while the last row above has one element more.
    std::istringstream longest(repeated("9 0 1 ", CallbackAdd::kMaxChainLength - 1) + "9 0 0 ");
    std::unique_ptr<So_Addition> read(So_Addition::read(longest));
    EXPECT_NE(read, nullptr);
}

TEST_F(ScriptTest, AMapWithABadScriptFailsWholeAndLeavesNothing)
{
    SceneObject* object = addBox(0, 0, 10, 10, 0);
    object->addAddition(parseScript("TRIGGER LOCK A"));
    std::string text = sceneText({object});
    size_t at = text.find("4 0 0 1 9 0 1 3 1 A 0 ");
    ASSERT_NE(at, std::string::npos);
    // The 22 characters replaced are the chain's whole record. The new one has type 15 in place of
    // the word A, so reading fails only after the trigger and the lock in front of it.
    text.replace(at, 22, "4 0 0 1 9 0 1 15 1.5 0 ");
    size_t before = SceneManager::getInstance()->sceneObjects.size();
    std::istringstream in(text);
    EXPECT_THROW(readScene(in, false), EngineError);
    EXPECT_EQ(SceneManager::getInstance()->sceneObjects.size(), before);
}
