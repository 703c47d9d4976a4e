#include "chapters/ChapterHarness.h"

#include "flow/ChapterSequence.h"
#include "flow/ProgressBits.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/DialogAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {
// Every object the chapter's words look up by name.
const char* const kNames[] = {"TH1",    "PLAT",   "H1",     "H2",     "H3",    "TH2",   "KOC",   "GRI",
                              "PUI",    "YEI",    "G1",     "G2",     "G3",    "G4",    "G6",    "G7",
                              "G10",    "G11",    "GATETEL", "GREENB", "BLUEB", "GREENC", "BLUEC", "LIGHTR",
                              "LIGHTB", "MOVE1",  "GATES",  "GATEND"};
} // namespace

class Chapter4WalkTest : public ChapterTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        if (IsSkipped())
            return;
        if (!callbackRegistry.count("CHAPTER4"))
            registerChapter4Callbacks();
        for (const char* word : {"CH4TH1", "CH4TH2", "CH4BEAT", "CH4SPAWN", "CH4END", "SECRET4"})
            watch(word);
        ASSERT_TRUE(startChapter(4));
        // The walk skips the fights: nothing the enemies do may end it.
        character()->statistics.armour = 100;
    }

    // Steps through a white-screen tip until the world runs again.
    void sitOutTip()
    {
        EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 5));
        EXPECT_TRUE(stepUntil([] { return simulationEnabled; }, 10400));
    }

    void putOn(SceneObject* object, const SceneObject* base, float dy)
    {
        const btVector3 at = positionOf(base);
        putAt(object, at.x(), at.y() + dy);
    }
};

TEST_F(Chapter4WalkTest, EveryNameIsThereAndThePlayerStartsAtTheEntrance)
{
    for (const char* name : kNames)
        EXPECT_NE(named(name), nullptr);
    EXPECT_EQ(positionOf(player()), btVector3(0, 600, 0));
    steps(120);
    EXPECT_NEAR(positionOf(player()).y(), 515.5f, 2.0f) << "on the entrance floor";
    EXPECT_FALSE(titleShown().empty());
}

TEST_F(Chapter4WalkTest, TheChapterFromTheFirstTipToTheGate)
{
    // The first tip: its marker goes, the tip shows over white, the world runs again.
    putPlayerOn(named("TH1"));
    sitOutTip();
    EXPECT_EQ(timesFired("CH4TH1"), 1);
    EXPECT_EQ(SceneManager::getInstance()->getObject("TH1"), nullptr);

    // The lift: light it holds, a weight on it sinks it to the lower hall.
    SceneObject* plat = named("PLAT");
    const float top = positionOf(plat).y();
    steps(60);
    EXPECT_NEAR(positionOf(plat).y(), top, 10.0f);
    putOn(named("H1"), plat, 23);
    ASSERT_TRUE(stepUntil([&] { return positionOf(plat).y() < -470; }, 600)) << positionOf(plat).y();
    EXPECT_FLOAT_EQ(plat->physics->body->getInvMass(), 0.01f);

    // The second tip, in the lower hall.
    putPlayerOn(named("TH2"));
    sitOutTip();
    EXPECT_EQ(timesFired("CH4TH2"), 1);

    // The cauldron: three ingredients side by side brew the grenade at its cradle.
    SceneObject* cauldron = named("KOC");
    putOn(named("GRI"), cauldron, 13.9f);
    putAt(named("PUI"), positionOf(cauldron).x() - 30, positionOf(cauldron).y() + 13.9f);
    putAt(named("YEI"), positionOf(cauldron).x() + 30, positionOf(cauldron).y() + 13.9f);
    ASSERT_TRUE(stepUntil([] { return SceneManager::getInstance()->getObject("GRANADE") != nullptr; }, 30));
    SceneObject* grenade = named("GRANADE");
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 200)) << "the brew saves";
    EXPECT_TRUE(stepUntil([] { return simulationEnabled; }, 300));
    steps(60);
    EXPECT_NEAR(positionOf(grenade).x(), -2622, 2.0f) << "resting in its cradle";
    EXPECT_NEAR(positionOf(grenade).y(), -480, 2.0f);

    // The stones: the grenade's touch throws both groups and silences the teller.
    SceneObject* first = named("G1");
    putAt(grenade, positionOf(first).x() - 27.95f, positionOf(first).y());
    ASSERT_TRUE(stepUntil([&] { return first->physics->body->getNumConstraintRefs() == 0; }, 30));
    EXPECT_EQ(named("G6")->physics->body->getNumConstraintRefs(), 0);
    EXPECT_TRUE(static_cast<DialogAdd*>(named("GATETEL")->getAddition(DialogAdd::kType))->used);
    steps(200);

    // The rhythm lock: both blocks on their pads open it on the beat; the door slides before the save.
    putPlayerAt(2900, -80);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH4BEAT") == 1; }, 10));
    putOn(named("GREENC"), named("GREENB"), 14.9f);
    putOn(named("BLUEC"), named("BLUEB"), 14.9f);
    ASSERT_TRUE(stepUntil([] { return levelState[0] == 5; }, 200));
    EXPECT_TRUE(stepUntil([] { return !simulationEnabled; }, 210)) << "the lock saves";
    EXPECT_TRUE(stepUntil([] { return simulationEnabled; }, 300));
    EXPECT_EQ(positionOf(named("MOVE1")), btVector3(3080, 60, 0));
    {
        SceneData saved = loadSceneFile(userPath + "save\\" + getModifier("ACTUAL_SAVE"), true);
        auto door = SceneManager::findObjectByName(saved.objects.begin(), saved.objects.end(), "MOVE1");
        ASSERT_NE(door, saved.objects.end());
        EXPECT_EQ((*door)->physics->body->getWorldTransform().getOrigin(), btVector3(3080, 60, 0));
        saved.discard();
    }

    // The hall: the wave comes; the lamp in its socket brings the second wave and opens the gate.
    SceneObject* lamp = named("LIGHTB");
    putPlayerAt(-620, -930);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH4SPAWN") == 1; }, 10));
    steps(60);
    int enemies = 0;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        enemies += object->kind == SceneObject::kKindEvilPlayer && positionOf(object).y() < -900;
    EXPECT_GE(enemies, 2);
    SceneObject* gates = named("GATES");
    putOn(lamp, gates, 11.9f);
    ASSERT_TRUE(stepUntil([&] { return gates->additions.empty(); }, 10));
    SceneObject* gate = named("GATEND");
    EXPECT_TRUE(stepUntil([&] { return positionOf(gate) == btVector3(1192, -850, 0); }, 800));

    // The way out ends the chapter and records it.
    putPlayerAt(1350, -940);
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH4END") == 1; }, 10));
    EXPECT_TRUE(ProgressBits::fromConfig("MAGIC_NUMBER").test(3));
}

TEST_F(Chapter4WalkTest, TheSecretNookFiresTheSecretAndItsDwellersStayStill)
{
    std::vector<EvilPlayer*> dwellers;
    for (SceneObject* object : SceneManager::getInstance()->movingObjects)
        if (object->kind == SceneObject::kKindEvilPlayer)
            dwellers.push_back(static_cast<EvilPlayer*>(object));
    ASSERT_EQ(dwellers.size(), 3u);
    for (EvilPlayer* dweller : dwellers)
    {
        EXPECT_EQ(dweller->state, EvilPlayer::kInert);
        EXPECT_LT(positionOf(dweller).x(), -2810) << "behind the west wall";
    }
    // Crawled in under the wall from the lower hall.
    putPlayerAt(-2760, -472);
    character()->flags = 1;
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET4") == 1; }, 400)) << positionOf(player()).x();
    character()->flags = 0;
    steps(100);
    for (EvilPlayer* dweller : dwellers)
        EXPECT_LT(positionOf(dweller).x(), -2810);
}
