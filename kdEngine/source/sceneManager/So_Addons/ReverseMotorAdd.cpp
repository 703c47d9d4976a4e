/*
 * Flips the sign of the motor target velocities on the first joint of a named object. Running it
 * twice restores the old direction, since nothing but the sign changes.
 */
#include "sceneManager/So_Addons/ReverseMotorAdd.h"

#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sceneManager/So_Addons/ScriptRecord.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpringConstraint.h>

namespace {
constexpr int kAxisZ = 2;
}

void ReverseMotorAdd::save(std::ostream& out) const
{
    CallbackAdd::save(out);
    scriptRecord::writeText(out, argument);
    saveRest(out);
}

void ReverseMotorAdd::update(SceneObject* owner)
{
    if (!headRule(owner))
        return;
    SceneObject* target = SceneManager::exists() ? SceneManager::getInstance()->getObject(argument) : nullptr;
    btRigidBody* body = scriptContacts::bodyOf(target);
    // The type check makes the cast below valid; a first joint of another type is left as it is,
    // and later joints are not looked at.
    if (body && body->getNumConstraintRefs() > 0 &&
        body->getConstraintRef(0)->getConstraintType() == D6_SPRING_CONSTRAINT_TYPE)
    {
        auto* joint = static_cast<btGeneric6DofSpringConstraint*>(body->getConstraintRef(0));
        // A reference, so the joint itself changes: a target of (0,5,0) becomes (0,-5,0).
        btVector3& linear = joint->getTranslationalLimitMotor()->m_targetVelocity;
        linear = -linear;
        linear.setW(0);
        // Of the three rotation motors, only the one about Z is reversed.
        btScalar& angular = joint->getRotationalLimitMotor(kAxisZ)->m_targetVelocity;
        angular = -angular;
    }
    passOn(owner);
}

CallbackAdd* ReverseMotorAdd::readFields(std::istream& in)
{
    return new ReverseMotorAdd(scriptRecord::readText(in));
}
