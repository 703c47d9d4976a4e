#include "flow/GameFlags.h"

int32_t movementLocked = 0;
int32_t cutSceneFlag = 1;
InputFrame* chapterTitleFrame = nullptr;
