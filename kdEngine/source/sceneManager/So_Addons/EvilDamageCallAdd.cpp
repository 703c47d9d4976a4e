/*
 * Narrows the victim test that DamageCallAdd::update applies to each contact to one kind, and
 * reads the amount back.
 */
#include "sceneManager/So_Addons/EvilDamageCallAdd.h"

#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"

bool EvilDamageCallAdd::hurts(const SceneObject& victim) const
{
    return victim.kind == SceneObject::kKindEvilPlayer;
}

CallbackAdd* EvilDamageCallAdd::readFields(std::istream& in)
{
    return new EvilDamageCallAdd(sceneStream::read<int32_t>(in));
}
