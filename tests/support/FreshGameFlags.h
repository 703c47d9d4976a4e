#pragma once
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "flow/GameRegistration.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsModule.h"

// The game's process-wide flags as a freshly started program has them. They outlive the modules and
// the scene a test tears down, so a test that stops mid-chapter would leave the next one in play.
inline void resetGameFlags()
{
    inGame = false;
    cutSceneFlag = 1;
    movementLocked = 0;
    simulationEnabled = true;
    menuLock = false;
    chapterTitleFrame = nullptr;
    startTextFrame = nullptr;
    mainMenuFrame = nullptr;
    subMenuFrame = nullptr;
}
