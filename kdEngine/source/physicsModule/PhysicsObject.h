#pragma once
#include <LinearMath/btTransform.h>

#include <iosfwd>
#include <vector>

class btCollisionShape;
class btPersistentManifold;
class btRigidBody;

static_assert(sizeof(btScalar) == 4, "the scene files and the world assume single-precision Bullet");

// How bodies are drawn between physics steps (config RENDER_MODE): 0 carried forward by the time
// gathered towards the next step, 1 blended from the previous step, 2 extrapolated, 3 as stepped.
extern int renderMode;

// The physical part of one scene object: a rigid body in the x-y plane with its 2D shape, its
// collision class, the contact manifolds of the last step and the transforms it is drawn with.
// Owned by its scene object until the scene manager removes it; the physics module deletes it.
class PhysicsObject
{
public:
    // Shape codes of the scene files: the physics library's own numbers of the geometry's shape.
    static constexpr int kShapeNone = 0;
    static constexpr int kShapePolygon = 4;
    static constexpr int kShapeCircle = 8;
    static constexpr int kShapeBox = 17;
    static constexpr int kShapeCompound = 31;
    static constexpr float kMargin = 0.04f;
    // The farthest place and the greatest speed on either axis that a body record holds; the world
    // keeps its bodies inside them, so that every scene it saves reads back.
    static constexpr float kMaxPosition = 1e8f;
    static constexpr float kMaxSpeed = 1e8f;

    explicit PhysicsObject(btRigidBody* body);
    virtual ~PhysicsObject();
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;

    static PhysicsObject* makeBody(btCollisionShape* shape, float x, float y, float restitution, float friction,
                                   float mass);
    static PhysicsObject* makeCircleBody(float x, float y, float radius, float restitution, float friction, float mass);
    static PhysicsObject* makeBoxBody(float x, float y, float halfWidth, float halfHeight, float restitution,
                                      float friction, float mass);
    // points: x0, y0, x1, y1, ... in body coordinates.
    static PhysicsObject* makePolygonBody(const std::vector<float>& points, float x, float y, float restitution,
                                          float friction, float mass);

    // Slides a static body towards (x, y); true once it is there. Dynamic bodies are left alone.
    bool moveTowards(float x, float y, float step);
    btTransform getMatrix() const { return renderTransform; }
    void interpolate();
    // After a step: a body past the edge of the storable world stops there, a faster one is slowed
    // to the greatest storable speed, and one the solver left with a non-finite place or speed goes
    // back to where it stood before the step, at rest. True when anything was changed.
    bool keepStorable();
    bool isStatic() const;
    // Whether the body takes part in contact response.
    bool collides() const;

    void save(std::ostream& out) const;
    // The body record, or null for an object without a body; raises "file corrupted".
    static PhysicsObject* read(std::istream& in);

    int kind = 1;
    std::vector<btPersistentManifold*> contacts;
    btRigidBody* body = nullptr;
    float buoyancy = 0.7f;
    bool collectContacts = false;
    btTransform renderTransform;
    btTransform previousTransform;
};

// Builds the shape of a circle, polygon or box as the bodies of the world carry it.
btCollisionShape* makeCircleShape(float radius);
btCollisionShape* makeBoxShape(float halfWidth, float halfHeight);
btCollisionShape* makePolygonShape(const std::vector<float>& points);
