/*
 * Reads a name from script words or a record and writes it back as a counted text. The name closes
 * its chain in both forms.
 */
#include "sceneManager/So_Addons/ObjectNameAdd.h"

#include "sceneManager/So_Addons/ScriptRecord.h"

ObjectNameAdd::ObjectNameAdd(const std::string& name) : CallbackAdd(kType), name(name) {}

ObjectNameAdd::ObjectNameAdd(ScriptWords& words) : CallbackAdd(kType)
{
    if (words.size() < 2)
        return;
    checkKeyword(words, "NAME", "!elems.front().compare(\"NAME\")");
    words.pop_front();
    name = words.front();
    words.pop_front();
    // Whatever follows the name is dropped: a name ends its chain.
}

void ObjectNameAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    // No saveRest follows: hasContinuation is false, so the chain reader expects no flag after a
    // name.
    scriptRecord::writeText(out, name);
}

CallbackAdd* ObjectNameAdd::readFields(std::istream& in)
{
    return new ObjectNameAdd(scriptRecord::readText(in));
}
