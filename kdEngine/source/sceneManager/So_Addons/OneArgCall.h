#pragma once
#include "sceneManager/So_Addons/CallbackAdd.h"

#include <cstdint>
#include <sstream>
#include <string>

// The argument of a one-argument word, read as the stream reads its type: an unsigned word
// accepts a minus sign and wraps ("-1" is 4294967295), a float takes decimal notation, and a word
// that does not parse leaves zero. A text argument is the word itself.
template <typename T> T parseScriptArgument(const std::string& word)
{
    std::istringstream in(word);
    T value{};
    if (!(in >> value))
        value = T{};
    return value;
}

template <> inline std::string parseScriptArgument<std::string>(const std::string& word)
{
    return word;
}

// An element with one argument after its keyword: DELAY, TIP (unsigned), AMBIENT (float), DAMAGE
// (signed), REVERSE, SCRATCH, LOOKAT, SETLOCK, REMOVEJOINTAT (text).
template <typename T> class OneArgCall : public CallbackAdd
{
public:
    T argument{};

protected:
    OneArgCall(int type, ScriptWords& words) : CallbackAdd(type)
    {
        if (words.size() < 2)
            return;
        words.pop_front();
        argument = parseScriptArgument<T>(words.front());
        words.pop_front();
        buildNext(words);
    }
    OneArgCall(int type, T argument) : CallbackAdd(type), argument(std::move(argument)) {}
};
