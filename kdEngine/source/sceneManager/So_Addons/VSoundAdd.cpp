/*
 * Derives a loudness from the owner's motion at each update and passes it to a looped sound.
 */
#include "sceneManager/So_Addons/VSoundAdd.h"

#include "sceneManager/So_Addons/ScriptContacts.h"

#include <algorithm>

namespace {
constexpr float kStillSpeed = 0.1f;
constexpr float kSpinToVolume = 50.0f;
constexpr float kQuietest = 1.0f;
constexpr float kLoudest = 128.0f;
} // namespace

void VSoundAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    if (const btRigidBody* body = scriptContacts::bodyOf(owner))
    {
        lastOwner = owner;
        float v = body->getLinearVelocity().length();
        if (v < kStillSpeed)
            v = kSpinToVolume * body->getAngularVelocity().length();
        // A speed of 300 gives 128; a speed of 0.05 with a spin of 0.5 gives 25; a body at rest
        // gives 1.
        v = std::max(kQuietest, std::min(kLoudest, v));
        playLooped(file, body, owner, static_cast<int>(v));
    }
    passOn(owner);
}

CallbackAdd* VSoundAdd::readFields(std::istream& in)
{
    std::string file;
    int32_t volume = 0;
    readFileAndVolume(in, file, volume);
    return new VSoundAdd(file, volume);
}
