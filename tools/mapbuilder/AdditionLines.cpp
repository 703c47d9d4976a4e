/*
 * Turns the gameplay lines of a scene source into additions on the last object of the list. Both
 * functions expect an already recognised line: parseAdditionLine gets the split words,
 * addDialogLine the raw line, because blanks inside spoken text matter. A say line depends on the
 * dialog line before it, so source order decides where the text goes.
 */
#include "AdditionLines.h"

#include "SourceValues.h"

#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/DialogAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/HealthAdd.h"

#include <climits>
#include <sstream>
#include <stdexcept>

namespace {
int wholeAt(const std::vector<std::string>& words, size_t at)
{
    // The range is tested before the cast, since casting a float outside int's range is undefined;
    // 2147483520 is the largest float below 2^31, and NaN fails the test too. Then 2.5 casts to 2,
    // differs from 2.0 and is refused.
    const float value = number(words, at);
    if (!(value >= -2147483520.0f && value <= 2147483520.0f) || value != static_cast<float>(static_cast<int>(value)))
        throw std::runtime_error("not a whole number: " + words[at]);
    return static_cast<int>(value);
}

void expectCount(const std::vector<std::string>& words, size_t count)
{
    // count includes the command word, hence the minus one in the message: damage passes 3 and
    // reports 2 values.
    if (words.size() != count)
        throw std::runtime_error(words[0] + " takes " + std::to_string(count - 1) + " values");
}
} // namespace

bool parseAdditionLine(const std::vector<std::string>& words, std::vector<SceneObject*>& objects)
{
    const std::string& command = words[0];
    So_Addition* addition = nullptr;
    if (command == "damage")
    {
        expectCount(words, 3);
        addition = new DamageAdd(wholeAt(words, 1), number(words, 2));
    }
    else if (command == "health")
    {
        expectCount(words, 2);
        addition = new HealthAdd(wholeAt(words, 1));
    }
    else if (command == "dialog")
    {
        if (words.size() != 2 || (words[1] != "once" && words[1] != "repeat"))
            throw std::runtime_error("dialog takes once or repeat");
        addition = new DialogAdd({}, words[1] == "once");
    }
    else if (command == "push")
    {
        expectCount(words, 2);
        addition = new ForcefieldAdd(number(words, 1));
    }
    else
        return false;
    // The addition already exists here, so it must be deleted before raising.
    if (objects.empty())
    {
        delete addition;
        throw std::runtime_error(command + " needs an object above it");
    }
    objects.back()->addAddition(addition);
    return true;
}

void addDialogLine(std::vector<SceneObject*>& objects, const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    long long duration = 0;
    // Read as long long so that 3000000000 is read whole and refused, and the later cast to int
    // cannot overflow.
    if (!(in >> command >> duration) || duration < 0 || duration > INT_MAX)
        throw std::runtime_error("say needs a duration in steps and a text");
    std::string text;
    std::getline(in, text);
    const size_t start = text.find_first_not_of(" \t");
    text = start == std::string::npos ? "" : text.substr(start);
    // For an empty text find_last_not_of gives npos, and npos + 1 wraps to 0, so the text stays
    // empty and is refused below.
    text = text.substr(0, text.find_last_not_of(" \t\r") + 1);
    if (text.empty())
        throw std::runtime_error("say needs a text");
    DialogAdd* dialog = nullptr;
    // Only the very last addition counts: a damage line between dialog and say makes the say line
    // fail.
    if (!objects.empty() && !objects.back()->additions.empty())
        dialog = dynamic_cast<DialogAdd*>(objects.back()->additions.back());
    if (!dialog)
        throw std::runtime_error("say needs a dialog line above it");
    dialog->lines.emplace_back(text, static_cast<int>(duration));
}
