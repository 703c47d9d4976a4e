#pragma once

class Module;

// The modules main adds to the Engine, in the order it adds them.
Module* makeInputModule();
Module* makePhysicsModule();
Module* makeGraphicsModule();
