/*
 * Watches the angle of the spring joint on the owner's body. Leaving the middle band arms the
 * element, and coming back plays one sound and disarms it. Spin and travel, each scaled, compete
 * to set the volume and pick the file.
 */
#include "sceneManager/So_Addons/SqueakAdd.h"

#include "sceneManager/So_Addons/ScriptContacts.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpringConstraint.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMiddleBand = 0.1f;
constexpr float kSpinToVolume = 20.0f;
constexpr int kAxisZ = 2;

btGeneric6DofSpringConstraint* springJointOf(btRigidBody* body)
{
    // Only the first constraint is considered, and the type test below is what makes the static
    // cast valid.
    if (body->getNumConstraintRefs() == 0)
        return nullptr;
    btTypedConstraint* joint = body->getConstraintRef(0);
    if (joint->getConstraintType() != D6_SPRING_CONSTRAINT_TYPE)
        return nullptr;
    return static_cast<btGeneric6DofSpringConstraint*>(joint);
}
} // namespace

void SqueakAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    btRigidBody* body = scriptContacts::bodyOf(owner);
    btGeneric6DofSpringConstraint* joint = body ? springJointOf(body) : nullptr;
    if (joint)
    {
        btVector3 lower, upper;
        joint->getAngularLowerLimit(lower);
        joint->getAngularUpperLimit(upper);
        // Limits of -1.5 and 0.5 give a middle of -0.5 and a band from -0.6 to -0.4.
        float mid = (lower.z() + upper.z()) * 0.5f;
        // getAngle returns what calculateTransforms last worked out, so this must come first.
        joint->calculateTransforms();
        float angle = joint->getAngle(kAxisZ);
        if (!(angle > mid - kMiddleBand && angle < mid + kMiddleBand))
            armed = true;
        else if (armed)
        {
            float s = body->getLinearVelocity().length() * 0.5f;
            float spin = body->getAngularVelocity().z();
            float r = std::fabs(kSpinToVolume * spin);
            float v = 0;
            const std::string* file = nullptr;
            // A spin of 0.5 counts 10 and a speed of 12 counts 6, so the spin wins: volume 10,
            // first file.
            if (std::fabs(s) < r)
            {
                v = r;
                file = spin > 0 ? &first : &second;
            }
            else
            {
                v = s;
                file = body->getLinearVelocity().x() > 0 ? &first : &second;
            }
            v = std::max(0.0f, std::min(128.0f, v));
            playOnce(*file, body, owner, static_cast<int>(std::fabs(v)));
            armed = false;
        }
    }
    passOn(owner);
}

CallbackAdd* SqueakAdd::readFields(std::istream& in)
{
    std::string first, second;
    readFiles(in, first, second);
    return new SqueakAdd(first, second);
}
