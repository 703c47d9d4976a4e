#pragma once
#include <cstddef>

class SceneObject;
class So_Addition;

// The named callbacks that the scene manager registers when it is first created, in registration
// order: the built-in words and those of the fifteen chapters and their secrets.
struct CallbackTableEntry
{
    const char* word;
    void (*body)(SceneObject* owner, So_Addition* element);
};

constexpr size_t kCallbackTableSize = 344;
extern const CallbackTableEntry kCallbackTable[kCallbackTableSize];

// Registers the table once per process; later calls do nothing.
void registerCallbacks();
bool callbackTableRegistered();
// Makes the scene manager's creation register the table and the script record readers. The game
// calls it at start, before anything creates the scene manager.
void installCallbackTable();
