#include "chapters/WalkThroughSupport.h"

#include "graphicsModule/LightAdd.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"

#include <btBulletDynamicsCommon.h>

namespace {
class Chapter3WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        ChapterTest::SetUp();
        if (!IsSkipped())
            startWalk(3, registerChapter3Callbacks, {"SECRET3", "CH3END", "CH3LSPAWNS"});
    }

    // A press: on, a few steps, and off again into the air above.
    void press(const SceneObject* object, int hold = 8)
    {
        standOn(object);
        steps(hold);
        btVector3 at = positionOf(object);
        putPlayerAt(at.x(), at.y() + 80);
        steps(2);
    }

    SceneObject* withWord(const std::string& word) const { return holdingWord(word); }
};

TEST_F(Chapter3WalkThrough, EveryNameTheLogicLooksUpIsThereAsItsKind)
{
    for (const char* name : {"WGATE", "GATEND", "WINDA", "BLEND"})
    {
        SceneObject* object = named(name);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->physics->isStatic()) << name;
    }
    for (const char* name : {"BLOCK", "H1", "H2", "SW2", "SCHG", "TURL", "FORPAR", "DROP", "OBSCUR", "WINL", "POWERL",
                             "POWERL2", "WCI1", "WCI2", "WIODD", "WIOD"})
        EXPECT_NE(named(name), nullptr) << name;
    for (int n = 1; n <= 6; ++n)
    {
        std::string digit = std::to_string(n);
        SceneObject* enemy = named("ZL" + digit);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(static_cast<EvilPlayer*>(enemy)->state, EvilPlayer::kInert);
        EXPECT_GT(named("ZLD" + digit)->physics->body->getNumConstraintRefs(), 0);
        EXPECT_NE(named("ZLD" + digit + "A"), nullptr);
    }
    EXPECT_EQ(static_cast<EvilPlayer*>(named("WIOD"))->state, EvilPlayer::kInert);
    for (const char* lights : {"WINL", "POWERL", "POWERL2"})
    {
        SceneObject* object = named(lights);
        ASSERT_GE(object->additions.size(), 2u);
        EXPECT_EQ(object->additions[0]->type, LightAdd::kType) << lights;
        EXPECT_EQ(object->additions[1]->type, LightAdd::kType) << lights;
    }
    EXPECT_NE(named("OBSCUR")->getAddition(ObscuredAdd::kType), nullptr);
    EXPECT_FLOAT_EQ(named("TURL")->physics->body->getInvMass(), 0.01f) << "heavy over its cellar";
}

TEST_F(Chapter3WalkThrough, FromTheGateHallToTheBoxesAndOut)
{
    // The gate shuts behind the player; the six pound it; the block holds it down.
    SceneObject* gate = named("WGATE");
    size_t boxed = enemyCount();
    standOn(withWord("CH3CL1"));
    ASSERT_TRUE(stepUntil([&] { return near(gate, -350, 33); }, 40));
    ASSERT_TRUE(stepUntil([&] { return enemyCount() == boxed + 6; }, 60));
    steps(1100);
    EXPECT_TRUE(near(gate, -350, 33));
    // The switches drop the barrier: a crate on one, the player on the other.
    btVector3 sw2 = positionOf(named("SW2"));
    SceneObject* crate = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->physics && !object->name() && !object->physics->isStatic() &&
            object->kind == SceneObject::kKindPlain && positionOf(object).distance(btVector3(500, -8, 0)) < 30)
            crate = object;
    ASSERT_NE(crate, nullptr);
    putAt(crate, sw2.x(), sw2.y() + 16);
    SceneObject* barrier = named("SCHG");
    standOn(named("SW1"));
    ASSERT_TRUE(stepUntil([&] { return barrier->physics->body->getNumConstraintRefs() == 0; }, 60));
    EXPECT_FALSE(barrier->physics->collides());

    // The tone room: the first melody drops DROP and lifts the veil, the second opens the end gate.
    auto playTones = [this](std::initializer_list<int> tones) {
        for (int tone : tones)
            press(withWord("CH3TON" + std::to_string(tone)));
    };
    playTones({1, 3, 5, 2, 4});
    EXPECT_EQ(levelState[0], 5);
    EXPECT_EQ(named("DROP")->physics->body->getNumConstraintRefs(), 0);
    EXPECT_TRUE(static_cast<ObscuredAdd*>(named("OBSCUR")->getAddition(ObscuredAdd::kType))->touched);
    playTones({3, 1, 4, 5, 1, 4, 5, 5});
    EXPECT_EQ(levelState[0], 13);
    SceneObject* endGate = named("GATEND");
    ASSERT_TRUE(stepUntil([&] { return near(endGate, 1000, 920); }, 450));
    steps(2);
    EXPECT_FLOAT_EQ(named("TURL")->physics->body->getInvMass(), 0.25f);
    standOn(withWord("SECRET3"));
    EXPECT_TRUE(stepUntil([this] { return timesFired("SECRET3") == 1; }, 30));

    // Behind the end gate the wave comes; the refuge's talk holds the player still in the light.
    size_t before = enemyCount();
    standOn(withWord("CH3LSPAWN"));
    steps(6 * 70);
    EXPECT_EQ(enemyCount(), before + 7);
    standOn(withWord("CH3LSPAWNS"));
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH3LSPAWNS") == 1; }, 30));
    steps(2);
    EXPECT_NE(movementLocked, 0);
    steps(1000);
    EXPECT_EQ(movementLocked, 0);

    // Three plates sink the slab; behind it the second circuit's socket.
    // The plates room's two crates, one onto each of the first two plates.
    std::vector<SceneObject*> crates;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->physics && !object->name() && !object->physics->isStatic() &&
            object->kind == SceneObject::kKindPlain && positionOf(object).y() > 1030 && positionOf(object).y() < 1070 &&
            positionOf(object).x() < -700 && positionOf(object).x() > -1300)
            crates.push_back(object);
    ASSERT_EQ(crates.size(), 2u);
    const char* plates[] = {"WCI1", "WCI2"};
    for (int i = 0; i < 2; ++i)
    {
        btVector3 at = positionOf(named(plates[i]));
        putAt(crates[i], at.x(), at.y() + 16);
    }
    steps(10);
    EXPECT_TRUE(named("WCI1")->hasContact() && named("WCI2")->hasContact());
    SceneObject* slab = named("BLEND");
    standOn(named("WCI3"));
    ASSERT_TRUE(stepUntil([&] { return near(slab, -1480, 500); }, 1700))
        << "the slab stands at " << positionOf(slab).y();
    SceneObject* socket2 = withWord("CH3POWER2");
    for (int i = 0; i < 3; ++i)
        press(socket2);
    EXPECT_EQ(levelState[2], 3);

    // The first circuit, the call button and the ride up.
    SceneObject* socket1 = withWord("CH3POWER1");
    press(socket1);
    press(socket1);
    SceneObject* button = withWord("CH3WINBUT1");
    standOn(button);
    steps(8);
    std::vector<std::string> said = speechOf(character());
    EXPECT_NE(std::find(said.begin(), said.end(), getText(117)), said.end()) << "no power yet";
    press(socket1);
    EXPECT_EQ(levelState[1], 3);
    SceneObject* lift = named("WINDA");
    standOn(button);
    ASSERT_TRUE(stepUntil([&] { return near(lift, 6029, 1300); }, 700));
    steps(5);
    standOn(lift);
    ASSERT_TRUE(stepUntil([&] { return near(lift, 6029, 2000); }, 700));
    EXPECT_GT(positionOf(player()).y(), 2000) << "the player rode up";

    // The top: WIODD falls and its guard wakes; then the boxes open behind the player.
    standOn(withWord("CH3OP"));
    ASSERT_TRUE(stepUntil([this] { return named("WIODD")->physics->body->getNumConstraintRefs() == 0; }, 30));
    EXPECT_EQ(static_cast<EvilPlayer*>(named("WIOD"))->state, EvilPlayer::kHunting);
    SceneObject* second = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        for (So_Addition* addition : object->additions)
            if (scriptHoldsWord(addition, "CH3OP") && positionOf(object).x() > 7000)
                second = object;
    ASSERT_NE(second, nullptr);
    SceneObject* lastBoxed = named("ZL6");
    standOn(second);
    ASSERT_TRUE(stepUntil([&] { return static_cast<EvilPlayer*>(lastBoxed)->state == EvilPlayer::kHunting; }, 600));
    EXPECT_TRUE(static_cast<EvilPlayer*>(lastBoxed)->eyesLit());
    standOn(withWord("CH3END"));
    ASSERT_TRUE(stepUntil([this] { return timesFired("CH3END") > 0; }, 30));
    EXPECT_TRUE(getMagicNumber().test(2));
}

TEST_F(Chapter3WalkThrough, TakingTheBlockOffRaisesTheGate)
{
    SceneObject* gate = named("WGATE");
    standOn(withWord("CH3CL1"));
    ASSERT_TRUE(stepUntil([&] { return near(gate, -350, 33); }, 40));
    steps(1060);
    putAt(named("BLOCK"), 200, 20);
    ASSERT_TRUE(stepUntil([this] { return hasPlayed("thud.wav"); }, 10));
    std::vector<std::string> said = speechOf(character());
    EXPECT_NE(std::find(said.begin(), said.end(), getText(116)), said.end());
    EXPECT_TRUE(stepUntil([&] { return near(gate, -350, 159); }, 40));
}
} // namespace
