#include "chapters/Chapter3Route.h"

#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
class Chapter3WalkThrough : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (!IsSkipped())
            startWalk(3, registerChapter3Callbacks, {"SECRET3", "CH3END", "CH3LSPAWNS"});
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
    playChapter3(*this);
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

namespace {
// While the lift waits at the top, the shaft under it has a floor: walking east past the button
// drops the player a little, and the jump brings it back onto the gallery.
TEST_F(Chapter3WalkThrough, PastTheButtonUnderTheRaisedLiftTheShaftHasAFloor)
{
    ASSERT_TRUE(near(named("WINDA"), 6029, 2000));
    putPlayerAt(5900, 1326);
    steps(20);
    character()->flags |= Player::kRight;
    steps(120);
    character()->flags &= ~Player::kRight;
    steps(60);
    const btVector3 inShaft = positionOf(player());
    EXPECT_GT(inShaft.x(), 5985) << "walked into the shaft";
    EXPECT_NEAR(inShaft.y(), 1290 + 15, 2) << "stands on the shaft's floor";
    character()->flags |= Player::kLeft | Player::kUp;
    steps(60);
    character()->flags &= ~(Player::kLeft | Player::kUp);
    steps(60);
    EXPECT_LT(positionOf(player()).x(), 5960) << "back on the gallery";
    EXPECT_NEAR(positionOf(player()).y(), 1310 + 15, 2);
}
} // namespace

namespace {
// The lift comes up under a lamp: the guard that wakes in the dark past it comes on and dies in its
// light before it reaches the player who keeps to the landing.
TEST_F(Chapter3WalkThrough, TheGuardAtTheTopDiesInTheLandingsLight)
{
    ASSERT_TRUE(near(named("WINDA"), 6029, 2000));
    const int full = character()->statistics.health;
    putPlayerAt(6250, 2025.5);
    ASSERT_TRUE(stepUntil([&] { return named("WIODD")->physics->body->getNumConstraintRefs() == 0; }, 10));
    EXPECT_EQ(static_cast<EvilPlayer*>(named("WIOD"))->state, EvilPlayer::kHunting);
    putPlayerAt(6130, 2025.5);
    stepsInLight(20);
    ASSERT_NE(SceneManager::getInstance()->getObject("WIOD"), nullptr) << "woken in the dark, not in the light";
    int i = 0;
    for (; i < 300 && SceneManager::getInstance()->getObject("WIOD"); ++i)
        stepsInLight(1);
    EXPECT_LT(i, 300) << "the guard dies coming into the light";
    EXPECT_EQ(character()->statistics.health, full) << "before it bites";
}
} // namespace

namespace {
// The drawing's alpha of the plaque with a fade behind the plate at x: 1 dark, lower as it lights.
float plaqueAlphaBehind(float x, float plateTop)
{
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        if (!object->physics || !object->graphics || !object->getAddition(ObscuredAdd::kType))
            continue;
        const btVector3 at = ChapterTest::positionOf(object);
        if (std::fabs(at.x() - x) < 1 && at.y() > plateTop && at.y() < plateTop + 40)
        {
            float r, g, b, a;
            object->graphics->getColor(r, g, b, a);
            return a;
        }
    }
    return -1;
}

// Every plate a load or the player presses shows it: the plaque behind it lights while the player
// stands there, and darkens again once it has gone.
TEST_F(Chapter3WalkThrough, EveryPlateLightsItsPlaqueWhileThePlayerStandsOnIt)
{
    const struct
    {
        const char* plate;
        float top;
        float off; // the side it is come onto from and walked off to: -1 west, 1 east
    } plates[] = {{"SW1", -14, -1},     {"SW2", -14, 1},      {"WCI1", 1040.5f, 1},
                  {"WCI2", 1040.5f, 1}, {"WCI3", 1040.5f, 1}, {"BUTTON1", 1316, -1}};
    for (const auto& p : plates)
    {
        SceneObject* plate = named(p.plate);
        ASSERT_NE(plate, nullptr) << p.plate;
        const float x = positionOf(plate).x();
        ASSERT_EQ(plaqueAlphaBehind(x, p.top), 1.0f) << p.plate << " dark at first";
        // Walked onto it from the side it is left to, and off again, as a person goes over it.
        const int toward = p.off > 0 ? Player::kLeft : Player::kRight;
        const int away = p.off > 0 ? Player::kRight : Player::kLeft;
        putPlayerAt(x + 60 * p.off, p.top - 6 + 15.5f);
        steps(30);
        character()->flags |= toward;
        ASSERT_TRUE(stepUntil([&] { return std::fabs(positionOf(player()).x() - x) < 8; }, 120)) << p.plate;
        character()->flags &= ~toward;
        steps(40);
        EXPECT_LT(plaqueAlphaBehind(x, p.top), 0.8f) << p.plate << " lit under the player";
        character()->flags |= away;
        steps(20);
        character()->flags &= ~away;
        steps(110);
        EXPECT_EQ(plaqueAlphaBehind(x, p.top), 1.0f) << p.plate << " dark again once left";
    }
}

// Walked into before it opens, the end gate has the player say what opens it; pushed while held
// heavy, TURL has the player say it will not give.
TEST_F(Chapter3WalkThrough, TheShutEndGateAndTheHeavyLidSayWhatHoldsThem)
{
    const struct
    {
        float x;
        float y;
        int side;
        std::vector<unsigned> lines;
    } cases[] = {
        {1035, 815.5f, Player::kLeft, {477, 479}},
        {2170, 605.5f, Player::kRight, {478}},
    };
    for (const auto& c : cases)
    {
        putPlayerAt(c.x, c.y);
        steps(10);
        character()->flags |= c.side;
        steps(40);
        character()->flags &= ~c.side;
        const std::vector<std::string> said = speechOf(character());
        for (unsigned line : c.lines)
            EXPECT_NE(std::find(said.begin(), said.end(), getText(line)), said.end()) << "text " << line;
        steps(700);
    }
    EXPECT_TRUE(near(named("GATEND"), 1000, 845)) << "the gate did not give";
    EXPECT_NEAR(positionOf(named("TURL")).x(), 2250, 3) << "nor did TURL";
}

// Once the end gate's opening has lightened TURL, a second's push moves it off its cellar and the
// player says nothing of its weight.
TEST_F(Chapter3WalkThrough, LightenedTurlGivesToAPushAtOnce)
{
    SceneObject* turl = named("TURL");
    PhysicsModule::getInstance()->addScript(parseScript("LOCK CH3TURLL REMOVESCRIPT"));
    steps(5);
    ASSERT_FLOAT_EQ(turl->physics->body->getInvMass(), 0.25f);
    putPlayerAt(2170, 605.5f);
    steps(10);
    character()->flags |= Player::kRight;
    steps(60);
    character()->flags &= ~Player::kRight;
    EXPECT_GT(positionOf(turl).x(), 2250 + 25) << "pushed in a second";
    const std::vector<std::string> said = speechOf(character());
    EXPECT_EQ(std::find(said.begin(), said.end(), getText(478)), said.end());
}
} // namespace
