#include "flow/GameRegistration.h"

void registerGameCallbacks() {}
