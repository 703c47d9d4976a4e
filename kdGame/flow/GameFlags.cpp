/*
 * Start values of the shared flags: no title, no game running.
 */
#include "flow/GameFlags.h"

int32_t cutSceneFlag = 1;
InputFrame* chapterTitleFrame = nullptr;
bool inGame = false;
