/*
 * Switches off its owner's contact sounds when the argument is the silencing word. It does not
 * call passOn.
 */
#include "sceneManager/So_Addons/ScratchAdd.h"

#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

void ScratchAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, argument);
    saveRest(out);
}

void ScratchAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    // The match is exact; another argument changes nothing, and nothing here turns the sounds back
    // on.
    if (owner && argument == kSilence)
        owner->contactSounds = false;
}

CallbackAdd* ScratchAdd::readFields(std::istream& in)
{
    return new ScratchAdd(scriptRecord::readText(in));
}
