/*
 * Pushes bodies by force instead of by collision. The constructor turns off the contact response
 * of the body it is given but has its contacts collected, and update() hands those contacts to
 * pushTouching() until the object is removed. pushTouching() is static and uses nothing of a
 * Forcefield, so it works for any body whose contacts are collected. save() and read() carry two
 * components of the push, in the same order.
 */
#include "sceneManager/Forcefield.h"

#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneStream.h"

#include <btBulletDynamicsCommon.h>

namespace {
// Points this near count as inside the field.
constexpr float kReach = 0.1f;
constexpr float kGravityInMetres = 10.0f;
} // namespace

Forcefield::Forcefield(float forceX, float forceY, PhysicsObject* physics, GraphicsObject* graphics, int)
    : SceneObject(physics, graphics, kKindForcefield)
{
    force[0] = forceX;
    force[1] = forceY;
    physics->collectContacts = true;
    physics->body->setCollisionFlags(physics->body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    contactSounds = false;
}

void Forcefield::save(std::ostream& out) const
{
    SceneObject::save(out);
    sceneStream::write(out, force[0]);
    sceneStream::write(out, force[1]);
}

void Forcefield::update()
{
    SceneObject::update();
    // Asked after the base update, so an object removed during it no longer pushes.
    if (isRemoved() || !physics || (force[0] == 0 && force[1] == 0 && force[2] == 0))
        return;
    pushTouching(*physics, kReach, btVector3(force[0], force[1], force[2]));
}

void Forcefield::pushTouching(const PhysicsObject& field, float reach, const btVector3& push)
{
    // Dividing by the inverse mass below multiplies by the mass, which then cancels out: with 64
    // units per metre, a push of 1 and a mass of 2 the force is 640 * 2 = 1280, an acceleration of
    // 640.
    float unitsPerMetre = physicsModule ? physicsModule->unitsPerMetre : 64.0f;
    for (btPersistentManifold* manifold : field.contacts)
    {
        const btCollisionObject* other =
            manifold->getBody0() == field.body ? manifold->getBody1() : manifold->getBody0();
        auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(other));
        // A zero inverse mass would make the force below a division by zero.
        if (!body || body->isStaticObject() || body->getInvMass() == 0)
            continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i)
        {
            if (manifold->getContactPoint(i).getDistance() <= reach)
            {
                // applyCentralForce scales by the linear factor, so the push stays in the plane.
                body->applyCentralForce(push * (unitsPerMetre * kGravityInMetres / body->getInvMass()));
                break;
            }
        }
    }
}

SceneObject* Forcefield::read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind)
{
    float x = sceneStream::readFloat(in);
    float y = sceneStream::readFloat(in);
    // The field is its body: one without cannot be.
    if (!physics)
        throw fileCorrupted();
    return new Forcefield(x, y, physics, graphics, kind);
}
