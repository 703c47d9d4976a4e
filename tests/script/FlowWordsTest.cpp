#include "script/ScriptTestSupport.h"

#include "core/Engine.h"
#include "core/Language.h"
#include "input/InputModule.h"
#include "sceneManager/So_Addons/LockAdd.h"

namespace {
// A named plate that the crate can be lifted off and put back on.
class FlowWordsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        plate = addBox(0, 0, 100, 5, 0);
        plate->addAddition(parseScript("NAME plate"));
        crate = addBox(0, 300, 5, 5, 1);
    }

    // A fresh touch of the plate.
    void touch()
    {
        placeAt(crate, 0, 300);
        steps(1);
        placeAt(crate, 0, 10);
        steps(3);
    }

    std::vector<std::pair<std::string, int>> played() const
    {
        std::vector<std::pair<std::string, int>> list;
        for (const SoundEvent& event : sounds)
            if (event.kind == SoundEvent::Play)
                list.emplace_back(event.name, event.volume);
        return list;
    }

    SceneObject* plate = nullptr;
    SceneObject* crate = nullptr;
};
} // namespace

TEST_F(FlowWordsTest, SetLockDisarmsTheNamedObjectUntilSomethingUnlocksIt)
{
    plate->addAddition(parseScript("TRIGGER LOCK A"));
    physicsModule->addScript(parseScript("LOCK SETLOCK plate SETLOCK nobody B"));
    steps(1);
    EXPECT_EQ(firedText(), "B@1");
    touch();
    EXPECT_EQ(firedLog().size(), 1u);

    // The level logic's way back: unlock the LOCK it finds by its type code.
    for (auto* element = static_cast<CallbackAdd*>(plate->additions.back()); element; element = element->getNext())
        if (element->type == LockAdd::kType)
            element->unlock();
    touch();
    EXPECT_EQ(firedLog().size(), 2u);
    EXPECT_EQ(firedLog().back().word, "A");
}

TEST_F(FlowWordsTest, SoundsPlayAtTheirVolumes)
{
    startSounds();
    // Heard from afar, the speaker's place gives a volume below full.
    SceneObject* speaker = addBox(300, 0, 5, 5, 0);
    speaker->addAddition(parseScript("LOCK SOUND whisp.wav SOUND anxiety7.wav -V 60 SOUND whisp.wav -V 60 -P A"));
    physicsModule->addScript(parseScript("LOCK SOUND whisp.wav -P A"));
    steps(2);
    int far = SoundManager::getInstance()->volumeAt(300, 0, 0);
    ASSERT_GT(far, 0);
    ASSERT_LT(far, 128);
    // The global -P sound has no owner to be heard from: it is not played, the chain goes on.
    EXPECT_EQ(played(),
              (std::vector<std::pair<std::string, int>>{{"whisp.wav", 128}, {"anxiety7.wav", 60}, {"whisp.wav", far}}));
    EXPECT_EQ(firedText(), "A@1 A@1");
}

TEST_F(FlowWordsTest, ATipRingsTheBellAndTipMinusOneClearsItSilently)
{
    startSounds();
    languageTexts.assign(80, "a tip");
    InputModule* input = InputModule::getInstance();
    Engine::getInstance()->addModule(input);
    physicsModule->addScript(parseScript("LOCK TIP 77 DELAY 3 TIP -1"));
    steps(1);
    EXPECT_NE(input->tipFrame, nullptr);
    steps(3);
    EXPECT_EQ(input->tipFrame, nullptr);
    EXPECT_EQ(played(), (std::vector<std::pair<std::string, int>>{{"minibell.wav", 128}}));
}

// AFTER waits for a word fired anywhere: here a global script's, as a chapter's logic fires it.
TEST_F(FlowWordsTest, AfterPassesOnOnceItsWordHasFiredAndForgetsItWithTheScene)
{
    plate->addAddition(parseScript("AFTER B LOCK A"));
    SceneObject* ticker = addBox(300, 0, 5, 5, 0);
    ticker->addAddition(parseScript("AFTER B C"));
    steps(5);
    EXPECT_EQ(firedText(), "") << "nothing has fired B yet";
    physicsModule->addScript(parseScript("LOCK DELAY 3 B"));
    steps(6);
    // The objects' scripts run before the global ones, so the word is heard in the next step; from
    // then on the chain runs at every update, unless a LOCK behind AFTER makes it once.
    EXPECT_EQ(firedText(), "B@8 A@9 C@9 C@10 C@11");

    // A scene built afresh has not heard what fired in the one before it.
    SceneManager::getInstance()->removeAllObjects();
    firedLog().clear();
    SceneObject* fresh = addBox(0, 0, 100, 5, 0);
    fresh->addAddition(parseScript("AFTER B A"));
    steps(3);
    EXPECT_EQ(firedText(), "");
}
