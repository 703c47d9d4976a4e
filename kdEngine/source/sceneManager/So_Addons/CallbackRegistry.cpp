#include "sceneManager/So_Addons/CallbackRegistry.h"

#include <cstdio>
#include <set>

namespace {
std::set<std::string> firedWords;
}

std::map<std::string, ScriptCallback> callbackRegistry;

void registerCallback(const std::string& name, ScriptCallback callback)
{
    if (!callbackRegistry.emplace(name, std::move(callback)).second)
        std::printf("Assertion failed: 0, file CallbackAdd.h (callback %s registered twice, the first is kept)\n",
                    name.c_str());
}

void noteFired(const std::string& name)
{
    firedWords.insert(name);
}

bool hasFired(const std::string& name)
{
    return firedWords.count(name) > 0;
}

void forgetFired()
{
    firedWords.clear();
}
