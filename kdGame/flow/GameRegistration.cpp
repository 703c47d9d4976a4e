/*
 * Puts up the start screen, fills the callback registry and leaves the way to the menu to a
 * script. Both fades begin black; the full-screen one is then sent to clear so that the start text
 * shows, while the scene behind stays dark. On a key, INTRO darkens the whole screen, and after a
 * delay INTRO1 takes the text away, calls CREATEMENU and clears both fades.
 */
#include "flow/GameRegistration.h"

#include "core/Language.h"
#include "flow/ChapterSequence.h"
#include "flow/GameFlow.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "menus/MenuScene.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

InputFrame* startTextFrame = nullptr;

namespace {
constexpr int kStartText = 5;
constexpr float kStartTextWidth = 1000.0f;
constexpr float kStartTextSize = 2.0f;
constexpr float kScreenCentreX = 640.0f;
constexpr float kScreenCentreY = 400.0f;
// Waits for a key or button (or about 17 minutes), fades to black, and opens the menu.
const char* const kIntroScript = "DELAYORKEY 60000 INTRO DELAY 150 INTRO1";

void setFullScreenFade(const float current[4], const float target[4])
{
    GraphicsModule::getInstance()->fadeFullScreen(current, target);
}

void setSceneFadeTarget(const float target[4])
{
    GraphicsModule::getInstance()->fadeScene(nullptr, target);
}

const float kBlack[4] = {0, 0, 0, 1};
const float kClear[4] = {0, 0, 0, 0};

void showStartText()
{
    InputFrame* frame = makeTextFrame(getText(kStartText), kStartTextWidth, 0.0f, kStartTextSize, 1, 1, 1);
    // The first word is drawn red when there is more than one.
    if (frame->children.size() > 1 && frame->children.front()->graphics)
        frame->children.front()->graphics->setColor(1, 0, 0, 1);
    float width = 0.0f;
    if (frame->graphics)
    {
        // The frame's own background is made fully transparent, leaving just the words visible.
        frame->graphics->setColor(0, 0, 0, 0);
        width = frame->graphics->width();
    }
    // Centres the text across the screen: a width of 400 puts its left edge at 640 - 200 = 440.
    // The height is not taken into account.
    InputModule::getInstance()->addFrame(frame, kScreenCentreX - width / 2, kScreenCentreY);
    startTextFrame = frame;
}

void intro(SceneObject*, So_Addition*)
{
    setFullScreenFade(nullptr, kBlack);
}

void intro1(SceneObject*, So_Addition* element)
{
    if (startTextFrame)
    {
        InputModule::getInstance()->removeFrame(startTextFrame);
        startTextFrame = nullptr;
    }
    // Looked up by name when the word runs, so this code needs no direct link to the function
    // behind it. If the name is not registered, the step is skipped.
    auto createMenu = callbackRegistry.find("CREATEMENU");
    if (createMenu != callbackRegistry.end())
        createMenu->second(nullptr, nullptr);
    setFullScreenFade(nullptr, kClear);
    setSceneFadeTarget(kClear);
    // kIntroScript has no REMOVESCRIPT word, so its last word removes the script through the
    // element it was handed.
    PhysicsModule::getInstance()->removeScript(element);
}
} // namespace

void registerGameCallbacks()
{
    GraphicsModule* graphics = GraphicsModule::getInstance();
    // Start and target are the same, so the screen is black at once instead of fading there. The
    // call further down then sends it to clear.
    setFullScreenFade(kBlack, kBlack);
    graphics->setSceneFadeColor(0, 0, 0, 1);
    setSceneFadeTarget(kBlack);
    SoundManager::getInstance()->playMusic("cambience1.ogg");
    showStartText();
    setFullScreenFade(nullptr, kClear);
    registerFlowCallbacks();
    registerCallback("INTRO", intro);
    registerCallback("INTRO1", intro1);
    installMenus();
    registerChapterOneEnd();
    for (void (*registerChapter)() :
         {registerChapter2Callbacks, registerChapter3Callbacks, registerChapter4Callbacks, registerChapter5Callbacks,
          registerChapter6Callbacks, registerChapter7Callbacks, registerChapter8Callbacks, registerChapter9Callbacks,
          registerChapter10Callbacks, registerChapter11Callbacks, registerChapter12Callbacks,
          registerChapter13Callbacks, registerChapter14Callbacks, registerChapter15Callbacks})
        registerChapter();
    // Queued last, when INTRO and INTRO1 are registered and the start text is already up.
    PhysicsModule::getInstance()->addScript(parseScript(kIntroScript));
}
