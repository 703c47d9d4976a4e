#pragma once

class GraphicsObject;
class PhysicsObject;

// What game code says about a new object: its body's material and its drawing.
struct ObjectDesc
{
    ObjectDesc(bool physical, float friction, float restitution, float mass, int textureMode, float parallax,
               int textureId, float depth, float r, float g, float b, float a)
        : physical(physical), friction(friction), restitution(restitution), mass(mass), textureMode(textureMode),
          parallax(parallax), textureId(textureId), depth(depth), r(r), g(g), b(b), a(a)
    {
    }

    bool physical;
    float friction;
    float restitution;
    float mass;
    int textureMode;
    float parallax;
    int textureId;
    float depth;
    float r, g, b, a;
};

// The parts from which the caller constructs an object of the class it wants.
struct ObjectParts
{
    PhysicsObject* physics = nullptr;
    GraphicsObject* graphics = nullptr;
    int kind = 0;
};

// A body and its drawing bound together, or without the physical flag a placed drawing only (kind -1).
ObjectParts makeCircleObject(const ObjectDesc& desc, float x, float y, float radius);
ObjectParts makeBoxObject(const ObjectDesc& desc, float x, float y, float halfWidth, float halfHeight);
