/*
 * Builds Bullet bodies confined to the xy plane, computes where they are drawn, keeps their state
 * within limits and converts them to and from a stream. The make functions create a shape tree
 * that makeBody hands to a PhysicsObject, whose destructor frees it with the body. After a world
 * step keepStorable() limits position and velocity to the bounds that read() enforces, so a
 * running body can be saved and loaded again. save() and read() must keep the same order of
 * fields, as the stream carries no names.
 */
#include "physicsModule/PhysicsObject.h"

#include "graphicsModule/GraphicsModule.h"
#include "physicsModule/PhysicsModule.h"
#include "sceneManager/SceneStream.h"

#include <BulletCollision/CollisionShapes/btBox2dShape.h>
#include <BulletCollision/CollisionShapes/btConvex2dShape.h>
#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>

// Chooses the case in interpolate(): 1 blends, 2 extrapolates, 3 draws the body where it is, and
// other values predict from its velocity.
int renderMode = 0;

namespace {
constexpr int kMaxCompoundChildren = 4096;
// Beyond these a body's inertia or position overflows to infinity and the world fills with NaN.
constexpr float kMaxExtent = 1e6f;
constexpr float kMaxMass = 1e9f;
// The smallest text of one polygon point: "0 0 ".
constexpr size_t kPointBytes = 4;
// The smallest text of one compound child: six floats, a code and a one-value shape.
constexpr size_t kChildBytes = 16;

// Bullet's compound and 2D wrapper shapes do not own their children, so the tree is freed by hand.
// A shape must therefore have one parent or one body only; a shared one would be deleted twice.
void deleteShapeTree(btCollisionShape* shape)
{
    if (!shape)
        return;
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
    {
        auto* compound = static_cast<btCompoundShape*>(shape);
        // Goes from the last child down, because removal changes the order of those behind the
        // removed index. The child is detached before it is deleted, so the compound does not keep
        // a pointer to it.
        for (int i = compound->getNumChildShapes() - 1; i >= 0; --i)
        {
            btCollisionShape* child = compound->getChildShape(i);
            compound->removeChildShapeByIndex(i);
            deleteShapeTree(child);
        }
    }
    else if (shape->getShapeType() == CONVEX_2D_SHAPE_PROXYTYPE)
        deleteShapeTree(static_cast<btConvex2dShape*>(shape)->getChildShape());
    delete shape;
}

// Lets a half-read shape free its whole tree when a read throws.
struct ShapeDeleter
{
    void operator()(btCollisionShape* shape) const { deleteShapeTree(shape); }
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDeleter>;

// The shape that carries the geometry: a 2D wrapper is looked through.
const btCollisionShape* geometryOf(const btCollisionShape* shape)
{
    // Circles and polygons are wrapped, boxes are not. The stream holds the code of the inner
    // shape, and the make functions put the wrapper back on loading.
    if (shape->getShapeType() == CONVEX_2D_SHAPE_PROXYTYPE)
        return static_cast<const btConvex2dShape*>(shape)->getChildShape();
    return shape;
}

// In a plane the upper left 2x2 part describes the whole rotation; readPlacement fills in the rest
// from the identity.
void writeBasis(std::ostream& out, const btTransform& t)
{
    const btMatrix3x3& b = t.getBasis();
    sceneStream::write(out, b[0][0]);
    sceneStream::write(out, b[0][1]);
    sceneStream::write(out, b[1][0]);
    sceneStream::write(out, b[1][1]);
}

float readBounded(std::istream& in, float low, float high);

// Values are read into named variables because C++ does not fix the order in which function
// arguments are evaluated, and the stream order is x, y, then the basis by rows.
btTransform readPlacement(std::istream& in)
{
    float x = readBounded(in, -PhysicsObject::kMaxPosition, PhysicsObject::kMaxPosition);
    float y = readBounded(in, -PhysicsObject::kMaxPosition, PhysicsObject::kMaxPosition);
    float m00 = sceneStream::readFloat(in);
    float m01 = sceneStream::readFloat(in);
    float m10 = sceneStream::readFloat(in);
    float m11 = sceneStream::readFloat(in);
    btTransform t;
    t.setBasis(btMatrix3x3(m00, m01, 0, m10, m11, 0, 0, 0, 1));
    t.setOrigin(btVector3(x, y, 0));
    return t;
}

// Declared ahead because the two writers call each other: a compound's data contains whole shapes.
void writeShapeData(std::ostream& out, const btCollisionShape* shape);

// A child's code is directly followed by its data. A body has friction, restitution and mass
// between the two, which is why save() calls writeShapeData itself.
void writeShape(std::ostream& out, const btCollisionShape* shape)
{
    const btCollisionShape* geometry = geometryOf(shape);
    sceneStream::write(out, geometry->getShapeType());
    writeShapeData(out, geometry);
}

void writeShapeData(std::ostream& out, const btCollisionShape* geometry)
{
    switch (geometry->getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE:
        sceneStream::write(out, static_cast<const btSphereShape*>(geometry)->getRadius());
        break;
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        auto* hull = static_cast<const btConvexHullShape*>(geometry);
        sceneStream::write(out, hull->getNumPoints());
        for (int i = 0; i < hull->getNumPoints(); ++i)
        {
            sceneStream::write(out, hull->getUnscaledPoints()[i].x());
            sceneStream::write(out, hull->getUnscaledPoints()[i].y());
        }
        break;
    }
    case BOX_2D_SHAPE_PROXYTYPE: {
        // Bullet keeps the box shrunk by its margin. Asking for the extents with margin gives back
        // the halves passed to makeBoxShape, so a box does not shrink with repeated saves.
        btVector3 half = static_cast<const btBox2dShape*>(geometry)->getHalfExtentsWithMargin();
        sceneStream::write(out, half.x());
        sceneStream::write(out, half.y());
        break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        auto* compound = static_cast<const btCompoundShape*>(geometry);
        sceneStream::write(out, compound->getNumChildShapes());
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
        {
            const btTransform& t = compound->getChildTransform(i);
            sceneStream::write(out, t.getOrigin().x());
            sceneStream::write(out, t.getOrigin().y());
            writeBasis(out, t);
            writeShape(out, compound->getChildShape(i));
        }
        break;
    }
    default:
        break;
    }
}

// Both limits are themselves allowed; a value outside them ends the load with an exception.
float readBounded(std::istream& in, float low, float high)
{
    float value = sceneStream::readFloat(in);
    if (value < low || value > high)
        throw fileCorrupted();
    return value;
}

float readSize(std::istream& in)
{
    return readBounded(in, 0.0f, kMaxExtent);
}

// One shape of the codes a body or a compound child may have; raises "file corrupted".
ShapePtr readShape(std::istream& in, int code, bool allowCompound)
{
    // Compounds are accepted for a body but not for a child, which limits the recursion to one
    // level whatever the stream says.
    switch (code)
    {
    case PhysicsObject::kShapeCircle:
        return ShapePtr(makeCircleShape(readSize(in)));
    case PhysicsObject::kShapePolygon: {
        size_t n = sceneStream::readCount(in, 2 * kPointBytes);
        if (n == 0)
            throw fileCorrupted();
        // Coordinates lie as x, y, x, y, so 3 points take 6 values.
        std::vector<float> points(2 * n);
        for (float& value : points)
            value = readBounded(in, -kMaxExtent, kMaxExtent);
        return ShapePtr(makePolygonShape(points));
    }
    case PhysicsObject::kShapeBox: {
        float halfWidth = readSize(in);
        float halfHeight = readSize(in);
        return ShapePtr(makeBoxShape(halfWidth, halfHeight));
    }
    case PhysicsObject::kShapeCompound: {
        if (!allowCompound)
            throw fileCorrupted();
        size_t n = sceneStream::readCount(in, kChildBytes);
        if (n == 0 || n > kMaxCompoundChildren)
            throw fileCorrupted();
        auto* shape = new btCompoundShape(true);
        // Owns the compound and the children added so far, so an exception from a later child
        // frees them all.
        ShapePtr guard(shape);
        for (size_t i = 0; i < n; ++i)
        {
            btTransform placement = readPlacement(in);
            int childCode = sceneStream::read<int>(in);
            ShapePtr child = readShape(in, childCode, false);
            // makeBody sets the margin on the outermost shape, and a compound does not pass it on,
            // so the children get theirs here.
            child->setMargin(PhysicsObject::kMargin);
            shape->addChildShape(placement, child.release());
        }
        return guard;
    }
    default:
        throw fileCorrupted();
    }
}
} // namespace

// The wrapper brings the sphere under the 2D convex algorithm registered by PhysicsModule. The
// caller owns both shapes; deleting the wrapper alone would leak the sphere.
btCollisionShape* makeCircleShape(float radius)
{
    return new btConvex2dShape(new btSphereShape(radius));
}

btCollisionShape* makeBoxShape(float halfWidth, float halfHeight)
{
    return new btBox2dShape(btVector3(halfWidth, halfHeight, 0));
}

// Takes a flat list of x, y pairs; an odd value at the end is ignored.
btCollisionShape* makePolygonShape(const std::vector<float>& points)
{
    auto* hull = new btConvexHullShape();
    // The false puts off recomputing the bounds for each point. The single call after the loop is
    // then required, or the hull would keep outdated bounds.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        hull->addPoint(btVector3(points[i], points[i + 1], 0), false);
    hull->recalcLocalAabb();
    return new btConvex2dShape(hull);
}

// Takes ownership of the body. Both transforms start where the body is, so a frame drawn before
// the first step does not blend from somewhere else.
PhysicsObject::PhysicsObject(btRigidBody* body) : body(body)
{
    renderTransform = body->getWorldTransform();
    previousTransform = body->getWorldTransform();
}

// The body must have left the world and lost its joints by now, which PhysicsModule::removeObject
// sees to. Shape and motion state are reached through the body, so the body goes last.
PhysicsObject::~PhysicsObject()
{
    deleteShapeTree(body->getCollisionShape());
    delete body->getMotionState();
    delete body;
}

// Takes ownership of the shape. Mass 0 means a static body in Bullet; its inertia then stays zero.
PhysicsObject* PhysicsObject::makeBody(btCollisionShape* shape, float x, float y, float restitution, float friction,
                                       float mass)
{
    shape->setMargin(kMargin);
    btTransform start;
    start.setIdentity();
    start.setOrigin(btVector3(x, y, 0));
    btVector3 inertia(0, 0, 0);
    if (mass != 0.0f)
        shape->calculateLocalInertia(mass, inertia);
    auto* motionState = new btDefaultMotionState(start);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, inertia);
    auto* body = new btRigidBody(info);
    body->setRestitution(restitution);
    body->setFriction(friction);
    // Movement is allowed along x and y and rotation about z, which keeps a body in the plane
    // whatever it hits.
    body->setLinearFactor(btVector3(1, 1, 0));
    body->setAngularFactor(btVector3(0, 0, 1));
    return new PhysicsObject(body);
}

PhysicsObject* PhysicsObject::makeCircleBody(float x, float y, float radius, float restitution, float friction,
                                             float mass)
{
    return makeBody(makeCircleShape(radius), x, y, restitution, friction, mass);
}

PhysicsObject* PhysicsObject::makeBoxBody(float x, float y, float halfWidth, float halfHeight, float restitution,
                                          float friction, float mass)
{
    return makeBody(makeBoxShape(halfWidth, halfHeight), x, y, restitution, friction, mass);
}

PhysicsObject* PhysicsObject::makePolygonBody(const std::vector<float>& points, float x, float y, float restitution,
                                              float friction, float mass)
{
    return makeBody(makePolygonShape(points), x, y, restitution, friction, mass);
}

bool PhysicsObject::isStatic() const
{
    return body->getInvMass() == 0.0f;
}

bool PhysicsObject::collides() const
{
    return body->hasContactResponse();
}

// Moves a static body by at most one step and tells whether it has arrived. A dynamic body is left
// alone and reported as arrived, so a caller does not wait for it. Going from x = 0 to 10 with
// step 4 gives 4 and 8, then the remaining 2 is less than 4, so the body is set to 10 and the
// result is true.
bool PhysicsObject::moveTowards(float x, float y, float step)
{
    if (!isStatic())
        return true;
    btTransform& t = body->getWorldTransform();
    btVector3 d = btVector3(x, y, 0) - t.getOrigin();
    btScalar distance = d.length();
    // Strictly greater: a step that exactly equals the distance reaches the target but reports
    // arrival on the next call.
    bool arrived = step > distance;
    if (arrived)
        t.setOrigin(btVector3(x, y, 0));
    else
        t.setOrigin(t.getOrigin() + d * (step / distance));
    // The transform was written directly, so the broadphase has to be told or it would look for
    // contacts at the old place.
    if (physicsModule)
        physicsModule->refreshBounds(this);
    return arrived;
}

namespace {
// Blends or extrapolates between two transforms by t; the basis rows are renormalised.
btTransform mixTransforms(const btTransform& from, const btTransform& to, btScalar t)
{
    btTransform result;
    btMatrix3x3 basis;
    for (int row = 0; row < 3; ++row)
    {
        // Blending rows shortens them. Halfway through a quarter turn (1, 0, 0) and (0, 1, 0) give
        // (0.5, 0.5, 0) of length 0.707, which is scaled back to (0.707, 0.707, 0).
        btVector3 value = from.getBasis()[row] + (to.getBasis()[row] - from.getBasis()[row]) * t;
        btScalar length = value.length();
        // Halfway through a half turn opposite rows cancel out; the target row is used rather than
        // dividing by nearly zero.
        basis[row] = length > btScalar(1e-6) ? value / length : to.getBasis()[row];
        basis[row].setW(0);
    }
    result.setBasis(basis);
    btVector3 origin = from.getOrigin() + (to.getOrigin() - from.getOrigin()) * t;
    origin.setW(0);
    result.setOrigin(origin);
    return result;
}
} // namespace

// Sets renderTransform alone and leaves the body untouched, so drawing does not affect the
// simulation.
void PhysicsObject::interpolate()
{
    const btTransform& current = body->getWorldTransform();
    switch (renderMode)
    {
    case 1:
        // From x = 10 to 12 with alpha 0.5 this mode draws at 11, between the two steps, while
        // mode 2 draws at 13, beyond the second.
        renderTransform = mixTransforms(previousTransform, current, renderAlpha);
        break;
    case 2:
        // Past the current step: the blend from the previous one carried on by 1 + alpha.
        renderTransform = mixTransforms(previousTransform, current, 1 + renderAlpha);
        break;
    case 3:
        renderTransform = current;
        break;
    default: {
        // Lazy physics lets the accumulator grow on every long frame; a body is still drawn at most
        // one step ahead of where it is, or the camera that follows it would run off with it.
        btScalar ahead = 0;
        if (physicsModule)
        {
            double gathered = physicsModule->accumulator;
            // With a period of 0.02 and 0.05 seconds gathered, the body is drawn 0.02 seconds
            // ahead. Without a module the time is 0 and it is drawn where it is.
            if (physicsModule->period > 0.0)
                gathered = std::min(gathered, physicsModule->period);
            ahead = static_cast<btScalar>(gathered);
        }
        btTransformUtil::integrateTransform(current, body->getLinearVelocity(), body->getAngularVelocity(), ahead,
                                            renderTransform);
        break;
    }
    }
}

// Returns whether anything was changed, so the caller knows to refresh the body's bounds. Turning
// speed is checked for being finite but not limited, as save() does not write it.
bool PhysicsObject::keepStorable()
{
    btTransform& t = body->getWorldTransform();
    btVector3 origin = t.getOrigin();
    btVector3 velocity = body->getLinearVelocity();
    const btMatrix3x3& basis = t.getBasis();
    bool finite = true;
    for (int axis = 0; axis < 3; ++axis)
        finite = finite && std::isfinite(origin[axis]) && std::isfinite(velocity[axis]) &&
                 std::isfinite(body->getAngularVelocity()[axis]) && std::isfinite(basis[axis].x()) &&
                 std::isfinite(basis[axis].y()) && std::isfinite(basis[axis].z());
    // One infinite or NaN value is enough to go back to the transform from before the step, at
    // rest. Bullet's interpolation transform is reset too, so it does not keep the bad values.
    if (!finite)
    {
        body->setWorldTransform(previousTransform);
        body->setInterpolationWorldTransform(previousTransform);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        return true;
    }
    bool changed = false;
    // z needs no limit, because the body's linear factor holds it still.
    for (int axis = 0; axis < 2; ++axis)
    {
        if (std::fabs(origin[axis]) > kMaxPosition)
        {
            // copysign keeps the side: a body too far left is put on the left edge. Its speed is
            // dropped only if it points outwards, where position and velocity have the same sign,
            // so the body can still move back in.
            origin[axis] = std::copysign(kMaxPosition, origin[axis]);
            // Stopped at the edge, not bounced off it.
            if (velocity[axis] * origin[axis] > 0)
                velocity[axis] = 0;
            changed = true;
        }
        if (std::fabs(velocity[axis]) > kMaxSpeed)
        {
            velocity[axis] = std::copysign(kMaxSpeed, velocity[axis]);
            changed = true;
        }
    }
    if (changed)
    {
        t.setOrigin(origin);
        body->setInterpolationWorldTransform(t);
        body->setLinearVelocity(velocity);
    }
    return changed;
}

void PhysicsObject::save(std::ostream& out) const
{
    const btCollisionShape* geometry = geometryOf(body->getCollisionShape());
    sceneStream::write(out, geometry->getShapeType());
    sceneStream::write(out, body->getFriction());
    sceneStream::write(out, body->getRestitution());
    // Bullet stores the inverse mass: 0.25 is written as 4. A static body is written as 0, which
    // avoids dividing by zero and loads as static again.
    sceneStream::write(out, isStatic() ? 0.0f : 1.0f / body->getInvMass());
    writeShapeData(out, geometry);
    const btTransform& t = body->getWorldTransform();
    sceneStream::write(out, t.getOrigin().x());
    sceneStream::write(out, t.getOrigin().y());
    writeBasis(out, t);
    sceneStream::write(out, body->getLinearVelocity().x());
    sceneStream::write(out, body->getLinearVelocity().y());
    sceneStream::writeBool(out, collides());
    sceneStream::write(out, kind);
    sceneStream::write(out, buoyancy);
}

// The caller owns the result. Null means that the stream holds no body here, and nothing after the
// code is read; a value out of range raises an exception instead.
PhysicsObject* PhysicsObject::read(std::istream& in)
{
    int code = sceneStream::read<int>(in);
    if (code == kShapeNone)
        return nullptr;
    float friction = sceneStream::readFloat(in);
    float restitution = sceneStream::readFloat(in);
    float mass = readBounded(in, 0.0f, kMaxMass);
    ShapePtr shape = readShape(in, code, true);
    // From here the object owns the shape, so a throw further down frees both. The body starts at
    // (0, 0) because its placement follows the shape in the stream.
    std::unique_ptr<PhysicsObject> object(makeBody(shape.release(), 0, 0, restitution, friction, mass));
    btTransform placement = readPlacement(in);
    float vx = readBounded(in, -kMaxSpeed, kMaxSpeed);
    float vy = readBounded(in, -kMaxSpeed, kMaxSpeed);
    bool collides = sceneStream::readBool(in);
    int kind = sceneStream::read<int>(in);
    // A kind the world has no collision class for would never join it: its joints would have no
    // island and nothing would delete its body.
    if (!collisionClassOf(kind))
        throw fileCorrupted();
    float buoyancy = sceneStream::readFloat(in);

    btRigidBody* body = object->body;
    body->setWorldTransform(placement);
    body->setLinearVelocity(btVector3(vx, vy, 0));
    // Changes a single bit and keeps the others, among them the one that marks a body of mass 0 as
    // static.
    int flags = body->getCollisionFlags();
    if (collides)
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    object->kind = kind;
    object->buoyancy = buoyancy;
    // The constructor recorded (0, 0) for both; left so, the body would at first be drawn sliding
    // in from the origin.
    object->renderTransform = placement;
    object->previousTransform = placement;
    return object.release();
}
