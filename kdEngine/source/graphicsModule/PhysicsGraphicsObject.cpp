/*
 * Draws a polygon where its physics body is, by combining the body's transform with a local one
 * and a drawing depth. A record is read without a body, and until one is bound the local transform
 * alone places the polygon.
 */
#include "graphicsModule/PhysicsGraphicsObject.h"

#include "graphicsModule/GraphicsRecordFactory.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneStream.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <memory>
#include <ostream>

PhysicsGraphicsObject::PhysicsGraphicsObject(const PolygonData& data, PhysicsObject* body)
    : GraphicsObjecte(data), body(body), depth(data.depth)
{
    type = kGraphicsPhysics;
}

float PhysicsGraphicsObject::getDepth()
{
    return depth;
}

void PhysicsGraphicsObject::setDepth(float newDepth)
{
    depth = newDepth;
}

btTransform PhysicsGraphicsObject::getMatrix()
{
    // The local transform applies first, in the body's frame. Depth is then added to z, not
    // assigned.
    btTransform matrix = body ? body->getMatrix() * localTransform : localTransform;
    matrix.getOrigin().setZ(matrix.getOrigin().z() + depth);
    return matrix;
}

btTransform& PhysicsGraphicsObject::getOrigin()
{
    // This is Bullet's own transform, so writing through the reference changes the body;
    // localTransform and depth are not in it.
    if (body && body->body)
        return body->body->getWorldTransform();
    bodylessOrigin.setIdentity();
    return bodylessOrigin;
}

void PhysicsGraphicsObject::setPhysicsObject(PhysicsObject* newBody)
{
    body = newBody;
}

void PhysicsGraphicsObject::save(std::ostream& out)
{
    savePolygonRecord(out);
    sceneStream::write(out, castsShadow);
}

void PhysicsGraphicsObject::syncWithBody()
{
    if (body)
        body->interpolate();
}

GraphicsObject* PhysicsGraphicsObject::readRecord(std::istream& in, int)
{
    // The smart pointer frees the object if the next read throws.
    std::unique_ptr<PhysicsGraphicsObject> object(
        new PhysicsGraphicsObject(GraphicsRecordFactory::readPolygonData(in), nullptr));
    object->setCastsShadow(sceneStream::read<int>(in));
    return object.release();
}
