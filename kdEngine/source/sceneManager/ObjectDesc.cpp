/*
 * Builds the parts of a circle or box object from one description. Both public functions make the
 * polygon, then a body if the description is physical, and pass them to makeObject(), which
 * chooses the drawing and the kind to match. The results are raw pointers that the caller receives
 * in ObjectParts.
 */
#include "sceneManager/ObjectDesc.h"

#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/PolygonData.h"
#include "graphicsModule/TransformGraphicsObject.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/SceneObject.h"

namespace {
ObjectParts makeObject(const ObjectDesc& desc, float x, float y, PhysicsObject* body, const PolygonData& polygon)
{
    ObjectParts parts;
    if (desc.physical)
    {
        parts.physics = body;
        // The body was already made at x and y, so this drawing takes its place from the body; the
        // one without a body is given the position itself.
        parts.graphics = new PhysicsGraphicsObject(polygon, body);
        parts.kind = SceneObject::kKindPlain;
    }
    else
    {
        parts.graphics = new TransformGraphicsObject(polygon, x, y);
        parts.kind = SceneObject::kKindBodyless;
    }
    parts.graphics->updateTexcoords();
    return parts;
}
} // namespace

ObjectParts makeCircleObject(const ObjectDesc& desc, float x, float y, float radius)
{
    PolygonData polygon = makeCirclePolygon(radius, desc.textureId, desc.depth, desc.parallax, desc.textureMode, desc.r,
                                            desc.g, desc.b, desc.a);
    // Null when the description is not physical; makeObject() tests the same flag and then leaves
    // the body unused.
    PhysicsObject* body = desc.physical
                              ? PhysicsObject::makeCircleBody(x, y, radius, desc.restitution, desc.friction, desc.mass)
                              : nullptr;
    return makeObject(desc, x, y, body, polygon);
}

ObjectParts makeBoxObject(const ObjectDesc& desc, float x, float y, float halfWidth, float halfHeight)
{
    PolygonData polygon = makeRectPolygon(halfWidth, halfHeight, desc.textureId, desc.depth, desc.parallax,
                                          desc.textureMode, desc.r, desc.g, desc.b, desc.a);
    PhysicsObject* body = desc.physical ? PhysicsObject::makeBoxBody(x, y, halfWidth, halfHeight, desc.restitution,
                                                                     desc.friction, desc.mass)
                                        : nullptr;
    return makeObject(desc, x, y, body, polygon);
}
