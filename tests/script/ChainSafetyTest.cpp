/*
 * Runs script chains that remove their owner, free themselves or are cut in the middle, and checks
 * that nothing behind that point fires. The object tests put a chain on the floor and step the
 * world; the global ones hand it to the physics module. What fired is read from a shared log,
 * which the loops clear before each script.
 */
#include "script/ScriptTestSupport.h"

#include <memory>

namespace {
// A floor with the script under test and a crate on it, so the contact gates open.
class ChainSafetyTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        floor = addBox(0, 0, 100, 5, 0);
        crate = addBox(0, 10, 5, 5, 1);
    }
    SceneObject* floor = nullptr;
    SceneObject* crate = nullptr;
};

// Every way the update can reach a callback: passed on, from a counter's tick, through the gates.
const char* const kPathsToTheCallback[] = {
    "KILLOWNER A",
    "LOCK KILLOWNER A",
    "LOCK DELAY 2 KILLOWNER A",
    "DELAY 2 KILLOWNER A",
    "DELAYORKEY 3 KILLOWNER A",
    "TRIGGER KILLOWNER A",
    "STRIGGER KILLOWNER A",
    "TRIGGER LOCK DELAY 3 UNLOCK KILLOWNER A",
};
} // namespace

TEST_F(ChainSafetyTest, ACallbackThatRemovesItsOwnerEndsTheChainThere)
{
    for (const char* script : kPathsToTheCallback)
    {
        SCOPED_TRACE(script);
        firedLog().clear();
        floor->addAddition(parseScript(script));
        floor->addAddition(parseScript("B"));
        steps(6);
        // lastB stays 0 when the owner dies in its first update, before B has had a turn, so the
        // strict comparison below holds then too.
        int killedAt = 0, lastB = 0, kills = 0;
        for (const Fired& fired : firedLog())
        {
            if (fired.word == "KILLOWNER")
            {
                killedAt = fired.step;
                ++kills;
            }
            if (fired.word == "B")
                lastB = fired.step;
            EXPECT_NE(fired.word, "A");
        }
        EXPECT_EQ(kills, 1);
        // The owner's other additions stop with it.
        EXPECT_LT(lastB, killedAt);
        EXPECT_FALSE(SceneManager::getInstance()->hasObject(floor));
        // The old floor is gone and the crate may have dropped, so the next script needs both set
        // up anew.
        floor = addBox(0, 0, 100, 5, 0);
        placeAt(crate, 0, 10);
    }
}

TEST_F(ChainSafetyTest, ACallbackThatFreesItsOwnGlobalChainAtOnceIsSafe)
{
    const char* const scripts[] = {"KILLCHAIN A",
                                   "LOCK KILLCHAIN A",
                                   "DELAY 2 KILLCHAIN A",
                                   "LOCK DELAY 2 KILLCHAIN A",
                                   "DELAYORKEY 3 KILLCHAIN A",
                                   "LOCK A UNLOCK KILLCHAIN B"};
    for (const char* script : scripts)
    {
        SCOPED_TRACE(script);
        firedLog().clear();
        physicsModule->addScript(parseScript(script));
        steps(5);
        EXPECT_TRUE(physicsModule->globalScripts.empty());
        EXPECT_EQ(firedText().find("B@"), std::string::npos);
        EXPECT_EQ(
            std::count_if(firedLog().begin(), firedLog().end(), [](const Fired& f) { return f.word == "KILLCHAIN"; }),
            1);
    }
}

TEST_F(ChainSafetyTest, CuttingAChainKeepsThePartInFront)
{
    std::unique_ptr<CallbackAdd> head(parseScript("A B C"));
    // Deleting B has to clear A's link to it, or the update below would pass on to a freed
    // element.
    delete head->getNext();
    EXPECT_EQ(head->getNext(), nullptr);
    head->update(nullptr);
    EXPECT_EQ(firedText(), "A@1");
}

TEST_F(ChainSafetyTest, RemoveScriptInAnObjectScriptRemovesNothing)
{
    // REMOVESCRIPT passes on, so B still fires. The LOCK lets the object's chain through once,
    // while C, a global chain, fires in both steps.
    floor->addAddition(parseScript("LOCK A REMOVESCRIPT B"));
    physicsModule->addScript(parseScript("C"));
    steps(2);
    EXPECT_EQ(firedText(), "A@1 B@1 C@1 C@2");
    EXPECT_EQ(physicsModule->globalScripts.size(), 1u);
}
