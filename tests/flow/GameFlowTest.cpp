// The game flow on the real modules, the shipped language and the generated chapter maps: intros,
// chapter set-ups and ends, deaths and loads, stepped by hand.
#include "flow/GameFlow.h"
#include "callbacks/BuiltinCallbacks.h"
#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "flow/IntroScene.h"
#include "flow/PlayerSetup.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LockedCamera.h"
#include "graphicsModule/Text.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/ObjectDesc.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"
#include "support/FreshGameFlags.h"
#include "support/GameModules.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <btBulletDynamicsCommon.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;

// Drives the game flow without a frame loop: SetUp builds the real modules and registers the
// game's callbacks, then clears the start text so that a test begins with no scripts or input
// frames. Tests start things by run(), which queues a script for the coming physics steps, or by
// word(), which calls a callback at once, and move time on with steps() or stepsUntil(). Only
// physics->update() is called, so the numbers in the tests are physics steps. Results are read
// from the game's global flags, the tip on the screen, the scene and the saved config.txt.
class GameFlowTest : public testing::Test
{
public:
    void SetUp() override
    {
        TestEnvironment::reset(kDefaultConfigText);
        dataPath = TestEnvironment::gameFolder();
        Engine::getInstance()->loadLanguageFile();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        installCallbackTable();
        std::tie(input, physics, graphics) = addGameModules();
        SoundManager::getInstance();
        // A fixed clock that moves on one day per call: the first call gives 1 March 2015, the
        // second 2 March. tm_year counts from 1900 and tm_mon from 0. The counter is static
        // because gtest makes a new fixture object for each test, so the dates keep rising through
        // the whole run.
        saveClock = [] {
            std::tm when{};
            when.tm_year = 2015 - 1900;
            when.tm_mon = 2;
            when.tm_mday = 1 + saves++;
            return when;
        };
        testing::internal::CaptureStdout();
        registerGameCallbacks();
        testing::internal::GetCapturedStdout();
        // Past the start text and its wait: the tests start their own way.
        physics->removeAllScripts();
        input->removeAllFrames();
        // The frame it pointed to has just been removed with the others.
        startTextFrame = nullptr;
        physics->update();
        scene = SceneManager::getInstance();
    }
    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        saveClock = nullptr;
        resetGameFlags();
        dataPath = "";
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physics->update();
    }
    void run(const std::string& script) { physics->addScript(parseScript(script)); }
    // Passes null for both arguments; at() throws for a name that is not registered.
    void word(const std::string& name) { callbackRegistry.at(name)(nullptr, nullptr); }

    // The words of the tip on the screen, as one text; empty when there is none.
    std::string tip() const
    {
        // tipFrame can still point to a frame that the input module no longer holds, so hasFrame
        // is asked before its children are read.
        std::string shown;
        if (input->tipFrame && input->hasFrame(input->tipFrame))
            for (InputObject* child : input->tipFrame->children)
                if (auto* text = dynamic_cast<Text*>(child->graphics))
                    shown += text->text;
        return shown;
    }
    // tip() gives the words with a space after each one, the last included, hence the added space.
    static std::string tipOf(unsigned text) { return getText(text) + " "; }

    // Steps until the condition holds, at most the given number; the steps taken, or -1.
    int stepsUntil(const std::function<bool()>& holds, int most)
    {
        // The step comes before the check, so a condition that already holds still costs one step
        // and success is at least 1. Callers can therefore test for a result above 0.
        for (int taken = 1; taken <= most; ++taken)
        {
            physics->update();
            if (holds())
                return taken;
        }
        return -1;
    }

    // inGame can be true with no player in the scene, as between a player's removal and the step
    // that notices it, so both are needed.
    bool playing() const { return inGame && scene->currentPlayer; }
    static std::string savedConfig() { return TestEnvironment::readFile("config.txt"); }
    static bool savedHas(const std::string& line)
    {
        // Matches whole lines by including their line ends: DEATHS 5 is not found in a line DEATHS
        // 50. The added ends let the first line and an unterminated last line match too.
        return ("\n" + savedConfig() + "\r\n").find("\n" + line + "\r\n") != std::string::npos;
    }
    static btVector3 where(const SceneObject* object) { return object->physics->body->getWorldTransform().getOrigin(); }

    // Writes a chapter map of a floor and, where asked, a start marker into a data folder of its
    // own, and reads the chapters from there.
    void writeChapterMap(int chapter, bool withMarker, float x = 0, float y = 0)
    {
        scene->removeAllObjects();
        const std::string folder = TestEnvironment::folder() + "data_copy/";
        fs::create_directories(folder + "maps");
        const ObjectDesc desc(true, 0.5f, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1);
        // The sizes are half extents: centre -100 and 20 down put the floor's lowest edge at -120,
        // which the falling test counts from.
        const ObjectParts floor = makeBoxObject(desc, 0, -100, 1000, 20);
        scene->addObject(new SceneObject(floor.physics, floor.graphics, 0));
        if (withMarker)
        {
            const ObjectParts marker = makeBoxObject(desc, x, y, 5, 5);
            auto* object = new SceneObject(marker.physics, marker.graphics, 0);
            object->addAddition(new ObjectNameAdd("STARTPOS"));
            scene->addObject(object);
        }
        ASSERT_TRUE(scene->saveSceneFile(folder + "maps\\CHAPTER" + std::to_string(chapter) + ".kdm"));
        scene->removeAllObjects();
        // Stays set after the call, so later loads in the test look in the folder where this map
        // was written.
        dataPath = folder;
    }

    // A game in chapter 2 saved at its start, as the chapter's set-up leaves it.
    void playSavedChapterTwo()
    {
        // The watch for the player's death is started first, since the callers go on to remove the
        // player. A failed ASSERT in this helper returns from the helper alone, not from the test.
        run(kDeathCheckWord);
        word("CHAPTER2");
        steps(1);
        ASSERT_TRUE(playing());
        ASSERT_TRUE(fs::exists(userPath + "save/" + getModifier("ACTUAL_SAVE")));
    }

    static constexpr const char* kDeathCheckWord = "CHECKINGFORPLAYERDEATH";
    static inline int saves = 0;
    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    SceneManager* scene = nullptr;
};

TEST_F(GameFlowTest, ChapterTwosIntroShowsItsTextsInTimeAndThenStartsTheChapter)
{
    // Step 0 runs the intro word, as the end of chapter 1 does.
    run("LOCK CHAPTER2INTRO REMOVESCRIPT");
    steps(1);
    ASSERT_TRUE(introUsable(introObject));
    const struct
    {
        int step;
        std::string tip;
    } expected[] = {{299, tipOf(85)}, {498, tipOf(86)}, {697, tipOf(87)}};
    int step = 0;
    for (const auto& e : expected)
    {
        // Stops one step short of the text to prove it is not early. For the second one this is
        // 498 - 1 - 299 = 198 steps, and the single step below reaches 498.
        steps(e.step - 1 - step);
        EXPECT_NE(tip(), e.tip) << "not yet at step " << e.step - 1;
        steps(1);
        step = e.step;
        EXPECT_EQ(tip(), e.tip) << "at step " << e.step;
    }
    // 397 steps on from 697, the last step before the chapter starts.
    steps(1094 - step);
    EXPECT_FALSE(playing());
    EXPECT_EQ(scene->sceneObjects.size(), 1u) << "the glow alone";
    steps(1);
    EXPECT_TRUE(playing()) << "CHAPTER2 at step 1095";
    EXPECT_EQ(tip(), "");
    // The glow had drifted to its goal before the scene went.
    EXPECT_FALSE(introUsable(introObject));
}

TEST_F(GameFlowTest, ChapterEndsRecordTheirBitAndKeepTheOthers)
{
    // Chapter n owns bit n - 1, counted from the right: chapter 7 sets bit 6, the seventh digit
    // from the end. The rows cover an empty value, a bit already set, the highest of the 15 bits,
    // and a value of 19 digits that comes back as 15.
    const struct
    {
        const char* word;
        const char* before;
        const char* after;
    } cases[] = {
        {"CH7END", "", "000000001000000"},
        {"CH3END", "000000000000100", "000000000000100"},
        {"CH15END", "000000000000001", "100000000000001"},
        {"CH2END", "1111111111111111111", "111111111111111"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        setModifier("MAGIC_NUMBER", c.before);
        inGame = true;
        word(c.word);
        EXPECT_FALSE(inGame);
        EXPECT_TRUE(savedHas(std::string("MAGIC_NUMBER ") + c.after)) << savedConfig();
        // Drops what the end word queued, so that it does not run on into the next case.
        physics->removeAllScripts();
        steps(1);
    }
}

// Also the only test that ends chapter 1: its guard lasts until chapter 1 starts again.
TEST_F(GameFlowTest, ChapterOneEndsOnceIntoChapterTwosIntro)
{
    setModifier("MAGIC_NUMBER", "000000000000100");
    // A script that begins with a delay repeats: CH1KO comes again and again.
    run("DELAY 2 CH1KO");
    steps(3);
    EXPECT_TRUE(savedHas("MAGIC_NUMBER 000000000000101")) << savedConfig();
    ASSERT_TRUE(introUsable(introObject)) << "chapter 2's intro runs";
    SceneObject* first = introObject;
    // Long enough for the repeating script to reach CH1KO again; an unchanged pointer shows that
    // the intro was not rebuilt.
    steps(5);
    EXPECT_EQ(introObject, first) << "a second CH1KO builds no second intro";
}

TEST_F(GameFlowTest, ADeathIsCountedAndTheSaveReloadedAfterTheBlackFade)
{
    setModifier("DEATHS", "4");
    playSavedChapterTwo();
    SceneObject* player = scene->currentPlayer;
    // Taking the player out of the scene is what counts as a death here; the watching script
    // notices it on the next step.
    scene->removeObject(player);
    steps(1);
    EXPECT_FALSE(inGame);
    EXPECT_TRUE(savedHas("DEATHS 5")) << savedConfig();
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 1.0f) << "the screen goes black";
    // The death is noticed in the step above; 98 more leave the game unloaded and the 99th loads
    // the save.
    steps(98);
    EXPECT_FALSE(playing());
    steps(1);
    ASSERT_TRUE(playing()) << "the save is loaded 99 steps after the death";
    EXPECT_EQ(where(scene->currentPlayer).x(), -300.0f);
    EXPECT_EQ(dynamic_cast<Player*>(scene->currentPlayer)->statistics.health, 100);

    // The reload watches again: a second death counts too.
    scene->removeObject(scene->currentPlayer);
    steps(1);
    EXPECT_TRUE(savedHas("DEATHS 6")) << savedConfig();
}

TEST_F(GameFlowTest, NoDeathWhileTheSimulationIsLocked)
{
    playSavedChapterTwo();
    simulationEnabled = false;
    scene->removeObject(scene->currentPlayer);
    // The missing player is ignored for as long as the lock lasts, but not forgotten: one step
    // after the release is enough to end the game.
    steps(5);
    EXPECT_TRUE(inGame);
    simulationEnabled = true;
    steps(1);
    EXPECT_FALSE(inGame);
}

// A player fallen out of the map would fall for ever: some way under its lowest body it dies, and the
// death is counted as any other; nearer the map it is still in play. The map's floor ends at -120.
TEST_F(GameFlowTest, APlayerFallenFarUnderTheMapDies)
{
    // Heights are measured from the floor's underside at -120: at -570 the player lives, at -670
    // it dies, so the limit lies between 450 and 550 below. The last row is a fall far beyond it.
    const struct
    {
        float y;
        bool dies;
    } cases[] = {{-120 - 450, false}, {-120 - 550, true}, {-1e6f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.y);
        setModifier("DEATHS", "0");
        writeChapterMap(6, true, 0, -70);
        run(kDeathCheckWord);
        word("CHAPTER6");
        ASSERT_TRUE(playing());
        placeBody(scene->currentPlayer, btVector3(0, c.y, 0));
        steps(3);
        EXPECT_EQ(playing(), !c.dies);
        EXPECT_EQ(savedHas("DEATHS 1"), c.dies) << savedConfig();
        physics->removeAllScripts();
        scene->removeAllObjects();
        // A player that survived leaves inGame true, which must not carry into the next case.
        inGame = false;
        steps(1);
    }
}

TEST_F(GameFlowTest, DeathInTheLastChapterPlaysTheBadEndingAndReturnsToTheMenu)
{
    const ObjectDesc desc(true, 0.5f, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1);
    const ObjectParts parts = makeBoxObject(desc, 0, 0, 10, 10);
    // An object named LVL15 marks the last chapter for the death check. The scene holds no player
    // while inGame is true, so the check finds a death without one being staged.
    auto* marker = new SceneObject(parts.physics, parts.graphics, 0);
    marker->addAddition(new ObjectNameAdd("LVL15"));
    scene->addObject(marker);
    inGame = true;
    run(kDeathCheckWord);

    EXPECT_GT(stepsUntil([&] { return tip() == tipOf(332); }, 200), 0);
    EXPECT_TRUE(scene->sceneObjects.empty()) << "the scene is cleared";
    EXPECT_GT(stepsUntil([&] { return tip() == tipOf(333); }, 21000), 0);
    EXPECT_GT(stepsUntil([&] { return mainMenuFrame != nullptr; }, 21000), 0);
    EXPECT_FALSE(inGame);
    EXPECT_FALSE(menuLock);
    EXPECT_FALSE(scene->currentPlayer);
}

TEST_F(GameFlowTest, LaterChaptersStartAtTheirMarkerOrWhereThePlayerIsMade)
{
    // Without a marker the map gets no start position, so x and y in the second row are just the
    // expected values: the place where TestPlayer is made.
    const struct
    {
        bool marker;
        float x, y;
    } cases[] = {{true, 123, 456}, {false, TestPlayer::kStartX, TestPlayer::kStartY}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.marker);
        writeChapterMap(6, c.marker, c.x, c.y);
        word("CHAPTER6");
        ASSERT_TRUE(playing());
        EXPECT_EQ(where(scene->currentPlayer).x(), c.x);
        EXPECT_EQ(where(scene->currentPlayer).y(), c.y);
        auto* camera = dynamic_cast<LockedCamera*>(graphics->camera);
        ASSERT_NE(camera, nullptr);
        // No step has run since the chapter's word, so the camera cannot have travelled here; it
        // was placed.
        EXPECT_EQ(camera->position[0], c.x) << "the camera is on the player at once";
        EXPECT_EQ(camera->targetZoom, 1.3f);
        physics->removeAllScripts();
        steps(1);
    }
}

TEST_F(GameFlowTest, InChapterTenThePlayerIsTheEnemyAndASaveResumesAsIt)
{
    run(kDeathCheckWord);
    word("CHAPTER10");
    steps(1);
    auto* enemy = dynamic_cast<EvilPlayer*>(scene->currentPlayer);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->state, EvilPlayer::kPatrolling);
    EXPECT_EQ(scene->getObject("EVILPLAYERLVL"), enemy);
    EXPECT_FALSE(scene->getObject("STARTPOS") == nullptr) << "the marker stays";

    scene->removeObject(enemy);
    // One step to notice the loss and 99 until the save is loaded, as in chapter 2. The checks
    // below look the player up again, since the old enemy has been removed.
    steps(100);
    ASSERT_TRUE(playing());
    EXPECT_EQ(scene->currentPlayer, scene->getObject("EVILPLAYERLVL"));
    EXPECT_NE(dynamic_cast<EvilPlayer*>(scene->currentPlayer), nullptr);
}

TEST_F(GameFlowTest, ThePlayerSetUpClearsWhatTheLastLevelLeft)
{
    playSavedChapterTwo();
    movementLocked = 1;
    input->showTip("a tip");
    auto* player = dynamic_cast<Player*>(scene->currentPlayer);
    player->statistics.health = 7;
    ASSERT_TRUE(setupPlayerCamera(false));
    EXPECT_EQ(movementLocked, 0);
    EXPECT_EQ(tip(), "");
    EXPECT_EQ(player->statistics.health, 100);
    scene->removeAllObjects();
    EXPECT_FALSE(setupPlayerCamera(false)) << "no player to set up";
    EXPECT_FALSE(setupPlayerCamera(true));
}

// Every load that cannot be played ends at the main menu with the locks released.
TEST_F(GameFlowTest, FailedLoadsReturnToTheMenu)
{
    // Each row prepares a failure, names the word that starts the load and gives the message it
    // must print. The first row has no word: with inGame set and no player, the death check itself
    // starts the load, and ACTUAL_SAVE has no usable value yet.
    const struct
    {
        const char* name;
        std::function<void(GameFlowTest&)> prepare;
        const char* start;
        const char* printed;
    } cases[] = {
        {"death before any save",
         [](GameFlowTest& t) {
             inGame = true;
             t.run(kDeathCheckWord);
         },
         nullptr, "bad value in modifier ACTUAL_SAVE"},
        {"corrupt save",
         [](GameFlowTest&) {
             TestEnvironment::writeFile("save/broken.kdm", "not a save at all");
             setModifier("ACTUAL_SAVE", "broken.kdm");
         },
         "LOADLASTSAVE", "bug with save :("},
        {"save without a player",
         [](GameFlowTest& t) {
             const ObjectDesc desc(true, 0.5f, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1);
             const ObjectParts parts = makeBoxObject(desc, 0, 0, 10, 10);
             t.scene->addObject(new SceneObject(parts.physics, parts.graphics, 0));
             ASSERT_TRUE(t.scene->saveSceneFile(userPath + "save\\empty.kdm"));
             setModifier("ACTUAL_SAVE", "empty.kdm");
         },
         "LOADLASTSAVE", "no player in the save"},
        {"missing chapter map", [](GameFlowTest&) { dataPath = TestEnvironment::folder() + "nowhere/"; }, "CHAPTER5",
         "CHAPTER5.kdm - no such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dataPath = TestEnvironment::gameFolder();
        c.prepare(*this);
        // Set so that the check below shows the lock being released; LOCKSIM does the same for
        // simulationEnabled in the rows that have a start word.
        movementLocked = 1;
        testing::internal::CaptureStdout();
        if (c.start)
            run(std::string("LOCKSIM ") + c.start);
        // The map of the menu comes from the game folder again.
        int taken = stepsUntil([&] { return mainMenuFrame != nullptr; }, 10);
        // The first 10 steps run with the row's own dataPath so that its load fails; then the game
        // folder is restored, without which the menu's map could not be found in the missing map
        // row.
        dataPath = TestEnvironment::gameFolder();
        if (taken < 0)
            taken = stepsUntil([&] { return mainMenuFrame != nullptr; }, 400);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_GT(taken, 0) << "the menu is built";
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_FALSE(inGame);
        EXPECT_TRUE(simulationEnabled);
        EXPECT_EQ(movementLocked, 0);
        EXPECT_FALSE(menuLock);
        scene->removeAllObjects();
        physics->removeAllScripts();
        input->removeAllFrames();
        steps(1);
    }
}

// From chapter 2's intro through every set-up and end, the player put into each map's way out (the
// object whose script ends the chapter), to the black screen after chapter 15.
TEST_F(GameFlowTest, TheChaptersFollowOneAnotherToTheBlackEnding)
{
    // Most chapters end at a way out holding their end word; the others as this table says.
    enum class Ending
    {
        AtTheWayOut,     // the way out holding the word (the end word unless named) ends the chapter
        ByTheDeathAfter, // the way out starts the ending, the player's death ends the chapter
        ByItsLastStage,  // no way out: the chapter's last stage fires the end word itself
    };
    struct ChapterEnding
    {
        int chapter;
        Ending how;
        const char* word;
        int steps;
    };
    // Chapter 8 ends when THING reaches ENEMY, 13 with the boss battle; 12's altar and 14's finale
    // run their end word some time after they are touched.
    static const ChapterEnding kEndings[] = {
        {8, Ending::ByItsLastStage, nullptr, 30},     {10, Ending::ByTheDeathAfter, "CH10DZ", 30},
        {13, Ending::ByItsLastStage, nullptr, 30},    {12, Ending::AtTheWayOut, "CH12ALTAR", 1500},
        {14, Ending::AtTheWayOut, "CH14DZIW3", 2300},
    };
    // Start positions of chapters 2 to 5, indexed by chapter - 2; from chapter 6 on the player is
    // compared with the map's marker if there is one.
    const btVector3 fixedStarts[] = {{-300, 300, 0}, {-600, 0, 0}, {0, 600, 0}, {-500, 90, 0}};
    run(kDeathCheckWord);
    run("LOCK CHAPTER2INTRO REMOVESCRIPT");
    std::string lastSave;
    for (int chapter = 2; chapter <= 15; ++chapter)
    {
        SCOPED_TRACE(chapter);
        // The limit has to cover the intro before the chapter: chapter 2's alone takes 1095 steps.
        ASSERT_GT(stepsUntil([&] { return playing(); }, 4000), 0) << "the chapter starts";
        SceneObject* player = scene->currentPlayer;
        EXPECT_EQ(player->kind, chapter == 10 ? SceneObject::kKindEvilPlayer : SceneObject::kKindTestPlayer);
        const SceneObject* marker = scene->getObject("STARTPOS");
        if (chapter <= 5)
            EXPECT_EQ(where(player), fixedStarts[chapter - 2]);
        else if (marker)
            EXPECT_EQ(where(player), where(marker));
        steps(1);
        const std::string save = getModifier("ACTUAL_SAVE");
        EXPECT_NE(save, lastSave) << "saved at its start";
        lastSave = save;

        ChapterEnding ending{chapter, Ending::AtTheWayOut, nullptr, 30};
        for (const ChapterEnding& row : kEndings)
            if (row.chapter == chapter)
                ending = row;
        const std::string endWord = ending.word ? ending.word : "CH" + std::to_string(chapter) + "END";
        SceneObject* wayOut = nullptr;
        // Keeps the first object with a script that holds the word; wayOut stays null when there
        // is none.
        for (SceneObject* object : scene->sceneObjects)
            for (So_Addition* addition : object->additions)
                if (!wayOut && scriptHoldsWord(addition, endWord))
                    wayOut = object;
        if (ending.how == Ending::ByItsLastStage)
        {
            EXPECT_EQ(wayOut, nullptr) << "a way out would skip the last stage";
            run("LOCK " + endWord + " REMOVESCRIPT");
            ASSERT_GT(stepsUntil([&] { return !inGame; }, ending.steps), 0) << "the end word ends the chapter";
            EXPECT_TRUE(getMagicNumber().test(chapter - 1));
            continue;
        }
        ASSERT_NE(wayOut, nullptr) << "no way out holding " << endWord;
        // Moves the body straight onto the way out, so the next steps find the two touching
        // without any walking.
        player->physics->body->getWorldTransform().setOrigin(where(wayOut));
        ASSERT_GT(stepsUntil([&] { return !inGame; }, ending.steps), 0) << "the way out ends the chapter";
        if (ending.how == Ending::ByTheDeathAfter)
        {
            // inGame went false at the way out already, so the chapter's bit is what shows that
            // the death has ended it.
            player->asPlayer()->statistics.health = -1;
            EXPECT_GT(stepsUntil([&] { return getMagicNumber().test(chapter - 1); }, 30), 0) << "the player's end";
        }
        EXPECT_TRUE(getMagicNumber().test(chapter - 1));
    }
    steps(400);
    // Bits for chapters 2 to 15 are set and the last digit stays 0, since chapter 1 was never
    // played here.
    EXPECT_EQ(getModifier("MAGIC_NUMBER"), "111111111111110");
    EXPECT_FALSE(inGame);
    EXPECT_EQ(graphics->fullScreenFadeTarget[3], 1.0f) << "black for good";
    EXPECT_EQ(mainMenuFrame, nullptr);
}

TEST_F(GameFlowTest, NewGameRunsChapterOnesIntroIntoChapterOne)
{
    if (!fs::exists(dataPath + "maps/CHAPTER1.kdm"))
        GTEST_SKIP() << "no chapter 1 map";
    ASSERT_TRUE(startNewGame());
    EXPECT_EQ(cutSceneFlag, 1);
    EXPECT_GT(stepsUntil([&] { return tip() == tipOf(55); }, 600), 0);
    // Kept to show below that the same glow lives on while the texts change.
    ParticleEmiter* glow = introEmitter;
    EXPECT_GT(stepsUntil([&] { return tip() == tipOf(56); }, 300), 0);
    EXPECT_GT(stepsUntil([&] { return tip() == tipOf(58); }, 300), 0) << "57 is replaced in the same step";
    EXPECT_EQ(introEmitter, glow);
    EXPECT_GT(stepsUntil([&] { return tip() == tipOf(69); }, 3000), 0);
    EXPECT_GT(stepsUntil([&] { return scene->currentPlayer != nullptr; }, 400), 0);
    EXPECT_TRUE(inGame);
    EXPECT_NE(dynamic_cast<TestPlayer*>(scene->currentPlayer), nullptr);
    EXPECT_EQ(where(scene->currentPlayer).x(), 1050.0f);
}
} // namespace
