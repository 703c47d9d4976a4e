#pragma once
#include "core/Engine.h"
#include "graphicsModule/GraphicsModule.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"

#include <tuple>

// The engine's three working modules, added in the order start-up adds them (input first, so its
// per-frame update runs before the physics and the drawing).
inline std::tuple<InputModule*, PhysicsModule*, GraphicsModule*> addGameModules()
{
    Engine* engine = Engine::getInstance();
    InputModule* input = InputModule::getInstance();
    engine->addModule(input);
    PhysicsModule* physics = PhysicsModule::getInstance();
    engine->addModule(physics);
    GraphicsModule* graphics = GraphicsModule::getInstance();
    engine->addModule(graphics);
    return {input, physics, graphics};
}
