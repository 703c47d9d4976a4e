/*
 * Hands out the input, physics and graphics singletons as plain Module pointers, which spares
 * callers their headers.
 */
#include "flow/EngineModules.h"

#include "graphicsModule/GraphicsModule.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"

Module* makeInputModule() { return InputModule::getInstance(); }
Module* makePhysicsModule() { return PhysicsModule::getInstance(); }
Module* makeGraphicsModule() { return GraphicsModule::getInstance(); }
