#pragma once
#include <functional>
#include <map>
#include <string>

class SceneObject;
class So_Addition;

// The callable of a script word: the object whose script fired (null in a global script) and the
// element that fired it, so a callback can act on its own script.
using ScriptCallback = std::function<void(SceneObject* owner, So_Addition* element)>;

// Every named callback by its word, compared byte by byte. Filled once at start-up and only read
// afterwards: an element copies its callable when it is built, so later entries never reach it.
extern std::map<std::string, ScriptCallback> callbackRegistry;

// Adds a word. A word that is already there keeps its first callable and the refusal is printed.
void registerCallback(const std::string& name, ScriptCallback callback);
