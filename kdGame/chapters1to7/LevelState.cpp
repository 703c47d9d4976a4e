/*
 * Holds ten zero-initialised integers that chapter callbacks share by slot number.
 */
#include "chapters1to7/LevelState.h"

int32_t levelState[10] = {};
