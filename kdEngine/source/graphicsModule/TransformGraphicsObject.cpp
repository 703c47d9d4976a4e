/*
 * Places a polygon by a transform stored in the object itself, with depth kept as the z of its
 * origin, so moving and layering both edit that one value. Saving and reading mirror each other
 * field by field, so a change to one needs the same change in the other.
 */
#include "graphicsModule/TransformGraphicsObject.h"

#include "graphicsModule/GraphicsRecordFactory.h"
#include "sceneManager/SceneStream.h"

#include <memory>
#include <ostream>

TransformGraphicsObject::TransformGraphicsObject(const PolygonData& data, float x, float y)
    : GraphicsObjecte(data), ownTransform(btMatrix3x3::getIdentity(), btVector3(x, y, data.depth))
{
    type = kGraphicsTransform;
}

float TransformGraphicsObject::getDepth()
{
    return ownTransform.getOrigin().z();
}

void TransformGraphicsObject::setDepth(float depth)
{
    ownTransform.getOrigin().setZ(depth);
}

void TransformGraphicsObject::setPosition(float x, float y)
{
    move(x, y);
}

void TransformGraphicsObject::move(float dx, float dy)
{
    btVector3& origin = ownTransform.getOrigin();
    origin.setX(origin.x() + dx);
    origin.setY(origin.y() + dy);
}

btTransform TransformGraphicsObject::getMatrix()
{
    return ownTransform;
}

// Hands out the whole transform by reference, so a caller's edits move the object directly.
btTransform& TransformGraphicsObject::getOrigin()
{
    return ownTransform;
}

void TransformGraphicsObject::save(std::ostream& out)
{
    savePolygonRecord(out);
    const btMatrix3x3& b = ownTransform.getBasis();
    // Only the x-y part of the basis is written; a quarter turn gives 0, -1, 1, 0 after the
    // position.
    for (float value : {ownTransform.getOrigin().x(), ownTransform.getOrigin().y(), b[0][0], b[0][1], b[1][0], b[1][1]})
        sceneStream::write(out, value);
    sceneStream::write(out, castsShadow);
}

GraphicsObject* TransformGraphicsObject::readRecord(std::istream& in, int)
{
    std::unique_ptr<TransformGraphicsObject> object(
        new TransformGraphicsObject(GraphicsRecordFactory::readPolygonData(in), 0, 0));
    // Named locals fix the reading order, which the evaluation of call arguments would not.
    const float dx = sceneStream::readFloat(in);
    const float dy = sceneStream::readFloat(in);
    btMatrix3x3& b = object->ownTransform.getBasis();
    b[0][0] = sceneStream::readFloat(in);
    b[0][1] = sceneStream::readFloat(in);
    b[1][0] = sceneStream::readFloat(in);
    b[1][1] = sceneStream::readFloat(in);
    // The object was built at (0, 0), so this shift equals the saved position.
    object->move(dx, dy);
    object->setCastsShadow(sceneStream::read<int>(in));
    return object.release();
}
