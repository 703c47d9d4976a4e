/*
 * Opens and closes the pause panel and carries out its choices. The shared subMenuFrame doubles as
 * the paused state: while it is set, a further call to buildPauseMenu resumes. Pausing switches
 * the physics off and darkens the scene, and resumeGame undoes both, so every way back into a
 * running world has to pass through it.
 */
#include "menus/PauseMenu.h"

#include "core/Language.h"
#include "flow/GameFlow.h"
#include "flow/GameInput.h"
#include "graphicsModule/GraphicsModule.h"
#include "input/InputFrame.h"
#include "input/InputModule.h"
#include "input/LambdaButton.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptWords.h"

namespace {
constexpr float kSize = 300.0f;
constexpr float kLetterSize = 20.0f;
constexpr float kTitleLetterSize = 30.0f;
constexpr float kVeilAlpha = 0.5f;
constexpr unsigned kTitleText = 70;
constexpr unsigned kResumeText = 71;
constexpr unsigned kBackText = 73;
constexpr unsigned kQuitText = 74;
const char* const kBackToMenuScript =
    "LOCK FADEALLTOBLACK DELAY 100 AMBIENT 0.2 TIP -1 CREATEMENU FADENORMAL REMOVESCRIPT";

void addCentred(InputFrame* panel, InputObject* object, float y)
{
    // Subtracting half the object's width centres it: an object 100 wide starts at 150 - 50 = 100.
    panel->addObject(kSize / 2 - widthOf(object) / 2, y, object);
}
} // namespace

void buildPauseMenu()
{
    if (subMenuFrame)
    {
        resumeGame();
        return;
    }
    GraphicsModule* graphics = GraphicsModule::getInstance();
    // Tested only after the open panel is handled, so a fade can hold back a pause but not a
    // resume.
    if (!graphics->isFadeClear())
        return;
    InputFrame* panel = makeMenuPanel(kSize, kSize);
    PhysicsModule::getInstance()->enabled = false;
    graphics->setSceneFadeColor(0.0f, 0.0f, 0.0f, kVeilAlpha);

    LambdaButton* resume = newMenuButton(getText(kResumeText), kLetterSize, resumeGame);
    const float rowHeight = heightOf(resume);
    addCentred(panel, resume, kSize - rowHeight);
    addCentred(panel, newMenuLabel(getText(kTitleText), kTitleLetterSize), kSize + rowHeight);
    // The second row stays empty.
    addCentred(panel, newMenuButton(getText(kBackText), kLetterSize, backToMenu), kSize - 3 * rowHeight);
    addCentred(panel, newMenuButton(getText(kQuitText), kLetterSize, quitGame), kSize - 4 * rowHeight);

    // With a side of 300 the corner is at 920, 250: 60 short of 1280 on the right and centred on
    // height 400.
    showMenuFrame(subMenuFrame, panel, 1280.0f - kSize - 60.0f, 400.0f - kSize / 2);
}

void resumeGame()
{
    PhysicsModule::getInstance()->enabled = true;
    removeMenuFrame(subMenuFrame);
    GraphicsModule::getInstance()->setSceneFadeColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void backToMenu()
{
    SceneManager::getInstance()->removeAllObjects();
    PhysicsModule::getInstance()->removeAllScripts();
    fadeOutAllSounds();
    InputModule::getInstance()->removeAllFrames();
    // The physics must run again, or the script added below would not advance.
    resumeGame();
    inGame = false;
    releaseGameLocks();
    // Added last, since removeAllScripts above would have taken it away too.
    PhysicsModule::getInstance()->addScript(parseScript(kBackToMenuScript));
}
