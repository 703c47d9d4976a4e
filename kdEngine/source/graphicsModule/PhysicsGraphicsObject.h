#pragma once
#include "graphicsModule/GraphicsObjecte.h"

// A polygon that follows a physics body's interpolated transform. The body is not owned; the scene
// object binds it after reading.
class PhysicsGraphicsObject : public GraphicsObjecte
{
public:
    PhysicsObject* body = nullptr;
    float depth = 0.0f;
    btTransform localTransform = btTransform::getIdentity();

    PhysicsGraphicsObject(const PolygonData& data, PhysicsObject* body);

    float getDepth() override;
    void setDepth(float depth) override;
    btTransform getMatrix() override;
    btTransform& getOrigin() override;
    void setPhysicsObject(PhysicsObject* body) override;
    void save(std::ostream& out) override;
    void syncWithBody() override;

    // Replaces the transform applied after the body's (the parts of a character's body).
    void setTransform(const btTransform& t) { localTransform = t; }

    // Reads the rest of a tag-2 record.
    static GraphicsObject* readRecord(std::istream& in, int nesting);

private:
    btTransform bodylessOrigin = btTransform::getIdentity();
};
