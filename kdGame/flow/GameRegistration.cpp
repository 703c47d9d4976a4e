#include "flow/GameRegistration.h"

#include "sound/SoundManager.h"

void registerGameCallbacks() { SoundManager::getInstance()->playMusic("cambience1.ogg"); }
