/*
 * Fills the word table; emplace leaves an existing entry untouched and reports that, which is what
 * triggers the message.
 */
#include "sceneManager/So_Addons/CallbackRegistry.h"

#include <cstdio>

std::map<std::string, ScriptCallback> callbackRegistry;

void registerCallback(const std::string& name, ScriptCallback callback)
{
    if (!callbackRegistry.emplace(name, std::move(callback)).second)
        std::printf("Assertion failed: 0, file CallbackAdd.h (callback %s registered twice, the first is kept)\n",
                    name.c_str());
}
