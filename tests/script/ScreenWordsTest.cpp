/*
 * Checks the script words that act on what the player sees and hears: overlays, ambient light,
 * tips, chapter title, camera and the staged save. A test hands its chain to run, which updates it
 * once, or to the physics module, which updates it as the steps go by. The words leave their
 * effect in the graphics and input modules, and the tests read it back there. The window has to
 * open before the modules are built, and a sound recorder collects the names of the sounds played.
 */
#include "script/SaveTestSupport.h"
#include "script/ScriptTestSupport.h"
#include "support/GameModules.h"

#include "callbacks/BuiltinCallbacks.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/LockedCamera.h"
#include "graphicsModule/Text.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/So_Addons/TipMessageAdd.h"

#include "../graphicsModule/TestGlWindow.h"

#include <filesystem>

namespace {
// The engine's modules over a real window, for the words that act on the overlays, the ambient
// light, the camera and the interface.
class ScreenWordsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::reset();
        if (!openTestWindow())
            GTEST_SKIP() << "no window";
        simulationEnabled = true;
        installCallbackTable();
        registerTestCallbacks();
        firedLog().clear();
        dataPath = TestEnvironment::gameFolder();
        std::tie(input, physics, graphics) = addGameModules();
        SceneManager::getInstance();
        SoundManager::getInstance();
        SoundManager::recorder = [this](const SoundEvent& event) {
            if (event.kind == SoundEvent::Play)
                played.push_back(event.name);
        };
        languageTexts.assign(80, "a tip to read");
    }

    // Runs after a skipped SetUp as well, when the module pointers are still null, so it uses
    // static calls and not those pointers. The recorder is dropped because it captures this
    // fixture, which is gone once the test ends.
    void TearDown() override
    {
        SceneManager::destroy();
        Engine::destroy();
        SoundManager::destroy();
        SoundManager::recorder = nullptr;
        simulationEnabled = true;
        chapterTitleFrame = nullptr;
        languageTexts.clear();
        dataPath = "";
    }

    // One step is one physics update. Fades and the ambient light advance with it, so no frame has
    // to be drawn.
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            physics->update();
    }

    // Parses the words, updates the chain once and frees it, so an effect that has to outlast the
    // call must live in a module or in a global script.
    static void run(const char* words, SceneObject* owner = nullptr)
    {
        std::unique_ptr<So_Addition> element(parseScript(words));
        element->update(owner);
    }

    static std::vector<float> colourOf(InterfaceGraphicsObject& overlay)
    {
        std::vector<float> c(4);
        overlay.getColor(c[0], c[1], c[2], c[3]);
        return c;
    }

    static SceneObject* addBox(float x, float y, float mass)
    {
        PhysicsObject* body = PhysicsObject::makeBoxBody(x, y, 5, 5, 0, 0.5f, mass);
        auto* object = new SceneObject(
            body, new PhysicsGraphicsObject(makeRectPolygon(5, 5, -1, 0, 1, 1, 1, 1, 1, 1), body), 0);
        SceneManager::getInstance()->addObject(object);
        return object;
    }

    // The tip's panel alpha and the colour of its first letter.
    void tipLooks(float& panelAlpha, float& letterRed) const
    {
        ASSERT_NE(input->tipFrame, nullptr);
        float r, g, b;
        input->tipFrame->graphics->getColor(r, g, b, panelAlpha);
        ASSERT_FALSE(input->tipFrame->children.empty());
        float a;
        input->tipFrame->children.front()->graphics->getColor(letterRed, g, b, a);
    }

    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    GraphicsModule* graphics = nullptr;
    std::vector<std::string> played;
};
} // namespace

TEST_F(ScreenWordsTest, AWhiteFlashCutShortAtTwentyFourStepsPeaksAtAQuarter)
{
    // The update with index 0 starts the fade and the next 24 raise alpha by about 0.01 each, so
    // 0.24 is reached at index 24. FADENORMAL then turns it back, and the rest of the 60 steps is
    // enough to return to 0.
    physics->addScript(parseScript("LOCK FADEALLTOWHITE DELAY 25 FADENORMAL"));
    float peak = 0;
    int peakStep = -1;
    for (int step = 0; step < 60; ++step)
    {
        steps(1);
        float alpha = colourOf(*graphics->fullScreenOverlay)[3];
        if (alpha > peak)
        {
            peak = alpha;
            peakStep = step;
        }
    }
    EXPECT_NEAR(peak, 0.24f, 1e-5f);
    EXPECT_EQ(peakStep, 24);
    // Only alpha goes back: FADENORMAL leaves the colour white.
    EXPECT_EQ(colourOf(*graphics->fullScreenOverlay), (std::vector<float>{1, 1, 1, 0}));
}

TEST_F(ScreenWordsTest, EachFadeStartsFromItsColourTowardItsTarget)
{
    struct Case
    {
        const char* word;
        bool scene;
        std::vector<float> colour;
        std::vector<float> target;
    };
    // Before each word both overlays stand at (0.3, 0.3, 0.3, 0.6) heading for (0.2, 0.2, 0.2, 0.8).
    const std::vector<float> before = {0.3f, 0.3f, 0.3f, 0.6f};
    // Rows that expect the "before" colour leave the overlay as it stands and change its target
    // alone. The normal words take 0.2 from the old target, not the 0.3 on show, and set its alpha
    // to 0. FADENORMAL has two rows because it acts on both overlays.
    const Case cases[] = {
        {"FADEALLTOWHITE", false, {1, 1, 1, 0}, {1, 1, 1, 1}},
        {"FADEALLTOBLUE", false, {0, 0, 0.5f, 0}, {0, 0, 0.5f, 0.5f}},
        {"FADEALLTOBLACK", false, {0, 0, 0, 0}, {0, 0, 0, 1}},
        {"FADEALLHALFWHITE", false, before, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"FADEALLTONORMAL", false, before, {0.2f, 0.2f, 0.2f, 0}},
        {"FADESCENETOWHITE", true, {1, 1, 1, 0}, {1, 1, 1, 1}},
        {"FADENORMAL", true, before, {0.2f, 0.2f, 0.2f, 0}},
        {"FADENORMAL", false, before, {0.2f, 0.2f, 0.2f, 0}},
    };
    const float heading[4] = {0.2f, 0.2f, 0.2f, 0.8f};
    for (const Case& c : cases)
    {
        graphics->fadeFullScreen(before.data(), heading);
        graphics->fadeScene(before.data(), heading);
        run(c.word);
        InterfaceGraphicsObject& overlay = c.scene ? *graphics->sceneOverlay : *graphics->fullScreenOverlay;
        const float* target = c.scene ? graphics->sceneFadeTarget : graphics->fullScreenFadeTarget;
        EXPECT_EQ(colourOf(overlay), c.colour) << c.word;
        EXPECT_EQ(std::vector<float>(target, target + 4), c.target) << c.word;
    }
}

TEST_F(ScreenWordsTest, ATipUnderAWhiteSceneIsDarkLowAndSilent)
{
    run("FADESCENETOWHITE TIP 77");
    EXPECT_TRUE(played.empty());
    // tipLooks returns early when there is no tip and leaves these untouched; starting at 1 makes
    // the checks for 0 fail then.
    float panel = 1, letter = 1;
    tipLooks(panel, letter);
    EXPECT_EQ(panel, 0.0f);
    EXPECT_EQ(letter, 0.0f);
    float lowY = input->tipFrame->graphics->getOrigin().getOrigin().y();

    // No step has run, so the scene overlay is white at alpha 0 in both runs. What differs is its
    // target alpha, 1 before and 0 now, so the tip's look has to follow from where the fade is
    // heading.
    run("FADENORMAL TIP 77");
    EXPECT_EQ(played, std::vector<std::string>{"minibell.wav"});
    tipLooks(panel, letter);
    EXPECT_EQ(panel, 1.0f);
    EXPECT_EQ(letter, 1.0f);
    EXPECT_FLOAT_EQ(input->tipFrame->graphics->getOrigin().getOrigin().y() - lowY, 400.0f);

    for (const char* clear : {"TIP -1", "TIP 0"})
    {
        run("TIP 12");
        played.clear();
        run(clear);
        EXPECT_EQ(input->tipFrame, nullptr) << clear;
        EXPECT_TRUE(played.empty()) << clear;
    }
}

// A tip over white is a page that waits for a key: its last row says how to go on, under every tip
// and only there.
TEST_F(ScreenWordsTest, ATipOverWhiteEndsWithTheGoOnLineOnARowOfItsOwn)
{
    struct Row
    {
        std::string words;
        float y;
    };
    // Joins the words of the tip into rows. A new row starts where y differs from the word before,
    // so the children must come in reading order. The words carry a trailing blank, which is why
    // the expected rows end in one.
    auto rows = [this] {
        std::vector<Row> found;
        for (InputObject* word : input->tipFrame->children)
        {
            const float y = word->graphics->getOrigin().getOrigin().y();
            if (found.empty() || found.back().y != y)
                found.push_back({"", y});
            found.back().words += static_cast<Text*>(word->graphics)->text;
        }
        return found;
    };
    // Tip numbers count from 1, so text n sits at index n - 1, and the list is made just long
    // enough for the go-on line to be its last entry.
    languageTexts.assign(kTipGoOnText, "a tip to read");
    languageTexts[kTipGoOnText - 1] = "press to go on";
    languageTexts[12 - 1] = "short";

    for (const char* tip : {"TIP 77", "TIP 12"})
    {
        run((std::string("FADESCENETOWHITE ") + tip).c_str());
        ASSERT_NE(input->tipFrame, nullptr) << tip;
        const std::vector<Row> page = rows();
        ASSERT_EQ(page.size(), 3u) << tip;
        EXPECT_EQ(page[1].words, " ") << "an empty row between: " << tip;
        EXPECT_EQ(page.back().words, "press to go on ") << tip;
        EXPECT_LT(page.back().y, page.front().y) << "under the tip: " << tip;
    }

    run("FADENORMAL TIP 77");
    ASSERT_NE(input->tipFrame, nullptr);
    EXPECT_EQ(rows().size(), 1u) << "a tip at the top of the play does not wait";
    EXPECT_EQ(rows().front().words, "a tip to read ");

    // Without its line in the language file the page shows the tip alone.
    languageTexts.resize(80);
    run("FADESCENETOWHITE TIP 77");
    ASSERT_NE(input->tipFrame, nullptr);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(ScreenWordsTest, TheAmbientLightReachesItsLevelInTwentySteps)
{
    graphics->ambient[0] = graphics->ambient[1] = graphics->ambient[2] = 0;
    run("AMBIENT 0.2 A");
    EXPECT_EQ(std::vector<float>(graphics->ambientTarget, graphics->ambientTarget + 3),
              (std::vector<float>{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(firedLog().size(), 1u);
    // From 0 to 0.2 in twenty steps is 0.01 a step, so after 19 the level is near 0.19, between
    // the two bounds.
    steps(19);
    EXPECT_LT(graphics->ambient[0], 0.2f);
    EXPECT_GT(graphics->ambient[0], 0.18f);
    steps(1);
    // The exact comparison holds only if the last step lands on the target itself; adding up 0.01
    // in floats may miss 0.2 by a rounding error.
    EXPECT_EQ(std::vector<float>(graphics->ambient, graphics->ambient + 3), (std::vector<float>{0.2f, 0.2f, 0.2f}));
}

TEST_F(ScreenWordsTest, LookAtMovesAFollowingCameraOnlyAndEndsTheUpdate)
{
    SceneObject* hero = addBox(0, 0, 0);
    SceneObject* sign = addBox(250, -40, 0);
    sign->addAddition(parseScript("NAME sign"));
    graphics->setCamera(new FreeCamera(10, 20, 1));
    run("LOOKAT sign A");
    EXPECT_EQ(graphics->camera->getX(), 10);

    graphics->setCamera(new LockedCamera(hero, 1));
    run("LOOKAT sign A");
    EXPECT_EQ(graphics->camera->getX(), 250);
    EXPECT_EQ(graphics->camera->getY(), -40);
    // An unknown name leaves the camera where the last LOOKAT put it.
    run("LOOKAT nobody A");
    EXPECT_EQ(graphics->camera->getX(), 250);
    EXPECT_TRUE(firedLog().empty()) << "LOOKAT never passes on";

    float zoom = graphics->camera->getTargetZoom();
    run("ZOOMIN");
    run("ZOOMIN");
    EXPECT_FLOAT_EQ(graphics->camera->getTargetZoom(), zoom * 1.01f * 1.01f);
}

TEST_F(ScreenWordsTest, EndChapterTakesTheTitleDownOnlyWithAPlayer)
{
    chapterTitleFrame = makeTextFrame("Chapter two", 800, 0, 2, 1, 1, 1);
    input->addFrame(chapterTitleFrame, 100, 400);
    // ENDCHAPTER sets the global pointer to null, so the frame's address is kept here to ask for
    // it afterwards.
    InputFrame* title = chapterTitleFrame;
    run("ENDCHAPTER");
    EXPECT_TRUE(input->hasFrame(title)) << "no player yet";

    SceneObject* hero = addBox(0, 0, 1);
    SceneManager::getInstance()->currentPlayer = hero;
    run("ENDCHAPTER");
    EXPECT_FALSE(input->hasFrame(title));
    EXPECT_EQ(chapterTitleFrame, nullptr);
    run("ENDCHAPTER"); // nothing shown: nothing to do

    chapterTitleFrame = makeTextFrame("Chapter three", 800, 0, 2, 1, 1, 1);
    input->addFrame(chapterTitleFrame, 100, 400);
    run("TIP 5");
    run("REMOVEALLGUI");
    EXPECT_TRUE(input->frames.empty());
    EXPECT_EQ(input->tipFrame, nullptr);
    EXPECT_EQ(chapterTitleFrame, nullptr);
}

TEST_F(ScreenWordsTest, TheStagedSaveFlashesSavesAndLetsTheWorldGoOn)
{
    PhysicsObject* body = PhysicsObject::makeCircleBody(0, 100, 15, 0, 1, 1);
    auto* hero = new Player(body, new PhysicsGraphicsObject(makeCirclePolygon(15, -1, 0, 1, 1, 1, 1, 1, 1), body),
                            SceneObject::kKindPlayer);
    SceneManager::getInstance()->addObject(hero);
    SceneManager::getInstance()->currentPlayer = hero;
    // A fixed clock makes the file name known in advance. Its numbers carry no leading zeros.
    saveClock = [] { return savedAt(2014, 3, 5, 9, 7, 3); };
    const std::string saved = TestEnvironment::folder() + "save/save2014-3-5_9;7;3.kdm";

    run("SAVEGAME");
    // SAVEGAME itself only queues one global script. The steps below carry out its stages, and
    // they must keep running it while the simulation is locked, or the unlock at step 120 would
    // not come.
    ASSERT_EQ(physics->globalScripts.size(), 1u);
    std::string log;
    bool wasRunning = true;
    float wasTarget = graphics->fullScreenFadeTarget[3];
    bool wasSaved = false;
    for (int step = 0; step < 200; ++step)
    {
        played.clear();
        size_t scripts = physics->globalScripts.size();
        steps(1);
        std::string events;
        // Events of one step are noted in the order of the checks below, not in the order they
        // happened, so the expected text depends on that order.
        auto note = [&](const char* what) { events += std::string(" ") + what; };
        if (simulationEnabled != wasRunning)
            note(simulationEnabled ? "UNLOCKSIM" : "LOCKSIM");
        if (graphics->fullScreenFadeTarget[3] != wasTarget)
            note(graphics->fullScreenFadeTarget[3] == 1.0f ? "white" : "normal");
        for (const std::string& sound : played)
            note(sound.c_str());
        bool isSaved = std::filesystem::exists(saved);
        if (isSaved != wasSaved)
            note("saved");
        if (physics->globalScripts.size() < scripts)
            note("gone");
        if (!events.empty())
            log += std::to_string(step) + ":" + events + "; ";
        wasRunning = simulationEnabled;
        wasTarget = graphics->fullScreenFadeTarget[3];
        wasSaved = isSaved;
    }
    // The stages are 24 steps apart: white at 0 and 48, each turned back 24 steps later, then
    // white again at 96, the step in which the file appears. The world is unlocked at 120, and the
    // chain stays listed until 169.
    EXPECT_EQ(log, "0: LOCKSIM white whisp.wav; 24: normal; 48: white; 72: normal; 96: white saved; "
                   "120: UNLOCKSIM normal; 169: gone; ");
    EXPECT_EQ(getModifier("ACTUAL_SAVE"), "save2014-3-5_9;7;3.kdm");
    EXPECT_TRUE(reloadsByteForByte(saved));
}
