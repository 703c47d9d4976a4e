/*
 * Checks the table that ties script words to callbacks, and the registry in which a parsed element
 * finds its callable. The table is compared with fixed places and with the registry's contents;
 * the other tests cover repeated registration, exact spelling and the moment of lookup. The
 * registry outlives any one scene manager, so words added by tests stay in it for the rest of the
 * process.
 */
#include "script/ScriptTestSupport.h"

#include "sceneManager/So_Addons/CustomCallbackAdd.h"

#include <memory>
#include <set>

namespace {
// Where each run of the table begins and ends, with the words that mark the seams.
struct Place
{
    size_t position; // counted from 1
    const char* word;
};

// Neighbouring entries pin a seam from both sides: one run ends at 23 with TALK27 and the next
// begins at 24 with CH1OBSCUR. A word inserted in the table moves every later place by one, so
// those numbers must change with it.
const Place kPlaces[] = {
    {1, "ZOOMIN"},          {23, "TALK27"},
    {24, "CH1OBSCUR"},      {25, "CH1OBSCURO"},
    {26, "XNXX"},           {29, "XNXX3"},
    {30, "CH1ENEMY1"},      {36, "CH1END"},
    {37, "REMOVEJOINT"},    {44, "REMOVESCRIPT"},
    {45, "REMOVEOBJECT"},   {46, "CHAPTER1"},
    {47, "CHAPTER2TEXT"},   {65, "CH2SPAWNMONSTERS2"},
    {66, "CHAPTER3TEXT"},   {185, "CH7SLIDE"},
    {186, "CHAPTER8TEXT"},  {231, "CH10DZ"},
    {232, "CHAPTER11TEXT"}, {238, "CHAPTER12TEXT"},
    {241, "CHAPTER15TEXT"}, {242, "CH12DECREASELIGHT"},
    {243, "CH12FLASH"},     {266, "CH12POR"},
    {303, "CH15TE2"},       {304, "SECRET15TALK"},
    {305, "CH15TE3"},       {331, "SECRET14"},
    {332, "CH10PERSON1"},   {344, "CH10PERSON13"},
};
} // namespace

TEST_F(ScriptTest, TheTableHoldsItsWordsInRegistrationOrder)
{
    std::set<std::string> distinct;
    for (const CallbackTableEntry& entry : kCallbackTable)
    {
        distinct.insert(entry.word);
        EXPECT_NE(entry.body, nullptr) << entry.word;
    }
    // A set drops duplicates, so a word listed twice would make this count smaller than the table.
    EXPECT_EQ(distinct.size(), kCallbackTableSize);
    for (const Place& place : kPlaces)
        EXPECT_STREQ(kCallbackTable[place.position - 1].word, place.word) << "place " << place.position;
}

// Without the fixture, whose own manager would have registered the table already.
TEST(CallbackTable, TheFirstSceneManagerRegistersTheTableAndLaterOnesNothing)
{
    TestEnvironment::reset();
    SceneManager::destroy();
    // Counted before any manager exists, so that the growth below is due to the table alone.
    size_t before = callbackRegistry.size();
    // Under ctest each test is a process of its own, so this manager is the process's first.
    bool first = !callbackTableRegistered();
    installCallbackTable();
    SceneManager::getInstance();
    if (first)
    {
        // Holds only for the first registration in the process; in a later one the words are
        // already present and the difference would be 0.
        EXPECT_EQ(callbackRegistry.size() - before, kCallbackTableSize);
    }
    for (const CallbackTableEntry& entry : kCallbackTable)
        EXPECT_EQ(callbackRegistry.count(entry.word), 1u) << entry.word;

    // Neither a second manager nor a direct call may add anything, so the size must stay as it is
    // here.
    size_t registered = callbackRegistry.size();
    SceneManager::destroy();
    SceneManager::getInstance();
    registerCallbacks();
    EXPECT_EQ(callbackRegistry.size(), registered);
    SceneManager::destroy();
    // The hook is static and would otherwise carry over to the next test in the process.
    SceneManager::registerCallbacks = nullptr;
}

TEST_F(ScriptTest, TheEngineRegistersNothingButTheTable)
{
    std::set<std::string> table;
    for (const CallbackTableEntry& entry : kCallbackTable)
        table.insert(entry.word);
    // Words registered by tests may be present when several tests share a process, so they are
    // left out of the comparison. A new test word has to be added here too.
    const std::set<std::string> testWords = {"A",         "B",         "C",     "INTRO", "INTRO1",
                                             "KILLOWNER", "KILLCHAIN", "SPAWN", "TWICE", "LATER",
                                             "BREAKVASE"};
    std::set<std::string> registered;
    for (const auto& entry : callbackRegistry)
        if (!testWords.count(entry.first))
            registered.insert(entry.first);
    EXPECT_EQ(registered, table);
}

TEST_F(ScriptTest, AWordIsFoundOnlyWithItsExactLetters)
{
    std::unique_ptr<CallbackAdd> upper(parseScript("ZOOMIN"));
    std::unique_ptr<CallbackAdd> lower(parseScript("zoomin"));
    // The cast to a reference throws if the parser built another type, so the unknown word is also
    // shown to yield an ordinary callback element.
    EXPECT_TRUE(dynamic_cast<CustomCallbackAdd&>(*upper).hasCallable());
    EXPECT_FALSE(dynamic_cast<CustomCallbackAdd&>(*lower).hasCallable());

    // A do-nothing element still passes on.
    physicsModule->addScript(parseScript("zoomin A"));
    steps(2);
    EXPECT_EQ(firedText(), "A@1 A@2");
}

TEST_F(ScriptTest, ARepeatedRegistrationKeepsTheFirstAndSaysSo)
{
    registerCallback("TWICE", [](SceneObject*, So_Addition*) { firedLog().push_back({"first", 0}); });
    testing::internal::CaptureStdout();
    registerCallback("TWICE", [](SceneObject*, So_Addition*) { firedLog().push_back({"second", 0}); });
    EXPECT_NE(testing::internal::GetCapturedStdout().find("TWICE"), std::string::npos);
    // Null arguments are fine because both lambdas ignore them. The 0 in the log is the lambda's
    // own constant, not a step count.
    callbackRegistry["TWICE"](nullptr, nullptr);
    EXPECT_EQ(firedText(), "first@0");
}

TEST_F(ScriptTest, AnElementKeepsTheCallableItFoundWhenBuilt)
{
    std::unique_ptr<CallbackAdd> early(parseScript("LATER"));
    registerCallback("LATER", [](SceneObject*, So_Addition*) { firedLog().push_back({"LATER", 0}); });
    std::unique_ptr<CallbackAdd> late(parseScript("LATER"));
    // Built before the word was registered, this element has no callable and logs nothing. A
    // lookup at update time would give two entries instead of one.
    early->update(nullptr);
    late->update(nullptr);
    EXPECT_EQ(firedText(), "LATER@0");
}
