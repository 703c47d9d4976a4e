#include "PlayTest.h"

#include "callbacks/CallbackTable.h"
#include "core/Config.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/EngineModules.h"
#include "flow/GameFlags.h"
#include "flow/GameFlow.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "flow/GameStartup.h"
#include "flow/ProgressBits.h"
#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/LightReaderAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "graphicsModule/Text.h"
#include "graphicsModule/TextureManager.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/LambdaButton.h"
#include "levels/LevelActions.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "script/SaveTestSupport.h"
#include "sound/SoundManager.h"
#include "support/FreshGameFlags.h"
#include "support/SceneEnemies.h"
#include "support/TestEnvironment.h"

#include "../graphicsModule/TestGlWindow.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace {
// Small, to draw fast; the light map is drawn at its own size whatever the window's.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 400;
// The start text waits for a key; the menu follows its fade.
constexpr int kMostFramesToMenu = 600;
// Chapter 1's intro and opening talk, or a chapter's intro and title.
constexpr int kMostFramesToControls = 9000;
// The routes of these chapters (none now) are not yet held to a person's pace and looks: their window takes
// whatever they ask at once, as it did before the pace was kept.
constexpr std::array<int, 0> kChaptersNotYetHeld{};
// How long the chapter shows with nothing over it before a person takes it for theirs.
constexpr int kCalmFrames = 60;
// A person who has read an intro's line presses space this often for the next.
constexpr int kFramesToReadALine = 40;
// Light whose mean channel is above this shows an enemy's dark body.
constexpr int kLitEnoughToSee = 40;
// What is drawn over the world at least this opaque hides what lies under it.
constexpr float kOpaqueEnoughToHide = 0.5f;
// Veils lie in the band drawn over the world.
constexpr float kVeilBand = 1.0f;
constexpr float kLargestVeil = 1e6f;
// The fixture whose held route is deciding a wait now, for the static looks.
const PlayTest* decidingRoute = nullptr;

// The config text with the key's line set (replaced, or added at the end).
std::string withLine(const std::string& config, const std::string& key, const std::string& value)
{
    std::istringstream in(config);
    std::string out;
    std::string line;
    bool set = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind(key + " ", 0) == 0)
        {
            line = key + " " + value;
            set = true;
        }
        out += line + "\r\n";
    }
    if (!set)
        out += key + " " + value + "\r\n";
    return out;
}

void collectButtons(const InputFrame* frame, std::vector<LambdaButton*>& out)
{
    for (InputObject* child : frame->children)
    {
        if (auto* nested = dynamic_cast<InputFrame*>(child))
            collectButtons(nested, out);
        else if (auto* button = dynamic_cast<LambdaButton*>(child))
            out.push_back(button);
    }
}

// The window pixel (rows downward) of a point of the 1280 by 800 virtual screen (y up).
void virtualToWindow(float vx, float vy, int& px, int& py)
{
    const double spanX = std::max(1, windowWidth - 2 * letterboxX);
    const double spanY = std::max(1, windowHeight - 2 * letterboxY);
    px = letterboxX + static_cast<int>(std::lround(vx * spanX / kVirtualWidth));
    py = letterboxY + static_cast<int>(std::lround((kVirtualHeight - vy) * spanY / kVirtualHeight));
}
} // namespace

void PlayTest::SetUp()
{
    // Nothing to do: the window is made fresh as a program starts (startProgram), and a fixture
    // that takes over a running game takes its window as it is.
}

void PlayTest::TearDown()
{
    if (handedOver)
        return;
    // The words go back to what they were: the registry outlives this test's fixture.
    for (const auto& [word, was] : originals)
    {
        if (was.first)
            callbackRegistry[word] = was.second;
        else
            callbackRegistry.erase(word);
    }
    originals.clear();
    for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown})
        release(key);
    PlayWindow::instance().releaseAll();
    SceneManager::destroy();
    Engine::destroy();
    SoundManager::destroy();
    SoundManager::recorder = nullptr;
    languageTexts.clear();
    dataPath = "";
    // A test that stops in the middle of a chapter leaves it in play, and the next start from the
    // menu would take the missing player for a death and reload a save its config never made.
    resetGameFlags();
}

bool PlayTest::startGame()
{
    std::string config = withLine(kDefaultConfigText, "WINDOW_WIDTH", std::to_string(kWindowWidth));
    config = withLine(config, "WINDOW_HEIGHT", std::to_string(kWindowHeight));
    for (const auto& [key, value] : progress)
        config = withLine(config, key, value);
    TestEnvironment::reset(config);
    TestEnvironment::writeFile("config.txt", config);
    return startProgram();
}

bool PlayTest::restartGame()
{
    const std::string folder = userPath;
    const std::string kept = readWholeFile(folder + "config.txt");
    TearDown();
    Engine::createWithConfig(kept);
    userPath = folder;
    return startProgram();
}

bool PlayTest::startProgram()
{
    dataPath = TestEnvironment::gameFolder();
    Engine* engine = Engine::getInstance();
    engine->loadLanguageFile();

    // The start-up's order, over the play window, with nothing held yet.
    PlayWindow& window = PlayWindow::instance();
    window.releaseAll();
    if (!glfw().init())
    {
        ADD_FAILURE() << "no window system";
        return false;
    }
    WindowRequest request;
    request.width = windowWidth;
    request.height = windowHeight;
    if (!glfw().openWindow(request))
    {
        ADD_FAILURE() << "no window";
        return false;
    }
    installCallbackTable();
    Module* inputModule = makeInputModule();
    engine->addModule(inputModule);
    Module* physicsModule = makePhysicsModule();
    engine->addModule(physicsModule);
    Module* graphicsModule = makeGraphicsModule();
    engine->addModule(graphicsModule);
    applyPhysicsTiming(*physicsModule);
    InputModule::installCallbacks();
    applyFrameRateCap(*graphicsModule);
    input = InputModule::getInstance();
    physics = PhysicsModule::getInstance();
    graphics = GraphicsModule::getInstance();
    input->setDefaultObject(new GameInput());
    SoundManager::getInstance();
    SoundManager::recorder = [logs = logs](const SoundEvent& event) {
        if (event.kind == SoundEvent::Play)
            logs->played.push_back(event.name);
    };
    testing::internal::CaptureStdout();
    registerGameCallbacks();
    testing::internal::GetCapturedStdout();
    watchWords();
    engine->lastTime = window.getTime();
    started = true;

    // The start text waits for the space bar or a click.
    frames(30);
    if (!startTextFrame)
    {
        ADD_FAILURE() << "no start text";
        return false;
    }
    press(kKeySpace);
    frames(5);
    release(kKeySpace);
    if (!waitUntil([] { return mainMenuFrame != nullptr; }, kMostFramesToMenu))
    {
        ADD_FAILURE() << "the menu never came";
        return false;
    }
    frames(10);
    return true;
}

void PlayTest::watchWords()
{
    for (int chapter = 1; chapter <= 5; ++chapter)
        watchedWords.push_back("SECRET" + std::to_string(chapter));
    for (const std::string& word : watchedWords)
    {
        // A word watched already (by the route before, or twice in the list) is logged once.
        if (originals.count(word))
            continue;
        auto found = callbackRegistry.find(word);
        ScriptCallback original = found != callbackRegistry.end() ? found->second : ScriptCallback();
        originals[word] = {found != callbackRegistry.end(), original};
        callbackRegistry[word] = [logs = logs, word, original](SceneObject* owner, So_Addition* element) {
            logs->fired.push_back(word);
            logs->cost.fired(word, physicsModule ? physicsModule->stepCount : 0);
            if (original)
                original(owner, element);
        };
    }
}

bool PlayTest::clickText(const InputFrame* frame, const std::string& text, bool prefix)
{
    if (!frame)
        return false;
    std::vector<LambdaButton*> buttons;
    collectButtons(frame, buttons);
    for (LambdaButton* button : buttons)
    {
        auto* shown = dynamic_cast<Text*>(button->graphics);
        if (!shown || (prefix ? shown->text.rfind(text, 0) != 0 : shown->text != text))
            continue;
        int px = 0, py = 0;
        virtualToWindow((shown->left() + shown->right()) / 2, (shown->bottom() + shown->top()) / 2, px, py);
        pointAt(px, py);
        frames(3);
        if (!paced())
        {
            pressButton(GLFW_MOUSE_BUTTON_LEFT);
            frames(2);
            releaseButton(GLFW_MOUSE_BUTTON_LEFT);
            frames(2);
            return true;
        }
        // A click a hand makes, and the time for it to land before the next look.
        pressButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
        frames(PlayWindow::PersonsPace::kShortestHold + 1);
        releaseButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
        frames(PlayWindow::PersonsPace::kReaction + 2);
        return true;
    }
    ADD_FAILURE() << "no button \"" << text << "\" on the menu";
    return false;
}

bool PlayTest::waitForControls(bool afterTitle)
{
    if (paced())
        return waitForTheChapterToShow(afterTitle);
    // A player who has read an intro's text presses space for the next one; the texts that wait
    // for a key go by sooner, the others run their time.
    for (int i = 0; i < kMostFramesToControls; ++i)
    {
        if (i % 40 == 0)
            press(kKeySpace);
        if (i % 40 == 3)
            release(kKeySpace);
        if (i % 40 > 3 && controlsFree())
            return true;
        frame();
    }
    release(kKeySpace);
    return controlsFree();
}

bool PlayTest::waitForTheChapterToShow(bool afterTitle)
{
    // A player who has read an intro's line presses space for the next one; the lines that wait
    // for a key go by sooner, the others run their time. Once the title has come and gone and the
    // player stands in the picture with no line, talk or fade over it, the chapter is theirs.
    bool titleSeen = !afterTitle;
    int calm = 0;
    int sinceTap = kFramesToReadALine;
    for (int i = 0; i < kMostFramesToControls; ++i)
    {
        const bool line = !tipShown().empty();
        const bool title = !titleShown().empty();
        titleSeen = titleSeen || title;
        if (line && sinceTap >= kFramesToReadALine)
        {
            pressWhenAble(kKeySpace);
            sinceTap = 0;
        }
        if (sinceTap == PlayWindow::PersonsPace::kShortestHold + 1)
            release(kKeySpace);
        calm = titleSeen && !line && !title && player() && fadeClear() && speech().empty() ? calm + 1 : 0;
        if (calm >= kCalmFrames && sinceTap > PlayWindow::PersonsPace::kShortestHold)
        {
            release(kKeySpace);
            return true;
        }
        frame();
        ++sinceTap;
    }
    release(kKeySpace);
    return false;
}

bool PlayTest::controlsFree() const
{
    return player() && movementLocked == 0 && simulationEnabled && inGame && !input->hasFrame(chapterTitleFrame);
}

void PlayTest::continueFrom(PlayTest& before)
{
    before.stopWalking();
    logs = before.logs;
    originals = std::move(before.originals);
    before.originals.clear();
    input = before.input;
    physics = before.physics;
    graphics = before.graphics;
    framesRun = before.framesRun;
    framesLocked = before.framesLocked;
    started = before.started;
    continued = true;
    before.handedOver = true;
    watchWords();
}

void PlayTest::beginRoute()
{
    routeStart = {logs->fired.size(), logs->played.size(), framesRun, framesLocked};
    logs->cost.begin();
}

bool PlayTest::newGame()
{
    paceFor(1);
    if (!started && !startGame())
        return false;
    beginRoute();
    if (!clickText(mainMenuFrame, getText(1), false))
        return false;
    if (!waitForControls())
    {
        ADD_FAILURE() << "the new game never handed over the controls: player " << (player() != nullptr) << " locked "
                      << movementLocked << " simulation " << simulationEnabled << " in game " << inGame << " title "
                      << titleShown() << " tip " << tipShown();
        return false;
    }
    lowest = 1 << 30;
    return true;
}

bool PlayTest::continueGame()
{
    beginRoute();
    if (!clickText(mainMenuFrame, getText(21), false))
        return false;
    if (!waitForControls(false))
    {
        ADD_FAILURE() << "Continue never handed over the controls";
        return false;
    }
    lowest = 1 << 30;
    return true;
}

bool PlayTest::chapterFromList(int chapter)
{
    static const unsigned kTitles[] = {9, 76, 113, 103, 147, 151, 211, 239, 248, 249, 261, 262, 263, 264, 265};
    if (!started && !progress.count("MAGIC_NUMBER"))
        setProgress("MAGIC_NUMBER", progressReaching(chapter));
    paceFor(chapter);
    if (continued)
    {
        const std::string intro = "CHAPTER" + std::to_string(chapter) + "INTRO";
        if (std::find(logs->fired.begin(), logs->fired.end(), intro) == logs->fired.end())
        {
            ADD_FAILURE() << "the route before did not lead into chapter " << chapter << "'s intro";
            return false;
        }
        beginRoute();
    }
    else
    {
        if (!started && !startGame())
            return false;
        beginRoute();
        if (!clickText(mainMenuFrame, getText(75), false))
            return false;
        frames(5);
        if (!clickText(subMenuFrame, getText(kTitles[chapter - 1]), true))
            return false;
    }
    if (!waitForControls())
    {
        ADD_FAILURE() << "chapter " << chapter << " never handed over the controls";
        return false;
    }
    // From the chapter's own player on: in the intro the one of the chapter before may still stand.
    lowest = 1 << 30;
    return true;
}

bool PlayTest::nextIntroShows(int most)
{
    return waitUntil([this] { return !fadeClear(); }, most) && waitUntil([this] { return !tipShown().empty(); }, most);
}

bool PlayTest::heldToAPersonsPace(int chapter)
{
    return std::find(kChaptersNotYetHeld.begin(), kChaptersNotYetHeld.end(), chapter) == kChaptersNotYetHeld.end();
}

void PlayTest::paceFor(int chapter)
{
    PlayWindow::instance().holdToAPersonsPace(heldToAPersonsPace(chapter));
}

std::string PlayTest::progressReaching(int chapter)
{
    ProgressBits bits;
    for (int finished = 1; finished < chapter; ++finished)
        bits.set(finished - 1);
    return bits.format();
}

void PlayTest::expectJoinsTheNext(int chapter)
{
    const std::string config = "\n" + readWholeFile(userPath + "config.txt") + "\r\n";
    const std::string finished = "\nMAGIC_NUMBER " + progressReaching(chapter + 1) + "\r\n";
    EXPECT_NE(config.find(finished), std::string::npos) << "chapter " << chapter << " finished on disk:" << config;
    ProgressBits secrets = ProgressBits::fromConfig("SECRETS");
    EXPECT_TRUE(secrets.test(chapter - 1)) << "chapter " << chapter << "'s secret kept: " << secrets.format();
    EXPECT_GT(expectEverySaveReloads(userPath + "save"), 0u) << "the chapter was saved on the way";
    logs->cost.expectCheap(chapter);
}

void PlayTest::press(int key)
{
    PlayWindow::instance().keyEvent(key, true);
}

void PlayTest::release(int key)
{
    PlayWindow::instance().keyEvent(key, false);
}

void PlayTest::pointAt(int x, int y)
{
    PlayWindow::instance().pointerEvent(std::clamp(x, 0, windowWidth - 1), std::clamp(y, 0, windowHeight - 1));
}

void PlayTest::pointAtWorld(float x, float y)
{
    Camera* camera = graphics ? graphics->camera : nullptr;
    if (!camera)
        return;
    const double z = camera->getZoom();
    const float vx = static_cast<float>((x - camera->getX()) * z + kVirtualWidth / 2);
    const float vy = static_cast<float>((y - camera->getY()) * z + kVirtualHeight / 2);
    int px = 0, py = 0;
    virtualToWindow(vx, vy, px, py);
    pointAt(px, py);
}

void PlayTest::pressWhenAble(int key)
{
    frames(PlayWindow::instance().framesBeforeKey(key, true));
    press(key);
}

void PlayTest::releaseWhenAble(int key)
{
    frames(PlayWindow::instance().framesBeforeKey(key, false));
    release(key);
}

void PlayTest::pressButtonWhenAble(int button)
{
    frames(PlayWindow::instance().framesBeforeButton(button, true));
    pressButton(button);
}

void PlayTest::releaseButtonWhenAble(int button)
{
    frames(PlayWindow::instance().framesBeforeButton(button, false));
    releaseButton(button);
}

void PlayTest::tap(int key, int hold)
{
    pressWhenAble(key);
    frames(hold);
    releaseWhenAble(key);
}

void PlayTest::pressButton(int button)
{
    PlayWindow::instance().buttonEvent(button, true);
}

void PlayTest::releaseButton(int button)
{
    PlayWindow::instance().buttonEvent(button, false);
}

void PlayTest::frame()
{
    PlayWindow::instance().advanceClock();
    Engine::getInstance()->tick();
    ++framesRun;
    if (movementLocked != 0)
        ++framesLocked;
    logs->cost.frame(physics->stepCount, movementLocked != 0 && simulationEnabled, inGame);
    if (character())
        lowest = std::min(lowest, health());
}

void PlayTest::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

bool PlayTest::waitUntil(const std::function<bool()>& done, int most)
{
    // The condition is what the route waits for: on a held route the looks it reads are checked.
    const auto decide = [&] {
        const PlayTest* outer = decidingRoute;
        decidingRoute = this;
        ++decidingDepth;
        const bool result = done();
        --decidingDepth;
        decidingRoute = outer;
        return result;
    };
    for (int i = 0; i < most; ++i)
    {
        if (decide())
            return true;
        frame();
    }
    return decide();
}

bool PlayTest::deciding() const
{
    return decidingDepth > 0 && paced();
}

void PlayTest::hiddenRead(const std::string& what) const
{
    if (!deciding() || !reported.insert(what).second)
        return;
    ADD_FAILURE() << "the route waits on " << what
                  << ", which a person neither sees nor hears: wait for what it shows or plays, or for a time ("
                  << state() << ")";
}

bool PlayTest::walkToward(float dx, float near)
{
    const int want = std::fabs(dx) <= near ? 0 : dx > 0 ? kKeyRight : kKeyLeft;
    if (want != walkKey)
    {
        if (want && want != lastWalkKey)
            ++walkTurns;
        if (want)
            lastWalkKey = want;
        if (walkKey)
            releaseWhenAble(walkKey);
        if (want)
            pressWhenAble(want);
        walkKey = want;
    }
    return want != 0;
}

void PlayTest::stopWalking()
{
    if (walkKey)
        releaseWhenAble(walkKey);
    walkKey = 0;
}

float PlayTest::nearEnough(float near) const
{
    // A hand that has turned back and forth over the mark settles for where a short tap leaves it.
    return paced() && walkTurns >= kTurnsBeforeSettling ? std::max(near, kNearestAHandStops) : near;
}

float PlayTest::aheadX() const
{
    if (!paced())
        return playerAt().x();
    // Where the walk takes the player by the time a hand's change reaches the game, and the few
    // steps it slides to a stop after.
    const float vx = speed(player()).x();
    return playerAt().x() +
           vx * (PlayWindow::PersonsPace::kReaction + kStopFrames) * static_cast<float>(PlayWindow::kFrameTime);
}

bool PlayTest::walkTo(float x, int most, float near)
{
    walkTurns = 0;
    lastWalkKey = 0;
    int still = 0;
    for (int i = 0; i < most && player(); ++i)
    {
        if (!walkToward(x - aheadX(), nearEnough(near)) && std::fabs(speed(player()).x()) < 20)
            return true;
        // A key pressed while the game still held the player does nothing: a person who sees the
        // player stand, and no talk going on, lets go and presses again.
        still = paced() && std::fabs(speed(player()).x()) < 2 && speech().empty() ? still + 1 : 0;
        if (still > PlayWindow::PersonsPace::kReaction + 20)
        {
            stopWalking();
            still = 0;
        }
        frame();
    }
    stopWalking();
    frame();
    return player() && std::fabs(x - playerAt().x()) <= nearEnough(near) * 2;
}

void PlayTest::jump()
{
    pressWhenAble(kKeyUp);
    frames(12);
    release(kKeyUp);
}

float PlayTest::reactionAhead() const
{
    if (!paced())
        return playerAt().x();
    return playerAt().x() +
           speed(player()).x() * PlayWindow::PersonsPace::kReaction * static_cast<float>(PlayWindow::kFrameTime);
}

bool PlayTest::jumpAtEdge(float edge, float x, int most)
{
    const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
    const bool rightward = key == kKeyRight;
    if (paced())
    {
        // The key of a walk under way is the one this jump holds now.
        if (walkKey != key)
            stopWalking();
        walkKey = 0;
    }
    pressWhenAble(key);
    bool jumped = false;
    int i = 0;
    for (; i < most && player(); ++i)
    {
        // The jump is pressed as early as it must be to come at the edge.
        const float px = reactionAhead();
        if (!jumped && (rightward ? px >= edge : px <= edge))
        {
            pressWhenAble(kKeyUp);
            jumped = true;
        }
        if (jumped && (rightward ? px >= x : px <= x))
            break;
        frame();
    }
    releaseWhenAble(key);
    releaseWhenAble(kKeyUp);
    frame();
    return jumped && i < most;
}

bool PlayTest::jumpUpThenAcross(float x, int most)
{
    const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
    pressWhenAble(kKeyUp);
    frames(16);
    pressWhenAble(key);
    const bool reached = waitUntil(
        [&] {
            const float px = reactionAhead();
            return key == kKeyRight ? px >= x : px <= x;
        },
        most + (paced() ? PlayWindow::PersonsPace::kReaction : 0));
    releaseWhenAble(key);
    releaseWhenAble(kKeyUp);
    frames(20);
    return reached;
}

bool PlayTest::jumpUpThenOnto(float x, float near)
{
    const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
    stopWalking();
    pressWhenAble(kKeyUp);
    frames(12);
    releaseWhenAble(kKeyUp);
    // The way reaches the game near the jump's top.
    frames(8);
    return steerOverOnto(x, key, near);
}

bool PlayTest::steerOverOnto(float x, int key, float near)
{
    pressWhenAble(key);
    waitUntil([&] { return std::fabs(reactionAhead() - x) < 14; }, 60);
    releaseWhenAble(key);
    waitUntil([this] { return onGround(); }, 120);
    frames(4);
    // Come down near enough, the player stays: a hand does not settle to a few units on a ledge.
    return player() && (std::fabs(playerAt().x() - x) <= near || walkTo(x, 120, 4));
}

bool PlayTest::grab(SceneObject* object, int most)
{
    if (!object)
        return false;
    const std::optional<btVector3> at = paced() ? seen(object) : where(object);
    if (!at)
        return false;
    pointAtWorld(at->x(), at->y());
    frame();
    pressButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
    // Leaning into the body, as a hand reaching for it would, until the hands close on it.
    const int key = at->x() > playerAt().x() ? kKeyRight : kKeyLeft;
    if (paced())
        stopWalking();
    pressWhenAble(key);
    const bool got = waitUntil(
        [&] {
            const std::optional<btVector3> now = !player() || !object->physics ? std::nullopt
                                                 : paced()                     ? seen(object)
                                                                               : where(object);
            if (now)
                pointAtWorld(now->x(), now->y() + 40);
            return held() == object;
        },
        most + (paced() ? PlayWindow::PersonsPace::kReaction : 0));
    releaseWhenAble(key);
    frame();
    return got;
}

bool PlayTest::carryTo(float x, int most, float ahead)
{
    SceneObject* load = held();
    if (!load)
        return false;
    walkTurns = 0;
    lastWalkKey = 0;
    for (int i = 0; i < most && held() == load; ++i)
    {
        const float dx = x - aheadX();
        const bool walking = walkToward(dx, nearEnough(4.0f));
        pointAtWorld(playerAt().x() + (dx >= 0 ? ahead : -ahead), playerAt().y() + 90.0f);
        if (!walking && std::fabs(speed(player()).x()) < 10)
            return true;
        frame();
    }
    stopWalking();
    frame();
    return held() == load && std::fabs(x - playerAt().x()) <= 2 * nearEnough(4.0f);
}

bool PlayTest::carryBodyTo(float x, float lift, int most, const std::function<bool()>& done)
{
    SceneObject* load = held();
    if (!load)
        return false;
    walkTurns = 0;
    lastWalkKey = 0;
    for (int i = 0; i < most && held() == load; ++i)
    {
        if (done && waitUntil(done, 0))
        {
            stopWalking();
            return true;
        }
        // The load in the hands is where the player holds it; it moves with the walk.
        const float loadX = where(load).x() + aheadX() - playerAt().x();
        const bool walking = walkToward(x - loadX, nearEnough(3.0f));
        const float ahead = where(load).x() >= playerAt().x() ? 60.0f : -60.0f;
        pointAtWorld(playerAt().x() + ahead, playerAt().y() + lift);
        if (!walking && std::fabs(speed(player()).x()) < 10 && std::fabs(speed(load).length()) < 10 &&
            std::fabs(x - where(load).x()) <= nearEnough(3.0f))
            return true;
        frame();
    }
    stopWalking();
    frame();
    return held() == load && std::fabs(x - where(load).x()) <= 2 * nearEnough(3.0f);
}

bool PlayTest::lureIntoTheLight(float lamp, const std::function<bool()>& done, int most, float scout)
{
    // An enemy sees the player within about 400 across; it loses what it cannot see, and a slow
    // one falls behind a player who runs back.
    constexpr float kOutOfSight = 360.0f;
    constexpr float kNear = 280.0f;
    bool luring = false;
    const auto over = [&] { return waitUntil(done, 0); };
    for (int i = 0; i < most && player() && !over(); ++i)
    {
        const float pack = paced() ? nearestSeenEnemy() : nearestEnemy();
        const float away = std::fabs(pack - playerAt().x());
        const bool none = pack > 1e8f;
        if (none || away < kNear)
            luring = false;
        else if (away > kOutOfSight)
            luring = true;
        // Not luring, one at kNear or farther is still in sight: the player stands and lets it come.
        float goal = luring ? pack : !none && away >= kNear ? playerAt().x() : lamp;
        // A scout runs back to the lamp at the first eyes, and the pack it woke follows.
        if (!std::isnan(scout))
            goal = none ? scout : lamp;
        walkToward(goal - aheadX(), 6);
        frame();
    }
    stopWalking();
    frame();
    return over();
}

bool PlayTest::walkUntilSeen(const SceneObject* thing, float x, int most)
{
    for (int i = 0; i < most && player() && !seen(thing); ++i)
    {
        if (!walkToward(x - aheadX(), 6) && std::fabs(speed(player()).x()) < 20)
            break;
        frame();
    }
    stopWalking();
    return seen(thing).has_value();
}

bool PlayTest::waitOutTheSave(int whispers, int most)
{
    // The flashes come and go a few times; the picture clear this long means they are over.
    constexpr int kClearAfterTheFlashes = 40;
    constexpr int kMostFramesOfFlashes = 400;
    if (!waitUntil([&] { return timesPlayed("whisp.wav") > whispers; }, most))
        return false;
    int clear = 0;
    return waitUntil(
        [&] {
            clear = fadeClear() ? clear + 1 : 0;
            return clear > kClearAfterTheFlashes;
        },
        kMostFramesOfFlashes);
}

void PlayTest::drop()
{
    releaseButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
    frame();
}

void PlayTest::throwAt(float x, float y)
{
    aimFrames(x, y, 20);
    pressButtonWhenAble(GLFW_MOUSE_BUTTON_RIGHT);
    aimFrames(x, y, paced() ? PlayWindow::PersonsPace::kShortestHold + 1 : 2);
    releaseButton(GLFW_MOUSE_BUTTON_RIGHT);
    frame();
    releaseButtonWhenAble(GLFW_MOUSE_BUTTON_LEFT);
    frame();
}

void PlayTest::aimFrames(float x, float y, int count)
{
    for (int i = 0; i < count; ++i)
    {
        pointAtWorld(x, y);
        frame();
    }
}

void PlayTest::readTip()
{
    ASSERT_TRUE(waitUntil([this] { return !tipShown().empty(); }, 400)) << state();
    frames(60);
    if (!paced())
    {
        press(kKeySpace);
        frames(3);
        release(kKeySpace);
        ASSERT_TRUE(waitUntil([] { return simulationEnabled && movementLocked == 0; }, 600)) << state();
        return;
    }
    // Read, a key, and the world goes on once the tip has gone and the picture is clear again.
    tap(kKeySpace);
    ASSERT_TRUE(waitUntil([this] { return tipShown().empty(); }, 600)) << state();
    waitUntil([this] { return fadeClear(); }, 300);
}

bool PlayTest::hopTo(float x, float from)
{
    const int key = x > playerAt().x() ? kKeyRight : kKeyLeft;
    if (paced())
        stopWalking();
    pressWhenAble(key);
    if (!std::isnan(from))
        waitUntil(
            [&] {
                const float px = reactionAhead();
                return key == kKeyRight ? px >= from : px <= from;
            },
            200);
    return jumpLettingGoNear(x, key) && walkTo(x, 120, 4);
}

bool PlayTest::jumpLettingGoNear(float x, int key)
{
    pressWhenAble(kKeyUp);
    bool letGo = false;
    int i = 0;
    const int reaction = paced() ? PlayWindow::PersonsPace::kReaction : 0;
    for (; i < 200 + reaction && player(); ++i)
    {
        if (!letGo && std::fabs(reactionAhead() - x) < 14)
        {
            releaseWhenAble(key);
            letGo = true;
        }
        if (i == 12)
            release(kKeyUp);
        if (i > 15 + reaction && onGround())
            break;
        frame();
    }
    releaseWhenAble(key);
    releaseWhenAble(kKeyUp);
    frames(4);
    return i < 200 + reaction && player();
}

SceneObject* PlayTest::player() const
{
    return SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
}

Player* PlayTest::character() const
{
    return player() ? player()->asPlayer() : nullptr;
}

SceneObject* PlayTest::find(const std::string& name) const
{
    return SceneManager::exists() ? SceneManager::getInstance()->getObject(name) : nullptr;
}

namespace {
btVector3 placeOf(const SceneObject* object)
{
    return object && object->physics ? object->physics->body->getWorldTransform().getOrigin() : btVector3(0, 0, 0);
}

std::string labelOf(const SceneObject* object)
{
    const std::string* name = object ? object->name() : nullptr;
    return name ? *name : std::string("an unnamed thing");
}

float alphaOf(GraphicsObject* drawn)
{
    float r = 0, g = 0, b = 0, a = 0;
    if (drawn)
        drawn->getColor(r, g, b, a);
    return a;
}

// Whether the polygon is drawn with a texture that has clear pixels, which show what lies behind.
bool seenThrough(GraphicsObject* drawn)
{
    auto* polygon = dynamic_cast<GraphicsObjecte*>(drawn);
    return polygon && !TextureManager::getInstance()->isOpaque(polygon->texture());
}

// Whether the thing gives off particles: a body drawn clear (a ghost's) shows by its glow.
bool glows(const SceneObject* object)
{
    for (So_Addition* addition : object->additions)
        if (addition->type == ParticleEmiter::kType && !static_cast<ParticleEmiter*>(addition)->particles.empty())
            return true;
    return false;
}

// A read of a thing's place or speed in a held route's wait: only of one a person sees.
void lookedAt(const SceneObject* object, const char* what)
{
    if (decidingRoute && PlayWindow::instance().heldToAPersonsPace() && object && object != decidingRoute->player() &&
        !decidingRoute->seen(object))
        decidingRoute->checkLook(std::string(what) + " of " + labelOf(object) + ", out of sight");
}
} // namespace

btVector3 PlayTest::where(const SceneObject* object)
{
    lookedAt(object, "the place");
    return placeOf(object);
}

btVector3 PlayTest::speed(const SceneObject* object)
{
    lookedAt(object, "the speed");
    return object && object->physics ? object->physics->body->getLinearVelocity() : btVector3(0, 0, 0);
}

void PlayTest::steerToward(float x, float near)
{
    ++sinceSteered;
    const float dx = x - playerAt().x();
    const int want = std::fabs(dx) < near ? 0 : dx > 0 ? kKeyRight : kKeyLeft;
    if (want == steering || sinceSteered < kShortestSteer)
        return;
    if (steering)
        release(steering);
    if (want)
        press(want);
    steering = want;
    sinceSteered = 0;
}

void PlayTest::halt()
{
    if (steering)
        release(steering);
    steering = 0;
    frames(kShortestSteer);
}

bool PlayTest::walkOnceFree(int key, int most)
{
    for (int i = 0; i < most && player(); i += 60)
    {
        const float from = playerAt().x();
        press(key);
        frames(10);
        release(key);
        frames(50);
        if (std::fabs(playerAt().x() - from) > 3)
            return true;
    }
    return false;
}

bool PlayTest::thinking(int text) const
{
    const Player* who = character();
    return who && who->speechText && who->speechText->text == getText(text);
}

bool PlayTest::inView(const btVector3& at) const
{
    Camera* camera = graphics ? graphics->camera : nullptr;
    if (!camera)
        return false;
    const double z = camera->getZoom();
    return std::fabs((at.x() - camera->getX()) * z) < kVirtualWidth / 2 &&
           std::fabs((at.y() - camera->getY()) * z) < kVirtualHeight / 2;
}

std::optional<btVector3> PlayTest::seen(const SceneObject* object) const
{
    if (!object || !object->physics || !object->graphics || !graphics ||
        (alphaOf(object->graphics) < 0.1f && !glows(object)))
        return std::nullopt;
    if (fadedOut())
        return std::nullopt;
    const btVector3 at = placeOf(object);
    if (!inVisibleRect(at))
        return std::nullopt;
    if (drawnOver(object->graphics, at, false))
        return std::nullopt;
    if (object->kind == SceneObject::kKindEvilPlayer)
    {
        const auto* enemy = static_cast<const EvilPlayer*>(object);
        const auto* reader = dynamic_cast<LightReaderAdd*>(enemy->getAddition(LightReaderAdd::kType));
        const bool lit = reader && (reader->red + reader->green + reader->blue) / 3 > kLitEnoughToSee;
        if (!lit && !enemy->eyesLit())
            return std::nullopt;
    }
    return at;
}

float PlayTest::seenX(const SceneObject* object) const
{
    const std::optional<btVector3> at = seen(object);
    if (!at)
        ADD_FAILURE() << labelOf(object) << " is out of sight: " << state();
    return at ? at->x() : playerAt().x();
}

bool PlayTest::fadedOut() const
{
    return alphaOf(graphics->fullScreenOverlay.get()) >= kOpaqueEnoughToHide ||
           alphaOf(graphics->sceneOverlay.get()) >= kOpaqueEnoughToHide;
}

bool PlayTest::inVisibleRect(const btVector3& at) const
{
    return at.x() >= graphics->visibleLeft && at.x() <= graphics->visibleRight && at.y() >= graphics->visibleBottom &&
           at.y() <= graphics->visibleTop;
}

std::optional<float> PlayTest::seenSlope(const SceneObject* object) const
{
    if (!object || !object->physics || !object->graphics || !graphics || alphaOf(object->graphics) < 0.1f ||
        fadedOut())
        return std::nullopt;
    const btRigidBody* body = object->physics->body;
    btTransform unturned;
    unturned.setIdentity();
    btVector3 low, high;
    body->getCollisionShape()->getAabb(unturned, low, high);
    const bool across = high.x() - low.x() > high.y() - low.y();
    const btVector3 from = across ? btVector3(low.x(), 0, 0) : btVector3(0, low.y(), 0);
    const btVector3 to = across ? btVector3(high.x(), 0, 0) : btVector3(0, high.y(), 0);
    const btTransform& placed = body->getWorldTransform();
    // Points along its length, ends included: one drawn in the view shows the slope.
    constexpr int kPieces = 16;
    bool shown = false;
    for (int i = 0; i <= kPieces && !shown; ++i)
    {
        const btVector3 at = placed(from.lerp(to, static_cast<float>(i) / kPieces));
        shown = inVisibleRect(at) && !drawnOver(object->graphics, at, false);
    }
    if (!shown)
        return std::nullopt;
    const btVector3 along = placed.getBasis() * (to - from);
    float slope = std::atan2(along.y(), along.x());
    if (slope > SIMD_HALF_PI)
        slope -= SIMD_PI;
    else if (slope <= -SIMD_HALF_PI)
        slope += SIMD_PI;
    return slope;
}

bool PlayTest::drawnOver(GraphicsObject* own, const btVector3& at, bool wallHides) const
{
    const float depth = own->getDepth();
    for (GraphicsObject* drawn : graphics->worldObjects)
    {
        const float over = drawn->getDepth();
        const bool hides = over > kVeilBand || (wallHides && over <= -1.0f);
        if (drawn == own || over <= depth || !hides || alphaOf(drawn) < kOpaqueEnoughToHide)
            continue;
        // A picture with clear parts over the world (a logo's letters on nothing) is seen through
        // between its strokes: it veils nothing.
        if (over > kVeilBand && seenThrough(drawn))
            continue;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        drawn->getBounds(minX, minY, maxX, maxY);
        // What has no bounds of its own (the bursts' particles) is no veil.
        if (maxX - minX > kLargestVeil || maxY - minY > kLargestVeil)
            continue;
        if (at.x() >= minX && at.x() <= maxX && at.y() >= minY && at.y() <= maxY)
            return true;
    }
    return false;
}

std::vector<btVector3> PlayTest::seenMarksColouredAs(const SceneObject* thing) const
{
    std::vector<btVector3> marks;
    if (!thing || !thing->graphics || !graphics || !SceneManager::exists() || fadedOut())
        return marks;
    float r = 0, g = 0, b = 0, a = 0;
    thing->graphics->getColor(r, g, b, a);
    constexpr float kSameColour = 0.01f;
    for (const SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        if (!object || object->physics || !object->graphics || object == thing)
            continue;
        float mr = 0, mg = 0, mb = 0, ma = 0;
        object->graphics->getColor(mr, mg, mb, ma);
        if (ma < 0.1f || std::fabs(mr - r) > kSameColour || std::fabs(mg - g) > kSameColour ||
            std::fabs(mb - b) > kSameColour)
            continue;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        object->graphics->getBounds(minX, minY, maxX, maxY);
        const btVector3 at((minX + maxX) / 2, (minY + maxY) / 2, 0);
        if (!inVisibleRect(at))
            continue;
        // Over it: a veil, or the lit far wall (the bodies that pass before it hide it only a moment).
        if (!drawnOver(object->graphics, at, true))
            marks.push_back(at);
    }
    return marks;
}

EvilPlayer* PlayTest::enemyInView() const
{
    EvilPlayer* nearest = nullptr;
    float best = 1e9f;
    for (EvilPlayer* enemy : sceneEnemies())
        if (const std::optional<btVector3> at = seen(enemy))
            if (std::fabs(at->x() - playerAt().x()) < std::fabs(best - playerAt().x()))
            {
                best = at->x();
                nearest = enemy;
            }
    return nearest;
}

float PlayTest::nearestSeenEnemy() const
{
    const EvilPlayer* nearest = enemyInView();
    return nearest ? placeOf(nearest).x() : 1e9f;
}

bool PlayTest::fadeClear() const
{
    return graphics && alphaOf(graphics->fullScreenOverlay.get()) < 0.05f &&
           alphaOf(graphics->sceneOverlay.get()) < 0.05f;
}

int PlayTest::lockedFrames() const
{
    hiddenRead("the frames the movement was locked");
    return framesLocked - routeStart.locked;
}

btVector3 PlayTest::playerAt() const
{
    return placeOf(player());
}

SceneObject* PlayTest::held() const
{
    Player* who = character();
    Hands* hands = who ? who->hands() : nullptr;
    return hands && hands->holdsLiveObject() ? hands->heldObject : nullptr;
}

int PlayTest::enemies() const
{
    hiddenRead("the count of enemies");
    return static_cast<int>(sceneEnemies().size());
}

bool PlayTest::anEnemyRunning() const
{
    hiddenRead("enemies anywhere");
    for (EvilPlayer* enemy : sceneEnemies())
        if (std::fabs(enemy->physics ? enemy->physics->body->getLinearVelocity().x() : 0.0f) > 30)
            return true;
    return false;
}

float PlayTest::nearestEnemy() const
{
    hiddenRead("the nearest enemy anywhere");
    float best = 1e9f;
    for (EvilPlayer* enemy : sceneEnemies())
        if (std::fabs(placeOf(enemy).x() - playerAt().x()) < std::fabs(best - playerAt().x()))
            best = placeOf(enemy).x();
    return best;
}

SceneObject* PlayTest::holding(const std::string& word)
{
    if (decidingRoute)
        decidingRoute->checkLook("the script word " + word);
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
        if (carriesWord(object, word))
            return object;
    return nullptr;
}

SceneObject* PlayTest::bodyNear(float x, float y)
{
    SceneObject* best = nullptr;
    float bestDistance = 40;
    for (SceneObject* object : SceneManager::getInstance()->sceneObjects)
    {
        if (!object->physics || object->physics->isStatic() || object->kind != SceneObject::kKindPlain)
            continue;
        const float d = placeOf(object).distance(btVector3(x, y, 0));
        if (d < bestDistance)
        {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

bool PlayTest::onGround() const
{
    return character() && character()->groundObject;
}

int PlayTest::health() const
{
    return character() ? character()->statistics.health : 0;
}

int PlayTest::armour() const
{
    return character() ? character()->statistics.armour : 0;
}

namespace {
std::string wordsOf(const InputFrame* frame)
{
    std::string out;
    if (!frame)
        return out;
    for (const InputObject* child : frame->children)
        if (auto* text = dynamic_cast<const Text*>(child->graphics))
            out += text->text;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}
} // namespace

std::string PlayTest::tipShown() const
{
    return wordsOf(input->tipFrame);
}

std::string PlayTest::titleShown() const
{
    return chapterTitleFrame && input->hasFrame(chapterTitleFrame) ? wordsOf(chapterTitleFrame) : std::string();
}

std::vector<std::string> PlayTest::speech() const
{
    std::vector<std::string> out;
    Player* who = character();
    if (!who)
        return out;
    if (who->speechText)
        out.push_back(who->speechText->text);
    for (const auto& line : who->lines)
        out.push_back(line.first);
    return out;
}

bool PlayTest::hasPlayed(const std::string& sound) const
{
    return timesPlayed(sound) > 0;
}

int PlayTest::timesPlayed(const std::string& sound) const
{
    const auto from = logs->played.begin() + static_cast<std::ptrdiff_t>(routeStart.played);
    return static_cast<int>(std::count(from, logs->played.end(), sound));
}

int PlayTest::cries() const
{
    int heard = 0;
    for (int variant = 0; variant < 10; ++variant)
        heard += timesPlayed("evildie" + std::to_string(variant) + ".wav");
    return heard;
}

int PlayTest::timesFired(const std::string& word) const
{
    hiddenRead("the fired word " + word);
    const auto from = logs->fired.begin() + static_cast<std::ptrdiff_t>(routeStart.fired);
    return static_cast<int>(std::count(from, logs->fired.end(), word));
}

std::string PlayTest::screenshot(const std::string& name)
{
    Screenshot shot;
    graphics->beforeSwap = [&shot] { shot = Screenshot::capture(); };
    frame();
    graphics->beforeSwap = nullptr;
    return shot.save(name);
}

std::string PlayTest::state() const
{
    std::ostringstream out;
    const btVector3 at = playerAt();
    out << "frame " << framesRun << ": player at (" << at.x() << ", " << at.y() << ") speed (" << speed(player()).x()
        << ", " << speed(player()).y() << ") health " << health() << (onGround() ? " on ground" : " in the air");
    return out.str();
}

namespace {
std::map<int, RouteInTheRow>& routesInTheRow()
{
    static std::map<int, RouteInTheRow> routes;
    return routes;
}
} // namespace

bool addToTheWholeGame(int chapter, RouteInTheRow route)
{
    routesInTheRow()[chapter] = std::move(route);
    return true;
}

RouteInTheRow wholeGameRoute(int chapter)
{
    const auto found = routesInTheRow().find(chapter);
    return found != routesInTheRow().end() ? found->second : RouteInTheRow();
}
