// Chapter 1 on its real map: the opening, the veils, the cut scene in both forms, the remarks, the
// end and its guard against a second ending, and the secret behind the false wall.
#include "chapters/Chapter1Route.h"

#include "chapters1to7/Chapter1Callbacks.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/LightAdd.h"
#include "platform/FakeGlfwLayer.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"

#include <filesystem>

namespace {
using namespace chapter1route;

// The words the map's scripts and the chapter's own scripts fire, watched in every test.
const char* const kStageWords[] = {"CHAPTER1", "CH1OBSCUR", "CH1OBSCURO", "CH1SC",    "CH1ER",
                                   "CH1END",   "CH1KO",     "SECRET1",    "SAVEGAME", "CHAPTER2INTRO"};

class Chapter1Test : public WalkThroughTest
{
protected:
    void SetUp() override
    {
        WalkThroughTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* word : kStageWords)
            watch(word);
    }

    void TearDown() override
    {
        installGlfwLayer(nullptr);
        ChapterTest::TearDown();
    }

    // Runs the opening through to the tip, as the new game does; the step counts are the opening's.
    void playOpening()
    {
        ASSERT_TRUE(startChapter(1));
        steps(2146);
    }

    static int scriptsHolding(const char* word)
    {
        int count = 0;
        for (const So_Addition* script : physicsModule->globalScripts)
            count += scriptHoldsWord(script, word) ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(Chapter1Test, TheMapHoldsEveryNameAndWordTheChapterUses)
{
    ASSERT_TRUE(startChapter(1));
    for (const char* name : {"OBSCUR", "OBSCURO", "ZAP"})
        EXPECT_NE(named(name), nullptr);
    for (const char* name : {"EN1", "EN2", "EN3"})
        EXPECT_NE(enemyNamed(named(name)), nullptr) << name << " is an enemy";
    for (const char* name : {"OBSCUR", "OBSCURO"})
        if (SceneObject* veil = SceneManager::getInstance()->getObject(name))
            EXPECT_NE(veil->getAddition(ObscuredAdd::kType), nullptr) << name;
    for (const char* word : {"CH1OBSCUR", "CH1OBSCURO", "CH1SC", "CH1ER", "CH1END", "SECRET1"})
    {
        SceneObject* trigger = holdingWord(word);
        ASSERT_NE(trigger, nullptr);
        auto* drawing = dynamic_cast<GraphicsObjecte*>(trigger->graphics);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->castsShadow, 0) << "the trigger of " << word << " leaves no shadow under a lamp";
        float r, g, b, a;
        drawing->getColor(r, g, b, a);
        EXPECT_EQ(a, 0) << "and is not seen";
    }
    SceneObject* zap = SceneManager::getInstance()->getObject("ZAP");
    ASSERT_NE(zap, nullptr);
    EXPECT_GT(zap->physics->body->getNumConstraintRefs(), 0) << "ZAP hangs on a joint";
    EXPECT_FALSE(zap->physics->body->isStaticObject()) << "and falls when it is let go";
    // The map's own ambient is dark.
    for (float channel : graphics->ambientTarget)
        EXPECT_LE(channel, 0.15f);
}

TEST_F(Chapter1Test, TheOpeningShowsTheTitleTalksAndHandsBackTheControlsWithTheKeyTip)
{
    ASSERT_TRUE(startChapter(1));
    steps(60);
    EXPECT_NE(movementLocked, 0);
    EXPECT_NEAR(positionOf(player()).y(), 145.5, 1.0) << "the player wakes standing on the cellar floor";
    EXPECT_NEAR(positionOf(player()).x(), kChapterOneStartX, 1.0);
    EXPECT_EQ(titleShown(), "");

    // The new-game script runs CHAPTER1 in its 100th step; the opening script starts in that step.
    steps(40);
    EXPECT_EQ(timesFired("CHAPTER1"), 1);
    EXPECT_EQ(titleShown(), getText(9));
    steps(298);
    EXPECT_EQ(titleShown(), getText(9));
    steps(1);
    EXPECT_EQ(titleShown(), "") << "ENDCHAPTER 299 steps after the title";
    steps(48);
    EXPECT_TRUE(speechOf(character()).empty());
    steps(1);
    const std::vector<std::string> speech = speechOf(character());
    ASSERT_FALSE(speech.empty()) << "TALK1 49 steps after the title goes";
    EXPECT_EQ(speech.front(), getText(10));

    steps(1498);
    EXPECT_NE(movementLocked, 0) << "locked until 1548 steps after the title went";
    steps(1);
    EXPECT_EQ(movementLocked, 0);
    EXPECT_EQ(tipShown(), "");
    steps(199);
    EXPECT_EQ(tipShown(), getText(17));
    EXPECT_EQ(scriptsHolding("TALK1"), 0) << "the opening removed itself";
}

TEST_F(Chapter1Test, WithAPadTheLastTipIsThePadsAndAPadPluggedLaterChangesNothing)
{
    auto* person = new TestPlayer();
    SceneManager::getInstance()->addObject(person);
    SceneManager::getInstance()->currentPlayer = person;
    struct Case
    {
        bool padAtOpening;
        unsigned tip;
    };
    for (const Case& c : {Case{true, 392}, Case{false, 17}})
    {
        SCOPED_TRACE(c.tip);
        FakeGlfwLayer pad;
        pad.joystickPresent = c.padAtOpening;
        installGlfwLayer(&pad);
        onCHAPTER1(nullptr, nullptr);
        // Whatever is plugged in afterwards, the tip was chosen at the opening.
        pad.joystickPresent = !c.padAtOpening;
        steps(2047);
        installGlfwLayer(nullptr);
        EXPECT_EQ(tipShown(), getText(c.tip));
        EXPECT_EQ(scriptsHolding("TALK1"), 0);
    }
}

TEST_F(Chapter1Test, WithoutAPlayerTheOpeningDoesNothing)
{
    SceneManager::getInstance()->currentPlayer = nullptr;
    movementLocked = 1;
    const size_t scriptsBefore = physicsModule->globalScripts.size();
    onCHAPTER1(nullptr, nullptr);
    EXPECT_EQ(chapterTitleFrame, nullptr);
    EXPECT_EQ(physicsModule->globalScripts.size(), scriptsBefore);
    EXPECT_NE(movementLocked, 0);
    // The remarks and the end go on without one.
    onCH1ER(nullptr, nullptr);
    onCH1END(nullptr, nullptr);
    EXPECT_EQ(scriptsHolding("CH1KO"), 1);
}

TEST_F(Chapter1Test, WalkingWestThroughTheFalseWallFindsTheSecret)
{
    playOpening();
    SceneObject* falseWall = nullptr;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (object->getAddition(ObscuredAdd::kType) && !object->name())
            falseWall = object;
    ASSERT_NE(falseWall, nullptr);
    character()->flags |= Player::kLeft;
    EXPECT_TRUE(stepUntil([&] { return timesFired("SECRET1") == 1; }, 1500)) << "walked into the niche";
    character()->flags &= ~Player::kLeft;
    EXPECT_LT(alphaOf(falseWall), 1.0f) << "the wall fades once walked through";
    EXPECT_NEAR(positionOf(player()).y(), 145.5, 2.0) << "on the floor all the way";
}

TEST_F(Chapter1Test, FromTheRefugeTheClimbAndThePitAreCrossedByRunningAndJumping)
{
    playOpening();
    // The same keys get the player over the pit or, after a fall, out of it by its step.
    for (float startX : {3700.0f, 4380.0f})
    {
        SCOPED_TRACE(startX);
        putPlayerAt(startX, 146);
        steps(10);
        character()->flags |= Player::kRight | Player::kUp;
        const bool across =
            stepUntil([&] { return positionOf(player()).x() > 4700 && positionOf(player()).y() > 280; }, 1500);
        character()->flags &= ~(Player::kRight | Player::kUp);
        EXPECT_TRUE(across) << "stuck at " << positionOf(player()).x() << ", " << positionOf(player()).y();
    }
}

TEST_F(Chapter1Test, AWalkThroughFromTheCellarToTheEnd)
{
    ASSERT_TRUE(startChapter(1));
    // Unshielded, so that the refuge's light is what keeps the bites off.
    steps(10);
    SceneObject* zap = named("ZAP");
    ASSERT_NE(zap, nullptr);
    const float zapY = positionOf(zap).y();
    playChapter1(*this);
    ASSERT_FALSE(HasFatalFailure());
    steps(60);
    EXPECT_LT(positionOf(zap).y(), zapY - 100) << "ZAP fell";
    // Fired again while the ending runs: no second ending.
    onCH1END(nullptr, nullptr);
    EXPECT_EQ(scriptsHolding("CH1KO"), 1);
    ASSERT_TRUE(stepUntil([&] { return graphics->fullScreenFadeTarget[3] == 1.0f; }, 300)) << "white first";
    EXPECT_EQ(timesFired("CH1KO"), 0);
    ASSERT_TRUE(stepUntil([&] { return timesFired("CH1KO") == 1; }, 300));
    ASSERT_TRUE(stepUntil([&] { return timesFired("CHAPTER2INTRO") == 1; }, 10)) << "on to chapter 2";
    steps(700);
    EXPECT_EQ(timesFired("CH1KO"), 1);
    EXPECT_EQ(timesFired("CHAPTER2INTRO"), 1);
}

TEST_F(Chapter1Test, AfterTheLongSceneTheShortFormSetsTheSleepersHuntingAtOnceWithDarkEyes)
{
    ASSERT_TRUE(startChapter(1));
    steps(1);
    // As after the opening, which handed the controls back.
    movementLocked = 0;
    cutSceneFlag = 0;
    played.clear();
    onCH1SC(nullptr, nullptr);
    steps(1);
    EXPECT_EQ(movementLocked, 0) << "the short form leaves the movement alone";
    EXPECT_TRUE(hasPlayed("anxiety8.wav"));
    EXPECT_FALSE(hasPlayed("whisp.wav"));
    for (const char* name : {"EN1", "EN2", "EN3"})
        EXPECT_EQ(enemyNamed(named(name))->state, EvilPlayer::kHunting) << name;
    EXPECT_EQ(enemiesWithEyes(), 0);
    const std::vector<std::string> speech = speechOf(character());
    ASSERT_FALSE(speech.empty());
    EXPECT_EQ(speech.back(), getText(41));
}

TEST_F(Chapter1Test, MissingOrWrongObjectsAreSkipped)
{
    // An empty scene with a player: every word does what it can and nothing more.
    auto* person = new TestPlayer();
    SceneManager::getInstance()->addObject(person);
    SceneManager::getInstance()->currentPlayer = person;
    played.clear();
    for (auto word : {onCH1OBSCUR, onCH1OBSCURO, onCH1ENEMY1, onCH1ENEMY2, onCH1ENEMY3, onCH1UNEN})
        word(nullptr, nullptr);
    EXPECT_TRUE(played.empty()) << "no OBSCUR, no sound";

    // OBSCUR without its element still sounds; an EN1 that is no enemy is left alone.
    PhysicsObject* body = PhysicsObject::makeBoxBody(0, 500, 5, 5, 0, 0.5f, 0);
    auto* plain = new SceneObject(body, nullptr, SceneObject::kKindPlain);
    plain->addAddition(new ObjectNameAdd("OBSCUR"));
    SceneManager::getInstance()->addObject(plain);
    PhysicsObject* otherBody = PhysicsObject::makeBoxBody(50, 500, 5, 5, 0, 0.5f, 0);
    auto* notAnEnemy = new Player(otherBody, nullptr, SceneObject::kKindPlayer);
    notAnEnemy->addAddition(new ObjectNameAdd("EN1"));
    SceneManager::getInstance()->addObject(notAnEnemy);
    onCH1OBSCUR(nullptr, nullptr);
    onCH1ENEMY1(nullptr, nullptr);
    onCH1UNEN(nullptr, nullptr);
    EXPECT_TRUE(hasPlayed("anxiety10.wav"));
    EXPECT_EQ(notAnEnemy->getAddition(LightAdd::kType), nullptr) << "no eye lights on a plain character";
    EXPECT_FALSE(hasPlayed("zom0.wav") || hasPlayed("zom1.wav") || hasPlayed("zom2.wav") || hasPlayed("zom3.wav"));

    // No ZAP: the chapter still ends.
    onCH1END(nullptr, nullptr);
    EXPECT_EQ(scriptsHolding("CH1KO"), 1);
}

TEST_F(Chapter1Test, ThePicturesShowLitIslandsInTheDark)
{
    ASSERT_TRUE(startChapter(1));
    steps(120);
    stepsInLight(30);
    screenshot("chapter1_start");
    // The hall with its veil lifted and the sleepers' eyes open, then the refuge and the last room.
    onCH1OBSCUR(nullptr, nullptr);
    onCH1ENEMY1(nullptr, nullptr);
    onCH1ENEMY2(nullptr, nullptr);
    onCH1ENEMY3(nullptr, nullptr);
    putPlayerAt(2780, 146);
    stepsInLight(120);
    screenshot("chapter1_hall");
    putPlayerAt(3650, 146);
    stepsInLight(60);
    screenshot("chapter1_refuge");
    putPlayerAt(4300, 146);
    stepsInLight(60);
    screenshot("chapter1_climb");
    onCH1OBSCURO(nullptr, nullptr);
    putPlayerAt(5150, 286);
    stepsInLight(120);
    screenshot("chapter1_end");
    putPlayerAt(450, 146);
    stepsInLight(60);
    screenshot("chapter1_secret");
}
