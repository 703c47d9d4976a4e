/*
 * Takes update and save from DamageCallAdd and changes only the type code and the choice of
 * victims.
 */
#pragma once
#include "sceneManager/So_Addons/DamageCallAdd.h"

// DAMAGE that only enemies feel.
class EvilDamageCallAdd : public DamageCallAdd
{
public:
    static constexpr int kType = 31;

    explicit EvilDamageCallAdd(ScriptWords& words) : DamageCallAdd(words, kType) {}
    explicit EvilDamageCallAdd(int32_t amount) : DamageCallAdd(amount, kType) {}

    static CallbackAdd* readFields(std::istream& in);

protected:
    // Asked for each contact that has an object behind it.
    bool hurts(const SceneObject& victim) const override;
};
